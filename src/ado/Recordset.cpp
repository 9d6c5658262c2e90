/*
 * Works as an ADO-style recordset over a SQLite table. Open reads the source into a table
 * description, a condition and an order, and RebuildView builds a RowView that supplies rows by
 * rowid. m_position holds the current row and its BOF, EOF and deleted flags. Edits collect in
 * m_pending, one optional value per column, until Update writes them with an INSERT or an UPDATE
 * of only the set columns. Each move first calls SavePendingBeforeMove, so leaving an edited row
 * saves it. Inserts, deletes and rowid changes are reported to the view instead of rebuilding it.
 */
#include "ado/Recordset.h"

#include "ado/AdoErrors.h"
#include "ado/Connection.h"
#include "ado/SelectQuery.h"
#include "ado/TableInfo.h"
#include "ado/ValueConversion.h"

#include <cstdlib>

namespace ado {

namespace {

bool IsBlank(const CString& text)
{
    // Empty text and text of only spaces, tabs and line breaks both count as blank.
    return text.Str().find_first_not_of(L" \t\r\n") == std::wstring::npos;
}

SelectQuery ReadSource(const CString& source, Connection& connection, CommandTypeEnum commandType)
{
    // Only non-text command types try the source as a bare table name. adCmdText, or a name
    // TableNameOf does not accept, goes to the query parser.
    if (commandType != adCmdText) {
        if (const auto table = TableNameOf(source.Str()))
            return WholeTable(*table, connection);
    }
    return ParseSelectQuery(source.Str(), connection);
}

// A bookmark is the row's rowid, carried exactly in a scale-0 decimal.
VARIANT BookmarkOf(std::int64_t rowid)
{
    VARIANT bookmark;
    bookmark.vt = VT_DECIMAL;
    bookmark.decVal.sign = rowid < 0 ? DECIMAL_NEG : 0;
    // Negating in unsigned arithmetic gives the magnitude: rowid -5 stores sign DECIMAL_NEG and
    // Lo64 5.
    bookmark.decVal.Lo64 = rowid < 0 ? 0 - static_cast<std::uint64_t>(rowid) : static_cast<std::uint64_t>(rowid);
    return bookmark;
}

std::int64_t RowidOfBookmark(const VARIANT& bookmark)
{
    const DECIMAL& value = bookmark.decVal;
    // Any value that is not a scale-0 decimal with a magnitude that fits in int64 fails as an
    // invalid argument.
    if (bookmark.vt != VT_DECIMAL || value.scale != 0 || value.Hi32 != 0 || value.Lo64 > 0x7FFFFFFFFFFFFFFFull)
        FailInvalidArgument(kRecordsetSource, L"The value is not a bookmark of this recordset.");
    const auto magnitude = static_cast<std::int64_t>(value.Lo64);
    return value.sign == DECIMAL_NEG ? -magnitude : magnitude;
}

}

void Recordset::Open(const CString& source, std::shared_ptr<Connection> connection, CommandTypeEnum commandType)
{
    if (State() == adStateOpen)
        FailObjectOpen(kRecordsetSource);
    if (!connection || connection->State() == adStateClosed)
        Fail(adErrInvalidConnection, kRecordsetSource,
             L"The connection cannot be used to perform this operation. It is either closed or invalid in this context.");
    // The source is read before any member changes, so a failing parse leaves the recordset as it
    // was.
    SelectQuery query = ReadSource(source, *connection, commandType);
    m_connection = std::move(connection);
    m_table = std::make_shared<const TableInfo>(std::move(query.table));
    m_rowByRowidSql = RowSelectSql(*m_table) + " WHERE rowid = ?";
    m_queryCondition = std::move(query.where);
    m_orderBy = std::move(query.orderBy);
    m_filterCondition = {};
    m_editMode = adEditNone;
    // Resizes the pending slots to the new table's column count, all unset.
    m_pending.Reset(m_table->columns.size());
    // The cached INSERT names the previous table's columns, so it is dropped.
    m_insertColumns.clear();
    m_insertSql.clear();
    RebuildView();
    // Set last: until here State() reports closed, so a failure in RebuildView leaves no half-open
    // recordset.
    m_open = true;
}

// Closing a connection closes the recordsets built on it, as in ADO.
long Recordset::State() const
{
    // m_open is tested first, so the connection reset by Close is never dereferenced.
    return m_open && m_connection->State() == adStateOpen ? adStateOpen : adStateClosed;
}

void Recordset::Close()
{
    RequireOpen();
    m_open = false;
    m_view.reset();
    m_table.reset();
    m_connection.reset();
    m_position = Position{};
    m_editMode = adEditNone;
    m_pending.Clear();
}

bool Recordset::IsEOF() const
{
    RequireOpen();
    return m_position.eof;
}

bool Recordset::IsBOF() const
{
    RequireOpen();
    return m_position.bof;
}

long Recordset::RecordCount()
{
    RequireOpen();
    // The view's int64 count is narrowed to long.
    return static_cast<long>(m_view->Count());
}

void Recordset::MoveFirst()
{
    SavePendingBeforeMove();
    PlaceOnFirstOf(m_view->First());
}

void Recordset::MoveLast()
{
    SavePendingBeforeMove();
    PlaceOnFirstOf(m_view->Last());
}

void Recordset::MoveNext()
{
    SavePendingBeforeMove();
    if (m_position.eof)
        FailNoCurrentRecord();
    // From BOF the next row is the first. Otherwise After starts from the current rowid, which
    // m_position keeps even after Delete.
    std::optional<Row> next = m_position.bof ? m_view->First() : m_view->After(m_position.row.rowid);
    if (next) {
        PlaceOn(std::move(next));
        return;
    }
    // Moving past the last row clears the row and clears bof.
    m_position = Position{};
    m_position.bof = false;
}

void Recordset::AddNew()
{
    SavePendingBeforeMove();
    // Kept so CancelUpdate can return to the row that was current.
    m_beforeAddNew = m_position;
    m_position = Position{};
    m_position.bof = m_position.eof = false;
    m_position.row.values.reserve(m_table->columns.size());
    for (const ColumnInfo& column : m_table->columns)
        m_position.row.values.push_back(column.newRowValue);
    m_pending.Clear();
    m_editMode = adEditAdd;
}

void Recordset::Update()
{
    RequireOpen();
    if (m_editMode == adEditNone)
        return;
    try {
        if (m_editMode == adEditAdd)
            InsertNewRow();
        else
            UpdateChangedColumns();
    } catch (const CComError&) {
        // A failed save keeps the pending values and edit mode, so the caller can correct them and
        // retry, or call CancelUpdate.
        m_connection->ForgetRowCounts();
        throw;
    }
    m_pending.Clear();
    m_editMode = adEditNone;
}

void Recordset::InsertNewRow()
{
    const std::int64_t changesBefore = m_connection->TotalChangedRowCount();
    {
        // The block ends the statement's life before the rowid and the change count are read.
        auto statement = m_connection->Prepare(InsertSqlForPending());
        BindPendingValues(*statement);
        statement->Step();
    }
    const std::int64_t rowid = m_connection->LastInsertRowid();
    m_connection->NoteRowInserted(m_table->quotedName);
    m_view->RowAdded(rowid);
    // A change beyond the one row means a trigger ran, which may have
    // rewritten the row; then only reading it back tells what it holds.
    std::optional<Row> inserted;
    if (m_connection->TotalChangedRowCount() - changesBefore == 1)
        inserted = RowAsInserted(rowid);
    if (inserted)
        PlaceOn(std::move(inserted));
    else
        LoadSavedRow(rowid);
}

const std::string& Recordset::InsertSqlForPending()
{
    std::vector<std::size_t> columns;
    columns.reserve(m_pending.Count());
    m_pending.ForEach([&](std::size_t index, const StoredValue&) { columns.push_back(index); });
    // The cache is keyed on the assigned column indexes in ForEach order; the same set as the last
    // insert reuses the SQL text.
    if (columns == m_insertColumns && !m_insertSql.empty())
        return m_insertSql;
    std::string sql = "INSERT INTO " + m_table->quotedName;
    if (columns.empty()) {
        // With no assigned column, every column takes its DEFAULT or NULL.
        sql += " DEFAULT VALUES";
    } else {
        std::string names;
        std::string marks;
        for (const std::size_t index : columns) {
            names += (names.empty() ? "" : ", ") + m_table->columns[index].quotedName;
            marks += marks.empty() ? "?" : ", ?";
        }
        sql += " (" + names + ") VALUES (" + marks + ")";
    }
    m_insertColumns = std::move(columns);
    m_insertSql = std::move(sql);
    return m_insertSql;
}

// The row as the database holds it after an insert that nothing else
// changed: the assigned values as the columns' affinities store them, the
// AutoNumber, and for a column left alone NULL when it has no DEFAULT.
// nullopt when any of that is uncertain (a DEFAULT, a value SQLite may
// convert), so that the row is read back instead; the pending values are
// untouched then.
std::optional<Row> Recordset::RowAsInserted(std::int64_t rowid)
{
    const std::vector<ColumnInfo>& columns = m_table->columns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].autoNumber)
            continue;
        const StoredValue* pending = m_pending.Find(i);
        // A pending value the column's affinity might store differently, or an unassigned column
        // with a DEFAULT, makes the prediction uncertain.
        if (pending ? !IsStoredAsPredicted(columns[i].affinity, *pending) : columns[i].defaultSql.has_value())
            return std::nullopt;
    }
    Row row;
    row.rowid = rowid;
    row.values.reserve(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        StoredValue* pending = m_pending.Find(i);
        if (columns[i].autoNumber)
            row.values.emplace_back(rowid);
        else if (pending)
            row.values.push_back(AsStored(columns[i].affinity, std::move(*pending)));
        else
            row.values.emplace_back(NullValue{});
    }
    return row;
}

