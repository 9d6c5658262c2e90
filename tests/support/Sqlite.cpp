/*
 * Gives tests their own SQLite connection to a database file, opened and closed on every call.
 * RunSql runs statements and fails the test on error. QueryText returns one text value, with
 * marker strings in place of failures.
 */
#include "support/Sqlite.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

void RunSql(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    // SQLITE_OPEN_CREATE makes a missing file a new, empty database rather than an error.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The error text is copied before sqlite3_free releases it, and it is reported only after the
    // connection is closed.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message << " in: " << sql;
}

std::string QueryText(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    // sqlite3_open_v2 can hand back a handle even when it fails, so that handle is closed here
    // too.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "<error: cannot open>";
    }
    sqlite3_stmt* stmt = nullptr;
    std::string result = "<no row>";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        result = std::string("<error: ") + sqlite3_errmsg(db) + ">";
    } else if (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(stmt, 0);
        result = text ? reinterpret_cast<const char*>(text) : "<null>";
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}
