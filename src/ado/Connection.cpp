#include "ado/Connection.h"

#include "ado/AdoErrors.h"
#include "ado/ConnectionString.h"
#include "ado/SchemaQueries.h"
#include "ado/SchemaRowset.h"
#include "ado/SqliteError.h"
#include "ado/TableInfo.h"

#include <sqlite3.h>

#include <cctype>

namespace ado {

namespace {

// Long enough for another program's write to finish, short enough that a
// database held open for writing elsewhere fails the run instead of hanging it.
constexpr int kBusyTimeoutMilliseconds = 5000;

// Lets Execute own its one-off statement through unique_ptr, so the statement is finalized on
// every exit, including each throw.
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// SQLite reads a name that begins with "file:" as a URI with options; a
// relative path is kept a plain file name by a leading "./".
std::string PlainFileName(const std::string& path)
{
    // For example "file:data.db" becomes "./file:data.db" and is opened as a file of that name,
    // while "data.db" passes through unchanged.
    return path.starts_with("file:") ? "./" + path : path;
}

bool IsBlankTail(const char* tail)
{
    // Only whitespace and ';' may follow the first statement. A null tail leaves the loop at once
    // and counts as blank.
    for (; tail && *tail; ++tail) {
        if (!std::isspace(static_cast<unsigned char>(*tail)) && *tail != ';')
            return false;
    }
    return true;
}

}

void Connection::SqliteCloser::operator()(sqlite3* db) const
{
    // sqlite3_close_v2 does not fail with SQLITE_BUSY when prepared statements remain; it defers
    // the close until they are finalized.
    sqlite3_close_v2(db);
}

Connection::~Connection()
{
    Close();
}

// Only the Data Source key is read; the user id, password and options are ignored. Calling Open on
// an open connection fails instead of replacing the handle.
void Connection::Open(const CString& connectionString, const CString&, const CString&, long)
{
    if (m_db)
        FailObjectOpen(kConnectionSource);
    const auto dataSource = ConnectionStringValue(connectionString, L"Data Source");
    if (!dataSource || dataSource->IsEmpty())
        Fail(E_FAIL, kConnectionSource, L"The connection string names no Data Source.");
    const std::string path = PlainFileName(dataSource->ToUtf8());
    sqlite3* raw = nullptr;
    // The flags omit SQLITE_OPEN_CREATE, so a missing file fails here instead of becoming an empty
    // database.
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // The handle is owned before rc is tested, because SQLite can return a handle on failure.
    // SqliteFailure reads the error message from it, and the handle is then closed.
    std::unique_ptr<sqlite3, SqliteCloser> db(raw);
    if (rc != SQLITE_OK)
        throw SqliteFailure(db.get(), rc, "Cannot open database file '" + dataSource->ToUtf8() + "'");
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMilliseconds);
    // The handle is stored before the check because CheckIsDatabase prepares through m_db. The
    // catch resets it, so a failed Open leaves the connection closed.
    m_db = std::move(db);
    try {
        CheckIsDatabase(dataSource->ToUtf8());
    } catch (...) {
        m_db.reset();
        throw;
    }
    // The cache is built only after the file has passed the check, so Prepare never runs against a
    // rejected file.
    m_statements = std::make_unique<StatementCache>(m_db.get());
    m_dataSource = *dataSource;
    // This is the baseline for TableRowCount: kept counts survive only while data_version still
    // reads this value.
    m_dataVersion = DataVersion();
}

// Reading sqlite_master makes SQLite parse the file header, so a file that is not a database fails
// at this point. An empty file passes that read but has zero pages, and the Fail below rejects it.
void Connection::CheckIsDatabase(const std::string& path)
{
    const std::string context = "Cannot open database file '" + path + "'";
    try {
        SqliteStatement schema(m_db.get(), "SELECT count(*) FROM sqlite_master");
        schema.Step();
        SqliteStatement pages(m_db.get(), "PRAGMA page_count");
        if (pages.Step() && pages.ColumnInt64(0) > 0)
            return;
    } catch (const CComError& error) {
        // The SQLite code and source are kept, and the file path is prefixed to the description.
        throw CComError(error.Error(), error.Source(), CString::FromUtf8(context + ": ") + error.Description());
    }
    Fail(JET_E_UNRECOGNIZED_FORMAT, kEngineSource,
         CString::FromUtf8(context + ": the file is empty, not a database"));
}

