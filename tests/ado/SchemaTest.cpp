/*
 * Checks column lookup and column adding in CADODatabase, and the table layouts read by
 * ado::LoadTableInfo, on the fixture's tables and on tables created here. HasColumn answers from a
 * cache holding one table's column list. These checks show that cache is refreshed only when
 * another table is asked about or the database is reopened. AddColumn turns a CADOColumnDef into a
 * new column, and its result is read back from sqlite_master through SessionsTableSql.
 * LoadTableInfo, by contrast, follows schema changes made through any connection.
 */
#include "AdoTestSupport.h"
#include "ado/TableInfo.h"

#include <clocale>
#include <optional>

namespace {

std::string SessionsTableSql(const std::string& path)
{
    // SQLite keeps a table's CREATE statement here with each added column's definition appended,
    // so the text ends with the newest column.
    return QueryText(path, "SELECT sql FROM sqlite_master WHERE name = 'Sessions'");
}

TEST_F(AdoTest, HasColumnComparesWithoutCaseAndAnswersFromTheCacheWhileTheTableIsTheSame)
{
    // This call loads Sessions into the cache; the lower-case column name still matches.
    EXPECT_TRUE(m_db.HasColumn(L"Sessions", L"temporarymarkervchannel"));
    RunSql(m_path, "ALTER TABLE Sessions ADD COLUMN Extra INTEGER;");
    // Extra was added by another connection, but the answer comes from the list cached above, so
    // it is false.
    EXPECT_FALSE(m_db.HasColumn(L"SESSIONS", L"Extra")) << "answered from the list read before";
    // Asking about Clients replaces the cache, so the next Sessions question reads the table again
    // and finds Extra.
    EXPECT_TRUE(m_db.HasColumn(L"Clients", L"clientid"));
    EXPECT_TRUE(m_db.HasColumn(L"Sessions", L"EXTRA")) << "another table replaced the cache";
}

// FindColumn answers as a walk of the columns comparing with EqualsNoCase
// would: the first column equal without regard to case. SQLite folds only
// ASCII, so columns may differ in the case of other letters alone; a UTF-8
// locale folds those too.
TEST_F(AdoTest, FindColumnGivesTheFirstColumnEqualWithoutCaseInEveryLocale)
{
    // Größe and GRÖßE, and ä and Ä, differ only in the case of non-ASCII letters, so SQLite
    // accepts both names of each pair; the quote and the blank check that names are taken whole.
    RunSql(m_path, "CREATE TABLE [Layout] ([Name] TEXT, [Größe] REAL, [GRÖßE] REAL, [ä] TEXT, [Ä] TEXT, "
                   "[Odd\"Name] TEXT, [Last Name] TEXT);");
    // The probes include exact and case-changed names, a prefix, an extension, GRÖSSE whose
    // letters differ beyond case, LastName without its blank, and the empty string.
    const wchar_t* names[] = {L"Name", L"NAME", L"name", L"Nam", L"Names", L"größe", L"GRÖßE", L"GRÖSSE",
                              L"ä", L"Ä", L"odd\"name", L"LAST NAME", L"LastName", L""};
    // LC_CTYPE is saved and restored at the end because the loop changes it for the whole process.
    const std::string original = std::setlocale(LC_CTYPE, nullptr);
    for (const char* locale : {"C", "C.UTF-8"}) {
        // A locale the system lacks is skipped rather than failed.
        if (!std::setlocale(LC_CTYPE, locale))
            continue;
        // The table is named in lower case, so LoadTableInfo must find Layout without regard to
        // case.
        const auto table = ado::LoadTableInfo(*m_db.GetConnection(), L"layout");
        ASSERT_TRUE(table.has_value());
        for (const wchar_t* name : names) {
            std::optional<std::size_t> expected;
            // The expected index is the first column that EqualsNoCase accepts, or none. For
            // example, größe matches Größe at index 1 even with ASCII-only folding. Where the
            // locale folds ä, the probe Ä is expected at index 3 rather than 4.
            for (std::size_t i = 0; i < table->columns.size() && !expected; ++i) {
                if (table->columns[i].name.EqualsNoCase(name))
                    expected = i;
            }
            EXPECT_EQ(table->FindColumn(name), expected) << locale << " " << CString(name).ToUtf8();
        }
    }
    std::setlocale(LC_CTYPE, original.c_str());
}

TEST_F(AdoTest, HasColumnOfAMissingTableIsFalse)
{
    // A missing table answers false and records no error.
    EXPECT_FALSE(m_db.HasColumn(L"Nope", L"ClientID"));
    EXPECT_EQ(m_db.GetLastError(), 0u);
}

// One AddColumn case: the CADOColumnDef fields, followed by the definition expected at the end of
// the table's SQL.
struct AddColumnCase {
    const wchar_t* name;
    std::int16_t type;
    std::int32_t size;
    const wchar_t* defaultText;
    int notNull;
    const char* definition;  // as the table's SQL holds it afterwards
};

// Combines the fixture with a parameter, so each AddColumnCase runs on its own fixture instance.
class AddColumnTest : public AdoTest, public ::testing::WithParamInterface<AddColumnCase> {};

TEST_P(AddColumnTest, WritesTheColumnTypeDefaultAndNotNull)
{
    const AddColumnCase& c = GetParam();
    // AddColumn returns 1 when it ran the statement.
    EXPECT_EQ(m_db.AddColumn(L"Sessions", CADOColumnDef{c.name, c.type, c.size, c.defaultText, c.notNull}), 1);
    const std::string sql = SessionsTableSql(m_path);
    // The definition must sit right before the closing parenthesis after a comma, that is,
    // appended after every earlier column.
    EXPECT_TRUE(sql.ends_with(std::string(", ") + c.definition + ")")) << sql;
}

INSTANTIATE_TEST_SUITE_P(
    ColumnTypes, AddColumnTest,
    ::testing::Values(AddColumnCase{L"PrescriptionID", 3, 0, L"0", 0, "[PrescriptionID] INTEGER DEFAULT 0"},
                      AddColumnCase{L"FavouriteFileName", 202, 255, L"", 0, "[FavouriteFileName] VARCHAR(255) DEFAULT ''"},
                      AddColumnCase{L"IsReported", 11, 0, L"0", 1, "[IsReported] YESNO NOT NULL DEFAULT 0"},
                      AddColumnCase{L"Channel", 2, 0, L"-1", 0, "[Channel] SMALLINT DEFAULT -1"},
                      AddColumnCase{L"Gain", 4, 0, L"1.5", 0, "[Gain] SINGLE DEFAULT 1.5"},
                      AddColumnCase{L"Ratio", 5, 0, L"0", 0, "[Ratio] DOUBLE DEFAULT 0"},
                      AddColumnCase{L"Reported", 7, 0, L"NULL", 0, "[Reported] DATETIME DEFAULT NULL"},
                      AddColumnCase{L"Level", 17, 0, L"0", 0, "[Level] TINYINT DEFAULT 0"},
                      AddColumnCase{L"Remarks", 203, 0, L"'none'", 0, "[Remarks] TEXT DEFAULT 'none'"}));

TEST_F(AdoTest, AddColumnOfATypeWithoutColumnTypeRunsNothing)
{
    const std::string before = SessionsTableSql(m_path);
    // For these four types AddColumn returns 0, leaves the schema unchanged and records no error.
    for (std::int16_t type : {std::int16_t{6}, std::int16_t{130}, std::int16_t{8}, std::int16_t{0}})
        EXPECT_EQ(m_db.AddColumn(L"Sessions", CADOColumnDef{L"Amount", type, 10, L"0", 0}), 0) << type;
    EXPECT_EQ(SessionsTableSql(m_path), before);
    EXPECT_EQ(m_db.GetLastError(), 0u);
}

TEST_F(AdoTest, AColumnAddedWithAnEmptyDefaultReadsAsEmptyTextInExistingRows)
{
    AddSessions(1, 2);
    // Existing rows take the default, so the two sessions read '' rather than NULL.
    ASSERT_EQ(m_db.AddColumn(L"Sessions", CADOColumnDef{L"FavouriteFileName", 202, 255, L"", 0}), 1);
    EXPECT_EQ(Query("SELECT count(*) FROM Sessions WHERE FavouriteFileName = ''"), "2");
}

TEST_F(AdoTest, AnAddedColumnStaysUnknownToTheCacheUntilItIsDropped)
{
    // The first call caches Sessions, and AddColumn on the same connection does not refresh that
    // cache, so the column stays unknown until the reopen empties it.
    EXPECT_FALSE(m_db.HasColumn(L"Sessions", L"PrescriptionID"));
    ASSERT_EQ(m_db.AddColumn(L"Sessions", CADOColumnDef{L"PrescriptionID", 3, 0, L"0", 0}), 1);
    EXPECT_FALSE(m_db.HasColumn(L"Sessions", L"PrescriptionID"));
    m_db.Close();
    ASSERT_TRUE(m_db.OpenFile(Path(), false));
    EXPECT_TRUE(m_db.HasColumn(L"Sessions", L"PrescriptionID"));
}

TEST_F(AdoTest, AddingAColumnThatExistsIsRaised)
{
    const AdoFailure failure =
        CatchAdoException([&] { m_db.AddColumn(L"Sessions", CADOColumnDef{L"SessionID", 3, 0, L"0", 0}); });
    EXPECT_TRUE(failure.raised);
    EXPECT_TRUE(Contains(failure.description, L"duplicate column name")) << failure.description.ToUtf8();
    EXPECT_TRUE(Contains(m_db.GetLastErrorText(), L"\tDescription = duplicate column name"));
}

}