void Recordset::UpdateChangedColumns()
{
    std::string assignments;
    std::int64_t newRowid = m_position.row.rowid;
    m_pending.ForEach([&](std::size_t index, const StoredValue& value) {
        const ColumnInfo& column = m_table->columns[index];
        assignments += (assignments.empty() ? "" : ", ") + column.quotedName + " = ?";
        // An integer assigned to the AutoNumber column changes the row's rowid, so the view is
        // renumbered and the row is reloaded under the new value.
        if (const auto* number = std::get_if<std::int64_t>(&value); number && column.autoNumber)
            newRowid = *number;
    });
    {
        auto statement = m_connection->Prepare("UPDATE " + m_table->quotedName + " SET " + assignments + " WHERE rowid = ?");
        BindPendingValues(*statement);
        // The WHERE parameter follows the SET values: with two pending values the rowid binds to
        // parameter 3.
        statement->Bind(static_cast<int>(m_pending.Count()) + 1, m_position.row.rowid);
        statement->Step();
    }
    // No changed row means no row with this rowid is left.
    if (m_connection->ChangedRowCount() == 0)
        Fail(E_FAIL, kRecordsetSource, L"The row cannot be found for updating: another program has deleted it.");
    if (newRowid != m_position.row.rowid)
        m_view->RowRenumbered(m_position.row.rowid, newRowid);
    LoadSavedRow(newRowid);
}

