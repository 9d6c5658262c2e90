/*
 * Maps a column's declared SQL type text to a VARIANT type and an ADO type code. BaseName cuts off
 * any size in parentheses, upper-cases the rest and trims it. The result is looked up by exact
 * match in kTypeNames. AdoTypeOfDeclared maps that VARIANT type to ADO constants, and splits text
 * into long and ordinary by name and declared length. DeclaredLength reads the positive integer
 * after the first '('.
 */
#include "ado/DeclaredType.h"

#include "ado/ADOColumnDef.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

namespace ado {

namespace {

// The ADO code AdoTypeOfDeclared returns for any type name kTypeNames does not list.
constexpr int adVariant = 12;

struct TypeName {
    std::string_view name;
    VARTYPE variantType;
};

// Names match the whole base name only, so "UNSIGNED INTEGER" or "INT4" is not found and yields
// VT_EMPTY.
constexpr TypeName kTypeNames[] = {
    {"INTEGER", VT_I4},   {"INT", VT_I4},       {"LONG", VT_I4},        {"COUNTER", VT_I4},
    {"AUTOINCREMENT", VT_I4},
    {"SMALLINT", VT_I2},  {"SHORT", VT_I2},
    {"TINYINT", VT_UI1},  {"BYTE", VT_UI1},
    {"YESNO", VT_BOOL},   {"BIT", VT_BOOL},     {"BOOLEAN", VT_BOOL},   {"LOGICAL", VT_BOOL},
    {"SINGLE", VT_R4},
    {"DOUBLE", VT_R8},    {"FLOAT", VT_R8},     {"REAL", VT_R8},        {"NUMBER", VT_R8},
    {"CURRENCY", VT_CY},  {"MONEY", VT_CY},
    {"DECIMAL", VT_DECIMAL}, {"NUMERIC", VT_DECIMAL},
    {"DATETIME", VT_DATE}, {"DATE", VT_DATE},   {"TIME", VT_DATE},      {"TIMESTAMP", VT_DATE},
    {"TEXT", VT_BSTR},    {"VARCHAR", VT_BSTR}, {"CHAR", VT_BSTR},      {"NVARCHAR", VT_BSTR},
    {"MEMO", VT_BSTR},    {"LONGTEXT", VT_BSTR},
};

// The type name without its size, upper case and trimmed.
std::string BaseName(std::string_view declaredType)
{
    // With no '(' find gives npos, and substr(0, npos) keeps the whole text: " varchar (50) "
    // becomes " varchar ", then "VARCHAR".
    const std::string_view name = declaredType.substr(0, declaredType.find('('));
    std::string upper;
    for (char ch : name)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const auto notBlank = [](char ch) { return !std::isspace(static_cast<unsigned char>(ch)); };
    upper.erase(upper.begin(), std::find_if(upper.begin(), upper.end(), notBlank));
    // Trims trailing blanks; the reverse iterator's base() is the first blank after the last
    // non-blank.
    upper.erase(std::find_if(upper.rbegin(), upper.rend(), notBlank).base(), upper.end());
    return upper;
}

bool IsLongText(const std::string& baseName, std::string_view declaredType)
{
    // TEXT with no size, or a size DeclaredLength cannot read, is long text; TEXT(255) stays
    // ordinary.
    return baseName == "MEMO" || baseName == "LONGTEXT" || (baseName == "TEXT" && DeclaredLength(declaredType) == 0);
}

}

VARTYPE VariantTypeOfDeclared(std::string_view declaredType)
{
    const std::string baseName = BaseName(declaredType);
    for (const TypeName& type : kTypeNames) {
        if (type.name == baseName)
            return type.variantType;
    }
    // Unknown or empty type text gives VT_EMPTY.
    return VT_EMPTY;
}

int AdoTypeOfDeclared(std::string_view declaredType)
{
    switch (VariantTypeOfDeclared(declaredType)) {
    case VT_I4: return adInteger;
    case VT_I2: return adSmallInt;
    case VT_UI1: return adUnsignedTinyInt;
    case VT_BOOL: return adBoolean;
    case VT_R4: return adSingle;
    case VT_R8: return adDouble;
    case VT_CY: return adCurrency;
    case VT_DECIMAL: return adDecimal;
    case VT_DATE: return adDate;
    // "MEMO" and "TEXT" give adLongVarWChar; "VARCHAR(50)" and "TEXT(50)" give adVarWChar.
    case VT_BSTR: return IsLongText(BaseName(declaredType), declaredType) ? adLongVarWChar : adVarWChar;
    default: return adVariant;
    }
}

int DeclaredLength(std::string_view declaredType)
{
    const auto open = declaredType.find('(');
    if (open == std::string_view::npos)
        return 0;
    std::string_view rest = declaredType.substr(open + 1);
    // Only spaces are skipped before the digits. from_chars accepts a leading '-', so a negative
    // size is refused by the length > 0 check.
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    int length = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), length);
    // No digits, "(0)", a negative size or one too large for int all give 0, the same as having no
    // size.
    return error == std::errc() && end != rest.data() && length > 0 ? length : 0;
}

}
