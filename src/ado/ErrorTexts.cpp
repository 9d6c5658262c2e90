/*
 * Formats the database and recordset diagnostic messages, with the error code as eight hex digits
 * and an empty source or description shown as "(none)".
 */
#include "ado/ErrorTexts.h"

namespace {

CString RecordField(const CString& text)
{
    return text.IsEmpty() ? CString(L"(none)") : text;
}

unsigned long CodeOf(const CComError& error)
{
    // Going through DWORD gives the HRESULT's unsigned bit pattern, so a failure code prints as
    // eight hex digits, not as a signed value.
    return static_cast<unsigned long>(static_cast<DWORD>(error.Error()));
}

}

CString DatabaseErrorText(const CComError& error)
{
    return CString::Formatted(L"CADODataBase Error\n\tCode = %08lx\n\tCode meaning = %s\n\tSource = %s\n\tDescription = %s\n",
                              CodeOf(error), error.ErrorMessage().GetString(), RecordField(error.Source()).GetString(),
                              RecordField(error.Description()).GetString());
}

CString RecordsetErrorText(const CComError& error, const CString& table, const CString& otherInfo)
{
    return CString::Formatted(
        L"CADORecordset Error!\nCode = %08lx\nCode meaning: %s\nSource: %s\nDescription: %s\nTable: %s\nOther Info: %s",
        CodeOf(error), error.ErrorMessage().GetString(), RecordField(error.Source()).GetString(),
        RecordField(error.Description()).GetString(), table.GetString(), otherInfo.GetString());
}
