#pragma once
#include "ado/Criteria.h"
#include "ado/RowView.h"
#include "platform/CString.h"
#include "platform/Variant.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    // The same by the column's index, which ColumnIndexOf gives for as long
    // as the recordset stays open: a record that names every column on every
    // row looks each name up once.
    std::size_t ColumnIndexOf(const CString& column) const;
    VARIANT GetCollectAt(std::size_t index);
    void PutCollectAt(std::size_t index, const VARIANT& value);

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
    const std::string& InsertSqlForPending();
    std::optional<Row> RowAsInserted(std::int64_t rowid);
    void LoadSavedRow(std::int64_t rowid);
    void BindPendingValues(SqliteStatement& statement) const;

    // The values assigned to the current row and not yet saved, by column.
    class PendingValues {
    public:
        void Reset(std::size_t columns);
        void Clear();
        bool IsEmpty() const { return m_count == 0; }
        std::size_t Count() const { return m_count; }
        void Set(std::size_t index, StoredValue value);
        const StoredValue* Find(std::size_t index) const;
        StoredValue* Find(std::size_t index);
        // Calls visit(index, value) for each, lowest index first: the order
        // the SQL of a save names the columns in.
        template <typename Visit>
        void ForEach(Visit visit) const
        {
            for (std::size_t i = 0; i < m_values.size(); ++i) {
                if (m_values[i])
                    visit(i, *m_values[i]);
            }
        }

    private:
        std::vector<std::optional<StoredValue>> m_values;
        std::size_t m_count = 0;
    };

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
    PendingValues m_pending;
    // The INSERT of the last save, kept while the next one assigns the same columns.
    std::vector<std::size_t> m_insertColumns;
    std::string m_insertSql;
};

}
