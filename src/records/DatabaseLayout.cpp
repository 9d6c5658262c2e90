/*
 * Creates a new SQLite database holding the clients table and a sessions table in the chosen
 * layout, inside one transaction; an existing file at the path is refused before anything is
 * opened.
 */
#include "records/DatabaseLayout.h"

#include "records/SchemaText.h"

#include <sqlite3.h>

#include <memory>
#include <sys/stat.h>

namespace {

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

bool ExecScript(sqlite3* db, const char* sql, std::string& error)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

}

bool CreateEmptyDatabase(const std::string& path, DatabaseLayout layout, std::string& error)
{
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) {
        error = "'" + path + "' exists already";
        return false;
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Owning the handle before checking rc closes it on every return, including a failed open that
    // still produced one.
    SqliteHandle db(raw);
    if (rc != SQLITE_OK) {
        error = "cannot create '" + path + "': " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return false;
    }
    const char* sessions = layout == DatabaseLayout::Current ? kSessionsTableSql : kSessionsOlderTableSql;
    // The && chain stops at the first failing statement, leaving error set and COMMIT unsent.
    return ExecScript(db.get(), "BEGIN", error) && ExecScript(db.get(), kClientsTableSql, error)
        && ExecScript(db.get(), sessions, error) && ExecScript(db.get(), "COMMIT", error);
}