void Recordset::LoadSavedRow(std::int64_t rowid)
{
    auto saved = FetchRow(*m_connection, m_rowByRowidSql, {rowid});
    if (!saved)
        Fail(E_FAIL, kRecordsetSource, L"The saved row cannot be read back.");
    PlaceOn(std::move(saved));
}

void Recordset::BindPendingValues(SqliteStatement& statement) const
{
    int parameter = 1;
    // Binds in ForEach order, the same order that built the column list, so each ? gets its own
    // column's value.
    m_pending.ForEach([&](std::size_t, const StoredValue& value) { statement.Bind(parameter++, value); });
}

void Recordset::CancelUpdate()
{
    RequireOpen();
    // Cancelling AddNew returns to the earlier row. Cancelling an edit only drops the pending
    // values; the row's shown values were never changed.
    if (m_editMode == adEditAdd)
        m_position = m_beforeAddNew;
    m_pending.Clear();
    m_editMode = adEditNone;
}

void Recordset::Delete(AffectEnum affect)
{
    RequireOpen();
    if (affect != adAffectCurrent)
        Fail(adErrFeatureNotAvailable, kRecordsetSource, L"Only the current row can be deleted.");
    // An unsaved new row has no database row, so deleting it only cancels it.
    if (m_editMode == adEditAdd) {
        CancelUpdate();
        return;
    }
    if (!HasCurrentRow())
        FailNoCurrentRecord();
    // Pending edits to the row are discarded, not saved.
    m_pending.Clear();
    m_editMode = adEditNone;
    try {
        auto statement = m_connection->Prepare("DELETE FROM " + m_table->quotedName + " WHERE rowid = ?");
        statement->Bind(1, m_position.row.rowid);
        statement->Step();
    } catch (const CComError&) {
        m_connection->ForgetRowCounts();
        throw;
    }
    // Only a real deletion is noted on the connection, but the view and the position mark the row
    // as deleted either way.
    if (m_connection->ChangedRowCount() > 0)
        m_connection->NoteRowDeleted(m_table->quotedName);
    m_view->RowDeleted(m_position.row.rowid);
    // The position stays on the deleted row's rowid, so HasCurrentRow is false and MoveNext goes
    // on from that row.
    m_position.deleted = true;
}

