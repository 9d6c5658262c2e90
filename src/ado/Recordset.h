#pragma once
#include "ado/Criteria.h"
#include "ado/RowView.h"
#include "platform/CString.h"
#include "platform/Variant.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace ado {

class Connection;
class SqliteStatement;
struct TableInfo;

enum CommandTypeEnum : long { adCmdText = 1, adCmdTable = 2, adCmdUnknown = 8 };
enum AffectEnum : long { adAffectCurrent = 1 };
enum EditModeEnum : long { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };

// A static, updatable cursor over one table of a connection, or over a query
// "SELECT * FROM table [WHERE ...] [ORDER BY ...]" of it, with one current
// row. Rows are read as the cursor reaches them. Every failure is raised as
// CComError with an ADO code, source and description.
class Recordset {
public:
    Recordset() = default;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // adCmdText: the source is a query. Otherwise a table name, bare or in
    // brackets, or, for adCmdUnknown, a query. The first row becomes current.
    void Open(const CString& source, std::shared_ptr<Connection> connection, CommandTypeEnum commandType);
    long State() const;
    // Drops a pending new row or change.
    void Close();

    bool IsEOF() const;
    bool IsBOF() const;
    long RecordCount();
    EditModeEnum EditMode() const { return m_editMode; }

    // A move first saves a pending new row or change, as ADO does.
    void MoveFirst();
    void MoveNext();
    void MoveLast();

    // A new current row holding the column defaults (NULL where there is none,
    // nothing for the AutoNumber); saved by Update, after which it is the
    // current row with its AutoNumber.
    void AddNew();
    // Saves the pending new row or the changed columns of the current row;
    // on failure they stay pending.
    void Update();
    void CancelUpdate();
    // Removes the current row from the table at once; it stays the current
    // position, without values, until the next move.
    void Delete(AffectEnum affect);

    VARIANT GetBookmark() const;
    void PutBookmark(const VARIANT& bookmark);
    // Criteria of ConditionParser; the empty text clears the filter. Like a
    // move, a new filter saves a pending change and makes the first row that
    // passes current. Criteria that cannot be read leave the filter as it was
    // and fail with adErrInvalidArgument.
    void PutFilter(const CString& criteria);
    // Only the empty text, which clears the sort, is supported.
    void PutSort(const CString& sort);

    // The value of the current row's column, typed by the column's declared type.
    VARIANT GetCollect(const CString& column);
    // Assigns the column of the current row; saved by Update.
    void PutCollect(const CString& column, const VARIANT& value);

private:
    void RequireOpen() const;
    bool HasCurrentRow() const;
    std::size_t ColumnIndex(const CString& column) const;
    void SavePendingBeforeMove();
    void PlaceOn(std::optional<Row> row);
    void PlaceOnFirstOf(std::optional<Row> row);
    void RebuildView();
    void InsertNewRow();
    void UpdateChangedColumns();
    void LoadSavedRow(std::int64_t rowid);
    void BindPendingValues(SqliteStatement& statement) const;

    struct Position {
        Row row;
        bool bof = true;
        bool eof = true;
        bool deleted = false;
    };

    std::shared_ptr<Connection> m_connection;
    std::shared_ptr<const TableInfo> m_table;
    std::string m_rowByRowidSql;  // reads back a saved row
    SqlCondition m_queryCondition;
    SqlCondition m_filterCondition;
    std::string m_orderBy;
    std::unique_ptr<RowView> m_view;
    bool m_open = false;
    Position m_position;
    Position m_beforeAddNew;
    EditModeEnum m_editMode = adEditNone;
    std::map<std::size_t, StoredValue> m_pending;
};

}
