// Filter criteria as a recordset receives them: any text must either fail with
// adErrInvalidArgument or become one SQL condition that SQLite prepares inside
// the recordset's statements, whose parameters match its placeholders, and
// that runs over the table.
#include "FuzzCheck.h"

#include "ado/Connection.h"
#include "ado/Criteria.h"
#include "ado/TableInfo.h"
#include "platform/ComError.h"
#include "platform/HResult.h"

#include <sqlite3.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

namespace {

// Every declared type the layer maps, names that need quoting, a keyword and
// a non-Latin name, with rows that hold NULLs, text, numbers and dates.
constexpr const char* kTableSql =
    "CREATE TABLE [Clients] ([ClientID] INTEGER PRIMARY KEY AUTOINCREMENT, [FirstName] VARCHAR(50), "
    "[Last Name] TEXT, [BirthDate] DATETIME, [Archived] YESNO DEFAULT 0, [Fee] CURRENCY, [Duration] SINGLE, "
    "[Weight] DOUBLE, [Level] SMALLINT, [Grade] BYTE, [Amount] DECIMAL(10,2), [Notes] MEMO, [Order] INTEGER, "
    "[Odd\"Name] TEXT, [Größe] REAL, [Untyped]);"
    "INSERT INTO [Clients] ([FirstName], [Last Name], [BirthDate], [Archived], [Fee], [Weight], [Notes], [Größe]) "
    "VALUES ('Ann', 'O''Neil', '1980-02-29 00:00:00', 1, 12.5, 70.25, 'note', 1.5), "
    "(NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL), "
    "('Zoë', '100% sure_thing', '2001-12-31 23:59:59.500', 0, -3, -1e300, '', 2);";

struct Fixture {
    ado::TableInfo table;
    sqlite3* check = nullptr;  // a plain SQLite copy of the table for the produced SQL
};

// The layout as the layer reads it from a database file (the layer opens no
// empty database, so the file is written first and removed once read).
ado::TableInfo LoadedLayout()
{
    std::string folder = std::filesystem::temp_directory_path() / "fuzz_criteria.XXXXXX";
    FUZZ_REQUIRE(mkdtemp(folder.data()) != nullptr);
    const std::string path = folder + "/layout.db";
    sqlite3* db = nullptr;
    FUZZ_REQUIRE(sqlite3_open(path.c_str(), &db) == SQLITE_OK);
    FUZZ_REQUIRE(sqlite3_exec(db, kTableSql, nullptr, nullptr, nullptr) == SQLITE_OK);
    sqlite3_close(db);
    ado::Connection connection;
    connection.Open(CString::FromUtf8("Data Source=" + path), L"", L"", 0);
    std::optional<ado::TableInfo> table = ado::LoadTableInfo(connection, L"Clients");
    connection.Close();
    std::filesystem::remove_all(folder);
    FUZZ_REQUIRE(table.has_value());
    return *table;
}

Fixture& TheFixture()
{
    static Fixture* fixture = [] {
        auto* made = new Fixture{LoadedLayout()};
        FUZZ_REQUIRE(sqlite3_open(":memory:", &made->check) == SQLITE_OK);
        FUZZ_REQUIRE(sqlite3_exec(made->check, kTableSql, nullptr, nullptr, nullptr) == SQLITE_OK);
        return made;
    }();
    return *fixture;
}

bool IsBlankTail(const char* tail)
{
    for (; *tail; ++tail) {
        if (!std::isspace(static_cast<unsigned char>(*tail)))
            return false;
    }
    return true;
}

int BindValue(sqlite3_stmt* statement, int index, const ado::StoredValue& value)
{
    return std::visit(
        [&](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::int64_t>)
                return sqlite3_bind_int64(statement, index, held);
            else if constexpr (std::is_same_v<T, double>)
                return sqlite3_bind_double(statement, index, held);
            else if constexpr (std::is_same_v<T, std::string>)
                return sqlite3_bind_text(statement, index, held.data(), static_cast<int>(held.size()), SQLITE_TRANSIENT);
            else if constexpr (std::is_same_v<T, ado::BlobValue>)
                return sqlite3_bind_blob(statement, index, held.bytes.data(), static_cast<int>(held.bytes.size()),
                                         SQLITE_TRANSIENT);
            else
                return sqlite3_bind_null(statement, index);
        },
        value);
}

// The filter as the recordset's deepest statement holds it: joined to the
// condition of a query, beside the row a move starts from.
void CheckRunsOverTable(sqlite3* db, const std::string& table, const ado::SqlCondition& filter)
{
    const ado::SqlCondition query{"\"ClientID\" > ?", {std::int64_t{0}}};
    ado::SqlCondition condition = ado::BothConditions(query, filter);
    condition.parameters.insert(condition.parameters.begin(), std::int64_t{0});
    const std::string sql = "SELECT count(*) FROM " + table + " WHERE rowid > ? AND (" + condition.sql + ")";
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int prepared = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, &tail);
    if (prepared != SQLITE_OK)
        std::fprintf(stderr, "%s\n%s\n", sql.c_str(), sqlite3_errmsg(db));
    FUZZ_REQUIRE(prepared == SQLITE_OK);
    FUZZ_REQUIRE(IsBlankTail(tail));
    FUZZ_REQUIRE(static_cast<std::size_t>(sqlite3_bind_parameter_count(statement)) == condition.parameters.size());
    for (std::size_t i = 0; i < condition.parameters.size(); ++i)
        FUZZ_REQUIRE(BindValue(statement, static_cast<int>(i) + 1, condition.parameters[i]) == SQLITE_OK);
    FUZZ_REQUIRE(sqlite3_step(statement) == SQLITE_ROW);
    FUZZ_REQUIRE(sqlite3_step(statement) == SQLITE_DONE);
    sqlite3_finalize(statement);
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fixture& fixture = TheFixture();
    const CString criteria = CString::FromUtf8({reinterpret_cast<const char*>(data), size});
    ado::SqlCondition condition;
    try {
        condition = ado::ParseCriteria(criteria.Str(), fixture.table);
    } catch (const CComError& error) {
        FUZZ_REQUIRE(error.Error() == adErrInvalidArgument);
        return 0;
    }
    FUZZ_REQUIRE(!condition.IsEmpty());
    CheckRunsOverTable(fixture.check, fixture.table.quotedName, condition);
    return 0;
}