VARIANT Recordset::GetBookmark() const
{
    RequireOpen();
    // A new row being added has no rowid yet, so it has no bookmark.
    if (!HasCurrentRow() || m_editMode == adEditAdd)
        FailNoCurrentRecord();
    return BookmarkOf(m_position.row.rowid);
}

void Recordset::PutBookmark(const VARIANT& bookmark)
{
    RequireOpen();
    // The bookmark is checked before pending edits are saved, so a bad bookmark leaves the edit
    // pending.
    const std::int64_t rowid = RowidOfBookmark(bookmark);
    SavePendingBeforeMove();
    auto row = m_view->Find(rowid);
    if (!row)
        FailInvalidArgument(kRecordsetSource, L"The bookmark names no row of the recordset.");
    PlaceOn(std::move(row));
}

void Recordset::PutFilter(const CString& criteria)
{
    RequireOpen();
    // Clearing a filter that is not there changes nothing, and so saves nothing.
    if (IsBlank(criteria) && m_filterCondition.IsEmpty())
        return;
    // Criteria are parsed before anything is saved or rebuilt, so bad criteria throw with nothing
    // changed.
    SqlCondition filter = IsBlank(criteria) ? SqlCondition{} : ParseCriteria(criteria.Str(), *m_table);
    SavePendingBeforeMove();
    m_filterCondition = std::move(filter);
    // Rebuilding moves to the first row the new filter passes.
    RebuildView();
}

void Recordset::PutSort(const CString& sort)
{
    RequireOpen();
    // A blank sort is accepted and changes nothing.
    if (!IsBlank(sort))
        Fail(adErrFeatureNotAvailable, kRecordsetSource,
             L"Sorting an open recordset is not supported; open a query with ORDER BY instead.");
}

VARIANT Recordset::GetCollect(const CString& column)
{
    return GetCollectAt(ColumnIndexOf(column));
}

void Recordset::PutCollect(const CString& column, const VARIANT& value)
{
    PutCollectAt(ColumnIndexOf(column), value);
}

std::size_t Recordset::ColumnIndexOf(const CString& column) const
{
    RequireOpen();
    return ColumnIndex(column);
}

