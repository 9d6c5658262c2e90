#pragma once
#include "ado/SqliteStatement.h"
#include "platform/CString.h"
#include "platform/Variant.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace ado {

class SchemaRowset;
struct TableInfo;

enum ObjectStateEnum : long { adStateClosed = 0, adStateOpen = 1 };
enum SchemaEnum : int { adSchemaColumns = 4, adSchemaTables = 20 };

// A connection to one SQLite database file, named by the Data Source of a
// connection string. Opening never creates a file; a file that is not a
// database fails at open. Every failure is raised as CComError.
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Open(const CString& connectionString, const CString& userId, const CString& password, long options);
    long State() const;
    void Close();
    // Runs one statement that returns no rows; the number of rows it changed.
    long Execute(const CString& sql);
    // Restrictions in the order of the schema: for tables TABLE_CATALOG,
    // TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE; for columns TABLE_CATALOG,
    // TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME. Empty entries do not restrict.
    std::unique_ptr<SchemaRowset> OpenSchema(SchemaEnum schema, const std::vector<VARIANT>& restrictions);

    // One transaction at a time; inside it each statement costs microseconds
    // instead of a commit.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const;
    // A part of the open transaction that can be undone alone, so that one
    // transaction can carry several units that each succeed or fail whole.
    // One at a time.
    void BeginSavepoint();
    void ReleaseSavepoint();
    void RollbackToSavepoint();

    const CString& DataSource() const { return m_dataSource; }

    // For the recordsets built on the connection.
    StatementCache::Lease Prepare(const std::string& sql);
    // The table's row count, kept between calls and adjusted by the writes
    // noted below, so that counting a large table costs a walk only once;
    // another connection's commit (PRAGMA data_version) drops what is kept.
    std::int64_t TableRowCount(const std::string& quotedTable);
    void NoteRowInserted(const std::string& quotedTable);
    void NoteRowDeleted(const std::string& quotedTable);
    // After a failed or undone write the kept counts may be wrong.
    void ForgetRowCounts() { m_rowCounts.clear(); }
    // A table's layout as read before under the name given, while the
    // database's schema is unchanged (PRAGMA schema_version), so that a
    // table opened again and again is not read anew each time; else null.
    std::shared_ptr<const TableInfo> KnownTableLayout(const std::string& name);
    void KeepTableLayout(const std::string& name, std::shared_ptr<const TableInfo> layout);
    std::int64_t LastInsertRowid() const;
    long ChangedRowCount() const;
    // Rows changed since the connection opened, including by triggers.
    std::int64_t TotalChangedRowCount() const;

private:
    struct SqliteCloser {
        void operator()(sqlite3* db) const;
    };

    sqlite3* Handle() const;
    void CheckIsDatabase(const std::string& path);
    void RunTransactionStatement(const char* sql);
    std::int64_t DataVersion();
    std::int64_t SchemaVersion();

    std::unique_ptr<sqlite3, SqliteCloser> m_db;
    std::unique_ptr<StatementCache> m_statements;
    CString m_dataSource;
    std::int64_t m_dataVersion = 0;
    std::map<std::string, std::int64_t> m_rowCounts;
    std::int64_t m_layoutsSchemaVersion = -1;
    std::map<std::string, std::shared_ptr<const TableInfo>> m_tableLayouts;
};

}
