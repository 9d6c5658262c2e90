#include "ado/ColumnAffinity.h"

#include <cctype>
#include <cmath>
#include <string>

namespace ado {

namespace {

bool Contains(const std::string& upperType, const char* word)
{
    return upperType.find(word) != std::string::npos;
}

// Within this range every version of SQLite turns a whole double written to a
// numeric column into the integer of the same value.
constexpr double kExactIntegerLimit = 2251799813685248.0;  // 2^51

bool IsWholeWithinLimit(double value)
{
    return std::trunc(value) == value && std::fabs(value) < kExactIntegerLimit;
}

bool IsNegativeZero(double value)
{
    return value == 0.0 && std::signbit(value);
}

// Text a numeric column might read as a number: nothing but digits, signs,
// points, exponents and blanks. Any other character keeps it text.
bool MayReadAsNumber(const std::string& text)
{
    return text.find_first_not_of("0123456789+-.eE \t\n\v\f\r") == std::string::npos;
}

bool IsNumericAffinity(ColumnAffinity affinity)
{
    return affinity == ColumnAffinity::Numeric || affinity == ColumnAffinity::Integer;
}

}

// SQLite's rules, in its order: INT, then CHAR/CLOB/TEXT, then BLOB or no
// type, then REAL/FLOA/DOUB, else NUMERIC.
ColumnAffinity AffinityOfDeclared(std::string_view declaredType)
{
    std::string upper;
    for (char ch : declaredType)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (Contains(upper, "INT"))
        return ColumnAffinity::Integer;
    if (Contains(upper, "CHAR") || Contains(upper, "CLOB") || Contains(upper, "TEXT"))
        return ColumnAffinity::Text;
    if (upper.empty() || Contains(upper, "BLOB"))
        return ColumnAffinity::Blob;
    if (Contains(upper, "REAL") || Contains(upper, "FLOA") || Contains(upper, "DOUB"))
        return ColumnAffinity::Real;
    return ColumnAffinity::Numeric;
}

bool IsStoredAsPredicted(ColumnAffinity affinity, const StoredValue& value)
{
    if (std::holds_alternative<NullValue>(value) || std::holds_alternative<BlobValue>(value))
        return true;
    if (const auto* text = std::get_if<std::string>(&value))
        return affinity == ColumnAffinity::Text || affinity == ColumnAffinity::Blob || !MayReadAsNumber(*text);
    if (std::holds_alternative<std::int64_t>(value))
        return affinity != ColumnAffinity::Text && affinity != ColumnAffinity::Real;
    if (const auto* number = std::get_if<double>(&value)) {
        if (affinity == ColumnAffinity::Text || std::isnan(*number) || IsNegativeZero(*number))
            return false;
        return !IsNumericAffinity(affinity) || std::trunc(*number) != *number || IsWholeWithinLimit(*number);
    }
    return false;  // no value at all: the database decides
}

StoredValue AsStored(ColumnAffinity affinity, StoredValue value)
{
    if (const auto* number = std::get_if<double>(&value); number && IsNumericAffinity(affinity) && IsWholeWithinLimit(*number))
        return static_cast<std::int64_t>(*number);
    return value;
}

}
