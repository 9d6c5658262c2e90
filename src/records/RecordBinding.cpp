// The binders that move one record member between the current row and the
// record, in the direction the load flag gives.
#include "ado/ADORecordset.h"

#include <algorithm>
#include <cwchar>

namespace {
// Bracketed names longer than this are cut, as the bare-name buffer holds 260
// characters with its terminator.
constexpr size_t kMaxBareName = 259;
}

CString StripBrackets(const wchar_t* bracketedName)
{
    const size_t length = std::wcslen(bracketedName);
    if (length < 2)
        return CString();
    const size_t bare = std::min(length - 2, kMaxBareName);
    return CString(bracketedName + 1, bare);
}

void CADORecordset::ExchangeString(bool& bLoad, const wchar_t* column, CString& member)
{
    const CString name = StripBrackets(column);
    if (bLoad)
        GetFieldValue(name, member, CString());
    else
        SetFieldValue(name, member);
}

void CADORecordset::ExchangeLong(bool& bLoad, const wchar_t* column, long& member, bool bReadOnly)
{
    const CString name = StripBrackets(column);
    if (bLoad)
        GetFieldValue(name, member);
    else if (!bReadOnly)
        SetFieldValue(name, member);
}

void CADORecordset::ExchangeShort(bool& bLoad, const wchar_t* column, short& member)
{
    const CString name = StripBrackets(column);
    int work = member;
    if (bLoad) {
        GetFieldValue(name, work);
        member = static_cast<short>(work & 0xFFFF);
    } else {
        SetFieldValue(name, work);
    }
}

void CADORecordset::ExchangeFloat(bool& bLoad, const wchar_t* column, float& member)
{
    const CString name = StripBrackets(column);
    double work = member;
    if (bLoad) {
        GetFieldValue(name, work);
        member = static_cast<float>(work);
    } else {
        SetFieldValue(name, work);
    }
}

void CADORecordset::ExchangeDateTime(bool& bLoad, const wchar_t* column, COleDateTime& member)
{
    const CString name = StripBrackets(column);
    if (bLoad)
        GetFieldValue(name, member);
    else
        SetFieldValue(name, member);
}

void CADORecordset::ExchangeBool(bool& bLoad, const wchar_t* column, int& member)
{
    const CString name = StripBrackets(column);
    bool work = member == 1;
    if (bLoad) {
        GetFieldValue(name, work);
        member = work ? 1 : 0;
    } else {
        SetFieldValue(name, work);
    }
}