VARIANT Recordset::GetCollectAt(std::size_t index)
{
    RequireOpen();
    if (!HasCurrentRow())
        FailNoCurrentRecord();
    const ColumnInfo& info = m_table->columns[index];
    const StoredValue* pending = m_pending.Find(index);
    // A pending value shows over the stored one, so a value written by PutCollect reads back
    // before Update.
    return VariantOfStored(pending ? *pending : m_position.row.values[index], info.type, info.name);
}

void Recordset::PutCollectAt(std::size_t index, const VARIANT& value)
{
    RequireOpen();
    if (!HasCurrentRow())
        FailNoCurrentRecord();
    const ColumnInfo& info = m_table->columns[index];
    // The value is converted to the column's declared type first, so a conversion that throws
    // leaves the edit mode unchanged.
    m_pending.Set(index, StoredOfVariant(value, info.type, info.name));
    // An AddNew row stays in adEditAdd.
    if (m_editMode == adEditNone)
        m_editMode = adEditInProgress;
}

void Recordset::RequireOpen() const
{
    if (State() == adStateClosed)
        FailObjectClosed(kRecordsetSource);
}

bool Recordset::HasCurrentRow() const
{
    // During AddNew the new row counts as current whatever the position's flags say.
    return m_editMode == adEditAdd || (!m_position.bof && !m_position.eof && !m_position.deleted);
}

std::size_t Recordset::ColumnIndex(const CString& column) const
{
    const auto index = m_table->FindColumn(column);
    if (!index)
        FailItemNotFound(column);
    return *index;
}

void Recordset::SavePendingBeforeMove()
{
    RequireOpen();
    if (m_editMode != adEditNone)
        Update();
}

void Recordset::PlaceOn(std::optional<Row> row)
{
    // Callers pass an engaged optional; the flags mean neither BOF, EOF nor deleted.
    m_position = Position{std::move(*row), false, false, false};
}

void Recordset::PlaceOnFirstOf(std::optional<Row> row)
{
    if (!row) {
        // The position is emptied before throwing, so a move that finds no row leaves no stale
        // current row.
        m_position = Position{};
        FailNoCurrentRecord();
    }
    PlaceOn(std::move(row));
}

// A whole table is walked lazily in rowid order. A query's rows are listed
// when it opens (through an index when its condition has one), so that each
// move is one lookup by rowid instead of a new search of the condition.
void Recordset::RebuildView()
{
    // With neither a query condition nor an order, the rowid-order view applies the filter alone.
    if (m_queryCondition.IsEmpty() && m_orderBy.empty())
        m_view = MakeRowidOrderView(m_connection, m_table, m_filterCondition);
    else
        m_view = MakeKeyListView(m_connection, m_table, BothConditions(m_queryCondition, m_filterCondition),
                                 m_orderBy.empty() ? "rowid" : m_orderBy);
    if (auto first = m_view->First())
        PlaceOn(std::move(first));
    else
        m_position = Position{};
}

void Recordset::PendingValues::Reset(std::size_t columns)
{
    // Every column is unset after Reset.
    m_values.assign(columns, std::nullopt);
    m_count = 0;
}

void Recordset::PendingValues::Clear()
{
    // Nothing set means nothing to clear, which saves a pass over every column.
    if (m_count == 0)
        return;
    for (std::optional<StoredValue>& value : m_values)
        value.reset();
    m_count = 0;
}

void Recordset::PendingValues::Set(std::size_t index, StoredValue value)
{
    // The count rises only when a column is first set; setting a column twice counts it once.
    if (!m_values[index])
        ++m_count;
    m_values[index] = std::move(value);
}

const StoredValue* Recordset::PendingValues::Find(std::size_t index) const
{
    // index must be below the column count passed to Reset.
    return m_values[index] ? &*m_values[index] : nullptr;
}

StoredValue* Recordset::PendingValues::Find(std::size_t index)
{
    return m_values[index] ? &*m_values[index] : nullptr;
}

}