long Connection::State() const
{
    return m_db ? adStateOpen : adStateClosed;
}

void Connection::Close()
{
    // The cache was built on this handle, so it is destroyed first.
    m_statements.reset();
    m_db.reset();
    m_rowCounts.clear();
    m_tableLayouts.clear();
    // A value of -1 marks that no layouts are kept.
    m_layoutsSchemaVersion = -1;
}

sqlite3* Connection::Handle() const
{
    if (!m_db)
        FailObjectClosed(kConnectionSource);
    return m_db.get();
}

long Connection::Execute(const CString& sql)
{
    sqlite3* db = Handle();
    const std::string text = sql.ToUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    // Passing -1 lets SQLite read up to the terminating NUL; tail is left pointing just past the
    // first statement.
    const int rc = sqlite3_prepare_v2(db, text.c_str(), -1, &raw, &tail);
    std::unique_ptr<sqlite3_stmt, StatementFinalizer> statement(raw);
    if (rc != SQLITE_OK)
        throw SqliteFailure(db, rc);
    // Text holding only whitespace or comments prepares to a null statement while still returning
    // SQLITE_OK.
    if (!statement)
        Fail(DB_E_ERRORSINCOMMAND, kConnectionSource, L"The command text holds no statement.");
    if (!IsBlankTail(tail))
        Fail(DB_E_ERRORSINCOMMAND, kConnectionSource, L"The command text holds more than one statement.");
    // Counts are dropped before stepping, because this statement may insert or delete rows that
    // the Note calls never see.
    m_rowCounts.clear();
    int step = SQLITE_ROW;
    // Any rows the statement returns are stepped over and discarded.
    while (step == SQLITE_ROW)
        step = sqlite3_step(statement.get());
    if (step != SQLITE_DONE)
        throw SqliteFailure(db, step);
    // sqlite3_changes reports the last INSERT, UPDATE or DELETE, so a DDL statement returns
    // whatever count an earlier write left behind.
    return sqlite3_changes(db);
}

std::unique_ptr<SchemaRowset> Connection::OpenSchema(SchemaEnum schema, const std::vector<VARIANT>& restrictions)
{
    // Called only for its closed check.
    Handle();
    switch (schema) {
    case adSchemaTables:
        return TablesSchema(*this, restrictions);
    case adSchemaColumns:
        return ColumnsSchema(*this, restrictions);
    }
    // Reached for any schema value the switch does not handle.
    Fail(adErrFeatureNotAvailable, kConnectionSource, L"Only the tables and columns schemas are available.");
}

bool Connection::InTransaction() const
{
    // SQLite turns autocommit off while a BEGIN is open. Handle makes this call fail on a closed
    // connection.
    return sqlite3_get_autocommit(Handle()) == 0;
}

void Connection::BeginTrans()
{
    if (InTransaction())
        Fail(XACT_E_XTIONEXISTS, kConnectionSource, L"A transaction is already open on this connection.");
    // IMMEDIATE takes the write lock now, so a conflicting writer is met here, after the busy
    // timeout, rather than at the first write.
    RunTransactionStatement("BEGIN IMMEDIATE");
}

void Connection::CommitTrans()
{
    if (!InTransaction())
        Fail(XACT_E_NOTRANSACTION, kConnectionSource, L"No transaction is open on this connection.");
    RunTransactionStatement("COMMIT");
}

void Connection::RollbackTrans()
{
    if (!InTransaction())
        Fail(XACT_E_NOTRANSACTION, kConnectionSource, L"No transaction is open on this connection.");
    // Rows noted as inserted or deleted are about to be undone, so the kept counts no longer hold.
    m_rowCounts.clear();
    RunTransactionStatement("ROLLBACK");
}

