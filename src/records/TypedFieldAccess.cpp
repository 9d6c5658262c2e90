// Reading and writing one column of the current row as a typed value. Every
// failure of the layer below is recorded on the recordset and raised.
#include "ado/ADORecordset.h"
#include "ado/Recordset.h"
#include "records/FieldConversion.h"

VARIANT CADORecordset::ReadFieldVariant(const CString& column, const CString& otherInfo)
{
    try {
        if (!m_pRecordset)
            ThrowComError(E_POINTER);
        return m_pRecordset->GetCollect(column);
    } catch (const CComError& error) {
        RaiseComError(error, otherInfo);
    }
}

namespace {

// Reads the column and converts it, raising a conversion's COM error on the
// recordset like a failed read.
template <typename Output, typename Convert>
bool ReadConverted(CADORecordset& recordset, VARIANT field, Output& output, Convert convert)
{
    try {
        return convert(field, output);
    } catch (const CComError& error) {
        recordset.RaiseComError(error, CString());
    }
}

}

bool CADORecordset::GetFieldValue(const CString& column, double& value)
{
    return ReadConverted(*this, ReadFieldVariant(column, CString()), value, ConvertToDouble);
}

bool CADORecordset::GetFieldValue(const CString& column, long& value)
{
    return ConvertToLong(ReadFieldVariant(column, CString()), value);
}

bool CADORecordset::GetFieldValue(const CString& column, int& value)
{
    return ConvertToShortInt(ReadFieldVariant(column, L"Column: " + column), value);
}

bool CADORecordset::GetFieldValue(const CString& column, CString& value, CString dateFormat)
{
    return ReadConverted(*this, ReadFieldVariant(column, CString()), value,
                         [&dateFormat](VARIANT& field, CString& output) { return ConvertToText(field, output, dateFormat); });
}

bool CADORecordset::GetFieldValue(const CString& column, COleDateTime& value)
{
    return ReadConverted(*this, ReadFieldVariant(column, CString()), value, ConvertToDate);
}

bool CADORecordset::GetFieldValue(const CString& column, bool& value)
{
    return ConvertToBool(ReadFieldVariant(column, CString()), value);
}

bool CADORecordset::PutFieldVariant(const CString& column, const VARIANT& value)
{
    try {
        if (!m_pRecordset)
            ThrowComError(E_POINTER);
        m_pRecordset->PutCollect(column, value);
        return true;
    } catch (const CComError& error) {
        RaiseComError(error, CString());
    }
}

bool CADORecordset::SetFieldValue(const CString& column, const CString& value)
{
    return PutFieldVariant(column, value.IsEmpty() ? VARIANT::Null() : VARIANT::FromText(value));
}

bool CADORecordset::SetFieldValue(const CString& column, int value)
{
    return PutFieldVariant(column, VARIANT::FromI2(static_cast<std::int16_t>(value & 0xFFFF)));
}

bool CADORecordset::SetFieldValue(const CString& column, long value)
{
    return PutFieldVariant(column, VARIANT::FromI4(static_cast<std::int32_t>(value)));
}

bool CADORecordset::SetFieldValue(const CString& column, double value)
{
    return PutFieldVariant(column, VARIANT::FromR8(value));
}

bool CADORecordset::SetFieldValue(const CString& column, const COleDateTime& value)
{
    return PutFieldVariant(column, value.GetStatus() == COleDateTime::valid ? VARIANT::FromDate(value.m_dt) : VARIANT());
}

bool CADORecordset::SetFieldValue(const CString& column, bool value)
{
    return PutFieldVariant(column, VARIANT::FromBool(value));
}
