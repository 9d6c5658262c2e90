/*
 * Wraps one sqlite3 prepared statement so that each failing call raises CComError, converting
 * StoredValue variants to SQLite bindings and column values back to StoredValue. StatementCache
 * keeps idle statements keyed by SQL text: Acquire hands out a Lease that owns the statement, and
 * the Lease's destructor resets it and puts it back in the idle map. While a statement is lent out
 * it is absent from the map, so a second Acquire of the same SQL prepares a separate statement.
 */
#include "ado/SqliteStatement.h"

#include "ado/SqliteError.h"

#include <sqlite3.h>

#include <limits>

namespace ado {

namespace {

// When the idle map reaches this size it is emptied entirely before the returned statement is
// added.
constexpr std::size_t kMaxCachedStatements = 64;

template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

int ByteCount(std::size_t size)
{
    // SQLite takes byte lengths as int; a longer string or blob fails with DB_E_DATAOVERFLOW
    // instead of passing a wrapped length.
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw CComError(DB_E_DATAOVERFLOW, kEngineSource, L"The value is too long to be stored.");
    return static_cast<int>(size);
}

}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : m_db(db)
{
    const int rc = sqlite3_prepare_v2(db, sql.data(), ByteCount(sql.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        // m_stmt is released here because the destructor does not run for a constructor that
        // throws.
        sqlite3_finalize(m_stmt);
        throw SqliteFailure(db, rc);
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::Bind(const std::vector<StoredValue>& values, int first)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        Bind(first + static_cast<int>(i), values[i]);
}

void SqliteStatement::Bind(int index, const StoredValue& value)
{
    // The variant's empty state and NullValue both bind SQL NULL; SQLITE_TRANSIENT makes SQLite
    // copy text and blob bytes, so the value need not outlive the call.
    const int rc = std::visit(
        Overloaded{
            [&](std::monostate) { return sqlite3_bind_null(m_stmt, index); },
            [&](NullValue) { return sqlite3_bind_null(m_stmt, index); },
            [&](std::int64_t v) { return sqlite3_bind_int64(m_stmt, index, v); },
            [&](double v) { return sqlite3_bind_double(m_stmt, index, v); },
            [&](const std::string& v) {
                return sqlite3_bind_text(m_stmt, index, v.data(), ByteCount(v.size()), SQLITE_TRANSIENT);
            },
            [&](const BlobValue& v) {
                return sqlite3_bind_blob(m_stmt, index, v.bytes.data(), ByteCount(v.bytes.size()), SQLITE_TRANSIENT);
            },
        },
        value);
    if (rc != SQLITE_OK)
        throw SqliteFailure(m_db, rc);
}

bool SqliteStatement::Step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The error is built before the reset, and the reset leaves the statement able to run again.
    CComError failure = SqliteFailure(m_db, rc);
    sqlite3_reset(m_stmt);
    throw failure;
}

void SqliteStatement::Reset()
{
    sqlite3_reset(m_stmt);
    // Clearing the bindings sets every parameter to NULL, so no value bound under an earlier lease
    // carries over into the next use.
    sqlite3_clear_bindings(m_stmt);
}

int SqliteStatement::ColumnCount() const
{
    return sqlite3_column_count(m_stmt);
}

StoredValue SqliteStatement::Column(int index) const
{
    // The storage class of the value in the row decides the variant; NULL gives NullValue.
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(m_stmt, index);
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, index);
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
        return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, index)));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_stmt, index));
        // A zero-length blob can come back as a null pointer, so the empty literal supplies the
        // start address for a length of zero.
        return BlobValue{std::string(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, index)))};
    }
    default:
        return NullValue{};
    }
}

std::int64_t SqliteStatement::ColumnInt64(int index) const
{
    return sqlite3_column_int64(m_stmt, index);
}

StatementCache::Lease::Lease(StatementCache& cache, std::string sql, std::unique_ptr<SqliteStatement> statement)
    : m_cache(cache), m_sql(std::move(sql)), m_statement(std::move(statement))
{
}

StatementCache::Lease::~Lease()
{
    // Resetting before giving back means every statement in the idle map is ready for a fresh Bind
    // and Step.
    m_statement->Reset();
    m_cache.GiveBack(std::move(m_sql), std::move(m_statement));
}

StatementCache::Lease StatementCache::Acquire(const std::string& sql)
{
    if (auto it = m_idle.find(sql); it != m_idle.end()) {
        // Removing the entry lends the statement to this lease alone until it is given back.
        auto statement = std::move(it->second);
        m_idle.erase(it);
        return Lease(*this, sql, std::move(statement));
    }
    return Lease(*this, sql, std::make_unique<SqliteStatement>(m_db, sql));
}

void StatementCache::GiveBack(std::string sql, std::unique_ptr<SqliteStatement> statement)
{
    if (m_idle.size() >= kMaxCachedStatements)
        m_idle.clear();
    m_idle.emplace(std::move(sql), std::move(statement));
}

}
