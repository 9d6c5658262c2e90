/*
 * Wraps an SQLite connection to a newly created database file and inserts rows into its tables
 * through prepared statements. Database creates the file in the requested layout, opens it and
 * starts a transaction at once. Each TableInserter keeps a reference to it and reports errors
 * through its Fail, so the Database must outlive its inserters.
 */
#pragma once
#include "records/DatabaseLayout.h"
#include "Row.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace sample {

// A new database file of the given layout, open for filling it in one
// transaction; nothing is committed unless Commit is called.
class Database {
public:
    Database(const std::string& path, DatabaseLayout layout) : m_path(path)
    {
        std::string error;
        if (!CreateEmptyDatabase(path, layout, error))
            throw std::runtime_error(error);
        sqlite3* raw = nullptr;
        // There is no create flag, so the file must already exist; CreateEmptyDatabase has just
        // made it.
        const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        // The handle is stored before rc is checked, so it is closed on failure and Fail can still
        // read its error message.
        m_db.reset(raw);
        if (rc != SQLITE_OK)
            Fail("cannot open");
        // Connection settings only: the file keeps the application's journal mode.
        Exec("PRAGMA synchronous = OFF");
        // A negative size is in KiB, so this gives a 64 MiB cache.
        Exec("PRAGMA cache_size = -65536");
        Exec("BEGIN");
    }

    void Commit() { Exec("COMMIT"); }

    sqlite3* Handle() const { return m_db.get(); }

    [[noreturn]] void Fail(const std::string& what) const
    {
        throw std::runtime_error(m_path + ": " + what + ": " + sqlite3_errmsg(m_db.get()));
    }

private:
    void Exec(const char* sql)
    {
        if (sqlite3_exec(m_db.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(sql);
    }

    struct Closer {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    std::string m_path;
    std::unique_ptr<sqlite3, Closer> m_db;
};

// Inserts rows into one table with a statement prepared from the first row.
class TableInserter {
public:
    TableInserter(const Database& database, std::string table) : m_database(database), m_table(std::move(table)) {}

    void Insert(const Row& row)
    {
        // The statement is prepared lazily from the first row's columns. Later rows are bound by
        // position only, so they must set the same columns in the same order.
        if (!m_statement)
            Prepare(row);
        sqlite3_stmt* statement = m_statement.get();
        const auto& values = row.Values();
        for (int i = 0; i < static_cast<int>(values.size()); ++i)
            Bind(statement, i + 1, values[static_cast<std::size_t>(i)]);
        if (sqlite3_step(statement) != SQLITE_DONE)
            m_database.Fail("cannot insert into [" + m_table + "]");
        // Reset lets the same statement run for the next row, which binds every parameter again.
        sqlite3_reset(statement);
    }

private:
    void Prepare(const Row& row)
    {
        std::string names, parameters;
        for (const char* column : row.Columns()) {
            names += (names.empty() ? "[" : ", [") + std::string(column) + "]";
            parameters += parameters.empty() ? "?" : ", ?";
        }
        // For columns ClientID and SessionID of Sessions this gives INSERT INTO [Sessions]
        // ([ClientID], [SessionID]) VALUES (?, ?).
        const std::string sql = "INSERT INTO [" + m_table + "] (" + names + ") VALUES (" + parameters + ")";
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(m_database.Handle(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
            m_database.Fail("cannot prepare " + sql);
        m_statement.reset(raw);
    }

    // Maps each Value alternative to its SQLite type, with monostate becoming NULL. Text is bound
    // with SQLITE_STATIC, so SQLite reads the row's bytes without copying them; they stay valid
    // through the sqlite3_step in Insert.
    static void Bind(sqlite3_stmt* statement, int index, const Value& value)
    {
        if (const auto* number = std::get_if<std::int64_t>(&value))
            sqlite3_bind_int64(statement, index, *number);
        else if (const auto* real = std::get_if<double>(&value))
            sqlite3_bind_double(statement, index, *real);
        else if (const auto* text = std::get_if<std::string>(&value))
            sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
        else
            sqlite3_bind_null(statement, index);
    }

    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };
    const Database& m_database;
    std::string m_table;
    std::unique_ptr<sqlite3_stmt, Finalizer> m_statement;
};

}
