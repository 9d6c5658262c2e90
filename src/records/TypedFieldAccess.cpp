// Reading and writing one column of the current row as a typed value. Every
// failure of the layer below is recorded on the recordset and raised.
#include "ado/ADORecordset.h"
#include "ado/ErrorTexts.h"
#include "ado/Recordset.h"
#include "records/FieldConversion.h"

namespace {

// Gives the context text handed to GuardComErrors: "Column: " plus the name when bColumnInErrors
// is set, so column Notes with true gives "Column: Notes"; otherwise an empty string.
CString ErrorInfo(const CString& column, bool bColumnInErrors)
{
    return bColumnInErrors ? L"Column: " + column : CString();
}

// Reads the column and converts it, raising a conversion's COM error on the
// recordset like a failed read.
template <typename Output, typename Convert>
bool ReadConverted(CADORecordset& recordset, VARIANT field, Output& output, Convert convert)
{
    // field is a by-value copy captured by reference, so a converter taking VARIANT& changes only
    // this copy. The empty context means a conversion error carries no column name.
    return GuardComErrors(recordset, [&] { return convert(field, output); }, CString());
}

}

// Resolves a column name to its position through the layer below. A failed lookup is raised with
// the column name only when bColumnInErrors is true.
std::size_t CADORecordset::FieldIndex(const CString& column, bool bColumnInErrors)
{
    return GuardComErrors(*this, [&] { return Layer().ColumnIndexOf(column); }, ErrorInfo(column, bColumnInErrors));
}

VARIANT CADORecordset::ReadField(std::size_t index, const CString& column, bool bColumnInErrors)
{
    // Fetches the raw VARIANT at index from the current row; the conversion to a C++ type is left
    // to the LoadField overloads.
    return GuardComErrors(*this, [&] { return Layer().GetCollectAt(index); }, ErrorInfo(column, bColumnInErrors));
}

// Yields true only once PutCollectAt has returned; a failure goes through GuardComErrors with an
// empty context, so store errors never name the column.
bool CADORecordset::StoreField(std::size_t index, const VARIANT& value)
{
    return GuardComErrors(
        *this,
        [&] {
            Layer().PutCollectAt(index, value);
            return true;
        },
        CString());
}

bool CADORecordset::LoadField(std::size_t index, const CString& column, double& value)
{
    // The double, text and date overloads convert inside ReadConverted, so a conversion error is
    // recorded and raised like a failed read.
    return ReadConverted(*this, ReadField(index, column, false), value, ConvertToDouble);
}

bool CADORecordset::LoadField(std::size_t index, const CString& column, long& value)
{
    // ConvertToLong runs outside GuardComErrors; only the read itself passes through it.
    return ConvertToLong(ReadField(index, column, false), value);
}

bool CADORecordset::LoadField(std::size_t index, const CString& column, int& value)
{
    // The only overload that asks ReadField to add the column name to its error context. The value
    // is read with ConvertToShortInt.
    return ConvertToShortInt(ReadField(index, column, true), value);
}

bool CADORecordset::LoadField(std::size_t index, const CString& column, CString& value, const CString& dateFormat)
{
    // The lambda binds dateFormat so ReadConverted can call a two-argument converter, while
    // ConvertToText takes the format as a third argument.
    return ReadConverted(*this, ReadField(index, column, false), value,
                         [&dateFormat](VARIANT& field, CString& output) { return ConvertToText(field, output, dateFormat); });
}

bool CADORecordset::LoadField(std::size_t index, const CString& column, COleDateTime& value)
{
    return ReadConverted(*this, ReadField(index, column, false), value, ConvertToDate);
}

bool CADORecordset::LoadField(std::size_t index, const CString& column, bool& value)
{
    // As with long, ConvertToBool is called directly, outside GuardComErrors.
    return ConvertToBool(ReadField(index, column, false), value);
}

bool CADORecordset::GetFieldValue(const CString& column, double& value)
{
    // Each GetFieldValue resolves the name first; if FieldIndex raises, LoadField never runs.
    return LoadField(FieldIndex(column, false), column, value);
}

bool CADORecordset::GetFieldValue(const CString& column, long& value)
{
    return LoadField(FieldIndex(column, false), column, value);
}

bool CADORecordset::GetFieldValue(const CString& column, int& value)
{
    // Matches the int LoadField: here the lookup also puts the column name into its error context.
    return LoadField(FieldIndex(column, true), column, value);
}

bool CADORecordset::GetFieldValue(const CString& column, CString& value, CString dateFormat)
{
    return LoadField(FieldIndex(column, false), column, value, dateFormat);
}

bool CADORecordset::GetFieldValue(const CString& column, COleDateTime& value)
{
    return LoadField(FieldIndex(column, false), column, value);
}

bool CADORecordset::GetFieldValue(const CString& column, bool& value)
{
    return LoadField(FieldIndex(column, false), column, value);
}

bool CADORecordset::PutFieldVariant(const CString& column, const VARIANT& value)
{
    // Every SetFieldValue overload ends here: the name is resolved to an index, then StoreField
    // writes the VARIANT into the current row.
    return StoreField(FieldIndex(column, false), value);
}

bool CADORecordset::SetFieldValue(const CString& column, const CString& value)
{
    // FieldVariantOf chooses the VARIANT type from the overload's C++ type; lookup and store are
    // left to PutFieldVariant.
    return PutFieldVariant(column, FieldVariantOf(value));
}

bool CADORecordset::SetFieldValue(const CString& column, int value)
{
    return PutFieldVariant(column, FieldVariantOf(value));
}

bool CADORecordset::SetFieldValue(const CString& column, long value)
{
    return PutFieldVariant(column, FieldVariantOf(value));
}

bool CADORecordset::SetFieldValue(const CString& column, double value)
{
    return PutFieldVariant(column, FieldVariantOf(value));
}

bool CADORecordset::SetFieldValue(const CString& column, const COleDateTime& value)
{
    return PutFieldVariant(column, FieldVariantOf(value));
}

bool CADORecordset::SetFieldValue(const CString& column, bool value)
{
    return PutFieldVariant(column, FieldVariantOf(value));
}
