#pragma once
#include "ado/StoredValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ado {

// One prepared statement. Failures are raised as CComError.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binds the values to the parameters first, first + 1, ...
    void Bind(const std::vector<StoredValue>& values, int first = 1);
    void Bind(int index, const StoredValue& value);
    // True while it gives a row.
    bool Step();
    void Reset();

    int ColumnCount() const;
    StoredValue Column(int index) const;
    std::int64_t ColumnInt64(int index) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// Prepared statements kept by their SQL text, so that the statements a cursor
// runs on every move are prepared once per connection. A statement is lent
// out whole and comes back reset when the lease ends.
class StatementCache {
public:
    class Lease {
    public:
        Lease(StatementCache& cache, std::string sql, std::unique_ptr<SqliteStatement> statement);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        SqliteStatement* operator->() const { return m_statement.get(); }
        SqliteStatement& operator*() const { return *m_statement; }

    private:
        StatementCache& m_cache;
        std::string m_sql;
        std::unique_ptr<SqliteStatement> m_statement;
    };

    explicit StatementCache(sqlite3* db) : m_db(db) {}
    Lease Acquire(const std::string& sql);

private:
    void GiveBack(std::string sql, std::unique_ptr<SqliteStatement> statement);

    sqlite3* m_db;
    std::unordered_map<std::string, std::unique_ptr<SqliteStatement>> m_idle;
};

}
