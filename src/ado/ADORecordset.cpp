/*
 * Puts a record class's bound members on top of an ado::Recordset that shares the database's
 * connection. Each move and AddNew ends in LoadFields, and each Update begins with StoreFields.
 * Both reset m_nextBinder and call ExchangeFields, whose binders are matched in call order to the
 * columns held in m_boundColumns. Close clears that list, so a new source binds afresh. Guarded
 * operations report through RaiseComError, which records the error text and throws a heap
 * CADOException.
 */
#include "ado/ADORecordset.h"

#include "ado/ADODatabase.h"
#include "ado/ADOException.h"
#include "ado/Connection.h"
#include "ado/ErrorTexts.h"
#include "ado/Recordset.h"

#include <new>

namespace {

bool IsQuery(const CString& source)
{
    // Only a source starting with "select " in any case, space included, opens as SQL text.
    // "[Sessions]" or "select" followed by a tab go as adCmdUnknown.
    return source.GetLength() >= 7 && source.Left(7).EqualsNoCase(L"select ");
}

}

ado::Recordset& CADORecordset::Layer() const
{
    // This happens when the constructor could not allocate the recordset.
    if (!m_pRecordset)
        ThrowComError(E_POINTER);
    return *m_pRecordset;
}

CADORecordset::CADORecordset(CADODatabase* pDatabase) : m_pDatabase(pDatabase)
{
    try {
        m_pRecordset = std::make_shared<ado::Recordset>();
    } catch (const std::bad_alloc&) {
        m_pRecordset.reset();
    }
    m_pConnection = m_pDatabase->GetConnection();
}

CADORecordset::~CADORecordset()
{
    m_pRecordset.reset();
    m_pConnection.reset();
    m_strLastError.Empty();
    m_strSource.Empty();
    m_varBookmark.Clear();
}

void CADORecordset::LoadFields()
{
    // With no current row, as on an empty table or past the last row, members keep their previous
    // values.
    if (IsEOF() || IsBOF())
        return;
    bool load = true;
    // Restarting at 0 lets each binder take the next entry of m_boundColumns in the order
    // ExchangeFields names them.
    m_nextBinder = 0;
    ExchangeFields(load);
}

void CADORecordset::StoreFields()
{
    if (IsEOF() || IsBOF())
        return;
    bool load = false;
    m_nextBinder = 0;
    ExchangeFields(load);
}

bool CADORecordset::Open(const wchar_t* source, int, bool)
{
    // The connection is fetched again because CADODatabase::Open makes a new Connection object,
    // which the one taken at construction would miss.
    m_pConnection = m_pDatabase->GetConnection();
    // A null source falls back to GetDefaultSource. Leading blanks are trimmed before the query
    // test.
    const CString resolved = source ? CString(source) : GetDefaultSource();
    return GuardComErrors(
        *this,
        [&] {
            Close();
            m_strSource = resolved;
            m_strSource.TrimLeft();
            ado::Recordset& recordset = Layer();
            recordset.Open(m_strSource, m_pConnection, IsQuery(m_strSource) ? ado::adCmdText : ado::adCmdUnknown);
            // Only a table or query with rows moves to the first row and loads the members.
            if (GetRecordCount() > 0) {
                recordset.MoveFirst();
                LoadFields();
            }
            return recordset.State() != ado::adStateClosed;
        },
        CString());
}

void CADORecordset::Close()
{
    m_boundColumns.clear();
    if (!IsOpen())
        return;
    // Sort and filter are cleared on the layer before it closes.
    m_pRecordset->PutSort(CString());
    m_pRecordset->PutFilter(CString());
    m_pRecordset->Close();
}

bool CADORecordset::IsOpen() const
{
    // A closed connection makes the recordset count as closed, whatever its own state.
    if (!m_pRecordset || !m_pConnection || m_pConnection->State() == ado::adStateClosed)
        return false;
    return m_pRecordset->State() != ado::adStateClosed;
}

bool CADORecordset::IsEOF() const
{
    return Layer().IsEOF();
}

bool CADORecordset::IsBOF() const
{
    return Layer().IsBOF();
}

void CADORecordset::MoveFirst()
{
    Layer().MoveFirst();
    LoadFields();
}

void CADORecordset::MoveNext()
{
    Layer().MoveNext();
    LoadFields();
}

void CADORecordset::MoveLast()
{
    Layer().MoveLast();
    LoadFields();
}

// The stand-in always knows the count, so the walk the platform needs for
// cursors that report -1 has no place here.
long CADORecordset::GetRecordCount()
{
    return Layer().RecordCount();
}

bool CADORecordset::AddNew()
{
    return GuardComErrors(
        *this,
        [&] {
            Layer().AddNew();
            // Loads the new row's values into the members, so they do not carry over from the
            // previous row.
            LoadFields();
            return true;
        },
        CString());
}

bool CADORecordset::Update()
{
    return GuardComErrors(
        *this,
        [&] {
            StoreFields();
            Layer().Update();
            return true;
        },
        CString());
}

bool CADORecordset::Delete()
{
    ado::Recordset& recordset = Layer();
    // The deletion is saved at once by the Update that follows.
    recordset.Delete(ado::adAffectCurrent);
    recordset.Update();
    return true;
}

bool CADORecordset::SetFilter(const CString& criteria)
{
    try {
        // A criteria text the layer rejects returns false instead of throwing.
        Layer().PutFilter(criteria);
        return true;
    } catch (const CComError&) {
        return false;
    }
}

bool CADORecordset::SetBookmark(VARIANT bookmark)
{
    // An empty bookmark returns false and leaves the position unchanged.
    if (bookmark.vt == VT_EMPTY)
        return false;
    m_varBookmark = bookmark;
    Layer().PutBookmark(m_varBookmark);
    LoadFields();
    return true;
}

bool CADORecordset::LocateRecord(const CString& criteria)
{
    return GuardComErrors(
        *this,
        [&] {
            // Rejected criteria return false at once.
            if (!SetFilter(criteria))
                return false;
            ado::Recordset& recordset = Layer();
            // With no matching row, the filter is removed again and false is returned.
            if (recordset.RecordCount() <= 0) {
                SetFilter(CString());
                return false;
            }
            // The first match is remembered by bookmark and the filter is removed, so the whole
            // table is visible again. The bookmark then restores that row as current, and later
            // moves run over the whole table rather than over the matches only.
            MoveFirst();
            m_varBookmark = recordset.GetBookmark();
            SetFilter(CString());
            SetBookmark(m_varBookmark);
            return true;
        },
        CString());
}

void CADORecordset::RaiseComError(const CComError& error, const CString& otherInfo)
{
    // The error text names the source and the extra information.
    m_strLastError = RecordsetErrorText(error, m_strSource, otherInfo);
    m_dwLastError = static_cast<DWORD>(error.Error());
    throw new CADOException(error.Error(), error.Description());
}
