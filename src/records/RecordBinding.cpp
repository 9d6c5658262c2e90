// The binders that move one record member between the current row and the
// record, in the direction the load flag gives.
#include "ado/ADORecordset.h"
#include "records/FieldConversion.h"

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

// The slot of this binder in the order ExchangeFields calls the binders; a
// binder that names another column there than before is looked up anew.
const CADORecordset::BoundColumn& CADORecordset::BindColumn(const wchar_t* bracketedName, bool bColumnInErrors)
{
    const std::size_t slot = m_nextBinder++;
    if (slot < m_boundColumns.size() && m_boundColumns[slot].bracketedName == bracketedName)
        return m_boundColumns[slot];
    CString name = StripBrackets(bracketedName);
    const std::size_t index = FieldIndex(name, bColumnInErrors);
    BoundColumn bound{bracketedName, std::move(name), index};
    if (slot < m_boundColumns.size())
        m_boundColumns[slot] = std::move(bound);
    else
        m_boundColumns.push_back(std::move(bound));
    return m_boundColumns[slot];
}

void CADORecordset::ExchangeString(bool& bLoad, const wchar_t* column, CString& member)
{
    const BoundColumn& bound = BindColumn(column, false);
    if (bLoad)
        LoadField(bound.index, bound.name, member, CString());
    else
        StoreField(bound.index, FieldVariantOf(member));
}

void CADORecordset::ExchangeLong(bool& bLoad, const wchar_t* column, long& member, bool bReadOnly)
{
    const BoundColumn& bound = BindColumn(column, false);
    if (bLoad)
        LoadField(bound.index, bound.name, member);
    else if (!bReadOnly)
        StoreField(bound.index, FieldVariantOf(member));
}

void CADORecordset::ExchangeShort(bool& bLoad, const wchar_t* column, short& member)
{
    const BoundColumn& bound = BindColumn(column, bLoad);
    int work = member;
    if (bLoad) {
        LoadField(bound.index, bound.name, work);
        member = static_cast<short>(work & 0xFFFF);
    } else {
        StoreField(bound.index, FieldVariantOf(work));
    }
}

void CADORecordset::ExchangeFloat(bool& bLoad, const wchar_t* column, float& member)
{
    const BoundColumn& bound = BindColumn(column, false);
    double work = member;
    if (bLoad) {
        LoadField(bound.index, bound.name, work);
        member = static_cast<float>(work);
    } else {
        StoreField(bound.index, FieldVariantOf(work));
    }
}

void CADORecordset::ExchangeDateTime(bool& bLoad, const wchar_t* column, COleDateTime& member)
{
    const BoundColumn& bound = BindColumn(column, false);
    if (bLoad)
        LoadField(bound.index, bound.name, member);
    else
        StoreField(bound.index, FieldVariantOf(member));
}

void CADORecordset::ExchangeBool(bool& bLoad, const wchar_t* column, int& member)
{
    const BoundColumn& bound = BindColumn(column, false);
    bool work = member == 1;
    if (bLoad) {
        LoadField(bound.index, bound.name, work);
        member = work ? 1 : 0;
    } else {
        StoreField(bound.index, FieldVariantOf(work));
    }
}