void Connection::BeginSavepoint()
{
    if (!InTransaction())
        Fail(XACT_E_NOTRANSACTION, kConnectionSource, L"No transaction is open on this connection.");
    RunTransactionStatement("SAVEPOINT unit");
}

void Connection::ReleaseSavepoint()
{
    // Not checked in C++; if no savepoint named unit is open, SQLite's own error is raised.
    RunTransactionStatement("RELEASE unit");
}

void Connection::RollbackToSavepoint()
{
    m_rowCounts.clear();
    // ROLLBACK TO leaves the savepoint open; RELEASE then ends it with
    // nothing left in it.
    RunTransactionStatement("ROLLBACK TO unit");
    RunTransactionStatement("RELEASE unit");
}

void Connection::RunTransactionStatement(const char* sql)
{
    // A failed transaction statement may have rolled back part or all of the work, so the kept
    // counts are dropped before rethrowing.
    try {
        auto statement = Prepare(sql);
        statement->Step();
    } catch (const CComError&) {
        m_rowCounts.clear();
        throw;
    }
}

StatementCache::Lease Connection::Prepare(const std::string& sql)
{
    Handle();
    // Handle throws first on a closed connection, where m_statements is null.
    return m_statements->Acquire(sql);
}

std::int64_t Connection::DataVersion()
{
    // data_version changes when another connection commits, not on this connection's own writes.
    auto statement = Prepare("PRAGMA data_version");
    statement->Step();
    return statement->ColumnInt64(0);
}

std::int64_t Connection::SchemaVersion()
{
    auto statement = Prepare("PRAGMA schema_version");
    statement->Step();
    return statement->ColumnInt64(0);
}

std::shared_ptr<const TableInfo> Connection::KnownTableLayout(const std::string& name)
{
    // Any schema change empties the layout cache, so a name never returns a layout read under an
    // older schema.
    if (const std::int64_t version = SchemaVersion(); version != m_layoutsSchemaVersion) {
        m_tableLayouts.clear();
        m_layoutsSchemaVersion = version;
    }
    const auto known = m_tableLayouts.find(name);
    return known == m_tableLayouts.end() ? nullptr : known->second;
}

void Connection::KeepTableLayout(const std::string& name, std::shared_ptr<const TableInfo> layout)
{
    m_tableLayouts[name] = std::move(layout);
}

std::int64_t Connection::TableRowCount(const std::string& quotedTable)
{
    // This connection's own writes leave data_version unchanged. Its counts are instead kept right
    // by the Note calls and by clearing them in Execute and on rollback.
    if (const std::int64_t version = DataVersion(); version != m_dataVersion) {
        m_rowCounts.clear();
        m_dataVersion = version;
    }
    if (auto known = m_rowCounts.find(quotedTable); known != m_rowCounts.end())
        return known->second;
    // quotedTable is pasted into the SQL as it stands, so it must already be a quoted identifier.
    auto statement = Prepare("SELECT count(*) FROM " + quotedTable);
    statement->Step();
    const std::int64_t count = statement->ColumnInt64(0);
    m_rowCounts.emplace(quotedTable, count);
    return count;
}

void Connection::NoteRowInserted(const std::string& quotedTable)
{
    // Only a count that is already kept is adjusted; an unknown table stays uncounted until
    // TableRowCount walks it.
    if (auto known = m_rowCounts.find(quotedTable); known != m_rowCounts.end())
        ++known->second;
}

void Connection::NoteRowDeleted(const std::string& quotedTable)
{
    if (auto known = m_rowCounts.find(quotedTable); known != m_rowCounts.end())
        --known->second;
}

std::int64_t Connection::LastInsertRowid() const
{
    return sqlite3_last_insert_rowid(Handle());
}

long Connection::ChangedRowCount() const
{
    return sqlite3_changes(Handle());
}

std::int64_t Connection::TotalChangedRowCount() const
{
    return sqlite3_total_changes64(Handle());
}

}
