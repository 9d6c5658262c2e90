/*
 * Tests ado::ParseCriteria, which turns filter text for table T into an SQL condition plus a list
 * of bound parameters. The fixture makes a table with a bracketed, blank-holding column name and a
 * date column. It opens the file read-only through raw SQLite, to prepare generated conditions,
 * and through CADODatabase, to load the table's column info. Random text, deep nesting, long
 * chains, embedded quotes and LIKE patterns must each be refused with adErrInvalidArgument or give
 * a condition whose values travel only as parameters.
 */
#include "AdoTestSupport.h"
#include "ado/Criteria.h"
#include "ado/TableInfo.h"

#include <sqlite3.h>

#include <algorithm>
#include <random>

namespace {

class CriteriaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RunSql(m_path, "CREATE TABLE [T] ([ClientID] INTEGER, [Last Name] VARCHAR(20), [Born] DATETIME);"
                       "INSERT INTO [T] VALUES (1, 'Smith', '1970-01-01 00:00:00');");
        // This handle is only used to prepare generated conditions, so opening it read-only keeps
        // the table as created.
        ASSERT_EQ(sqlite3_open_v2(m_path.c_str(), &m_sqlite, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        ASSERT_TRUE(m_db.OpenFile(CString::FromUtf8(m_path), false));
        m_table = *ado::LoadTableInfo(*m_db.GetConnection(), L"T");
    }

    void TearDown() override { sqlite3_close(m_sqlite); }

    // The criteria are either refused with adErrInvalidArgument or give a
    // condition that SQLite runs with exactly its parameters bound.
    void ExpectRefusedOrRunnable(const std::wstring& criteria)
    {
        ado::SqlCondition condition;
        try {
            condition = ado::ParseCriteria(criteria, m_table);
        } catch (const CComError& error) {
            EXPECT_EQ(error.Error(), adErrInvalidArgument) << CString(criteria).ToUtf8();
            return;
        }
        // Preparing without stepping checks that condition.sql is valid SQL against T. Equal bind
        // and parameter counts show that every value became a placeholder.
        const std::string sql = "SELECT count(*) FROM [T] WHERE " + condition.sql;
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(m_sqlite, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        EXPECT_EQ(sqlite3_bind_parameter_count(statement), static_cast<int>(condition.parameters.size())) << sql;
        sqlite3_finalize(statement);
    }

    TempDir m_dir;
    std::string m_path = (m_dir / "criteria.qmr").string();
    sqlite3* m_sqlite = nullptr;
    CADODatabase m_db;
    ado::TableInfo m_table;
};

TEST_F(CriteriaTest, ArbitraryTextIsRefusedOrBecomesAParameterisedCondition)
{
    const std::wstring pieces[] = {L"ClientID", L"[Last Name]", L"born", L"Nope", L" ", L"=", L"<>", L"<", L">=",
                                   L"LIKE", L"AND", L"OR", L"(", L")", L"'", L"''", L"'a'", L"#", L"#2001-02-03#",
                                   L"1", L"-", L"2.5", L".", L"e", L"[", L"]", L";", L"--", L"/*", L"\"", L"*",
                                   L"%", L"_", L"\\", L"\t", L"ü", L"\x7f", L"'*x*'", L"DROP"};
    // A fixed seed makes each run produce the same 20000 strings, so a failing string can be
    // reproduced.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(1, 12);
    for (int round = 0; round < 20000; ++round) {
        std::wstring criteria;
        for (int n = length(random); n > 0; --n)
            criteria += pieces[pick(random)];
        ExpectRefusedOrRunnable(criteria);
        // Stops at the first failure, leaving the failing string as the last message.
        if (HasFailure())
            return;
    }
}

TEST_F(CriteriaTest, NestingAndLengthAreBounded)
{
    // 100000 nested parentheses and a chain of 10000 OR comparisons must both be refused rather
    // than parsed.
    const std::wstring deep = std::wstring(100000, L'(') + L"ClientID = 1" + std::wstring(100000, L')');
    EXPECT_EQ(CatchComError([&] { ado::ParseCriteria(deep, m_table); }), adErrInvalidArgument);
    std::wstring chain = L"ClientID = 0";
    for (int n = 1; n < 10000; ++n)
        chain += L" OR ClientID = " + std::to_wstring(n);
    EXPECT_EQ(CatchComError([&] { ado::ParseCriteria(chain, m_table); }), adErrInvalidArgument);

    // Thirty levels stay within the bound; the single literal 1 becomes the only parameter.
    const std::wstring nested = std::wstring(30, L'(') + L"ClientID = 1" + std::wstring(30, L')');
    ExpectRefusedOrRunnable(nested);
    EXPECT_EQ(ado::ParseCriteria(nested, m_table).parameters.size(), 1u);
}

TEST_F(CriteriaTest, ValuesNeverBecomeSqlText)
{
    const ado::SqlCondition condition = ado::ParseCriteria(L"[Last Name] = 'x'' OR 1=1 --' AND ClientID = -3", m_table);
    // Names become double-quoted identifiers, so the blank in Last Name survives. Text comparison
    // adds COLLATE NOCASE.
    EXPECT_EQ(condition.sql, "(\"Last Name\" = ? COLLATE NOCASE AND \"ClientID\" = ?)");
    ASSERT_EQ(condition.parameters.size(), 2u);
    // The doubled '' becomes one quote inside the parameter, so the OR and the comment marker stay
    // data. -3 is bound as an int64, not written as a minus sign in the SQL.
    EXPECT_EQ(std::get<std::string>(condition.parameters[0]), "x' OR 1=1 --");
    EXPECT_EQ(std::get<std::int64_t>(condition.parameters[1]), -3);
    // A parenthesis that would close an outer group early, letting an OR escape it, is refused.
    EXPECT_EQ(CatchComError([&] { ado::ParseCriteria(L"ClientID = 1) OR (1 = 1", m_table); }), adErrInvalidArgument);
}

TEST_F(CriteriaTest, LikePatternsKeepTheirOtherCharactersLiteral)
{
    const ado::SqlCondition condition = ado::ParseCriteria(L"[Last Name] LIKE '*5_0\\x*'", m_table);
    ASSERT_EQ(condition.parameters.size(), 1u);
    EXPECT_EQ(std::get<std::string>(condition.parameters[0]), "%5\\_0\\\\x%");
    // A * between letters, a pattern with only a leading *, and % in the middle are each refused.
    for (const wchar_t* pattern : {L"[Last Name] LIKE 'a*b'", L"[Last Name] LIKE '*ab'", L"[Last Name] LIKE 'a%b%'"})
        EXPECT_EQ(CatchComError([&] { ado::ParseCriteria(pattern, m_table); }), adErrInvalidArgument)
            << CString(pattern).ToUtf8();
}

}