TEST_F(AdoTest, ATableLayoutReadBeforeFollowsChangesOfTheSchema)
{
    RunSql(m_path, "CREATE TABLE [Layout] ([Name] TEXT);");
    // LoadTableInfo is called on the connection behind m_db, and each call reflects the schema at
    // that moment.
    auto& connection = *m_db.GetConnection();
    ASSERT_TRUE(ado::LoadTableInfo(connection, L"Layout").has_value());
    EXPECT_FALSE(ado::LoadTableInfo(connection, L"Layout")->FindColumn(L"Extra"));

    RunSql(m_path, "ALTER TABLE [Layout] ADD COLUMN [Extra] TEXT;");
    // Extra, added by another connection, appears at index 1 after Name.
    EXPECT_EQ(ado::LoadTableInfo(connection, L"Layout")->FindColumn(L"Extra"), std::optional<std::size_t>(1))
        << "another connection's change";
    // A change made through m_db itself is seen too, even under a lower-case table name.
    m_db.Execute(L"ALTER TABLE [Layout] ADD COLUMN [Own] TEXT");
    EXPECT_EQ(ado::LoadTableInfo(connection, L"layout")->FindColumn(L"Own"), std::optional<std::size_t>(2));
    m_db.Execute(L"DROP TABLE [Layout]");
    // After the drop the lookup yields no value rather than a stale layout.
    EXPECT_FALSE(ado::LoadTableInfo(connection, L"Layout").has_value());
}
