// The sample-data generator, run as a user runs it.
#include "support/Process.h"
#include "support/Sqlite.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The tools are built beside the tests: build/tools and build/tests.
std::string GeneratorPath()
{
    // Starting from the running test binary, for example build/tests/x, two parent_path steps
    // reach build, so the generator is looked for at build/tools/tarnby_sample.
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "tarnby_sample").string();
}

// No environment, input or working folder is set, so the child inherits the test's own.
ProcessResult Generate(const std::vector<std::string>& args)
{
    ProcessOptions options;
    options.args = {GeneratorPath()};
    options.args.insert(options.args.end(), args.begin(), args.end());
    return RunProcess(options);
}

void GenerateOrFail(const fs::path& out, std::vector<std::string> args)
{
    // A binary that was never built is reported by its path, instead of showing up as exit code
    // 127 from the child.
    ASSERT_TRUE(fs::exists(GeneratorPath())) << GeneratorPath() << " is not built";
    // --out and its folder always come before the caller's options.
    args.insert(args.begin(), {"--out", out.string()});
    const auto result = Generate(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
}

// Every row of a query, columns joined by '|', NULL as "<null>".
std::vector<std::string> Rows(const fs::path& database, const std::string& sql)
{
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    // When the file cannot be opened read-only, a non-fatal failure is recorded and an empty list
    // is returned.
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << database;
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    // If preparing fails, statement stays null. The loop is then skipped and an empty list is
    // returned.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            if (i)
                row += '|';
            // A row (1, NULL, 'x') becomes "1|<null>|x".
            row += text ? text : "<null>";
        }
        rows.push_back(row);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// std::stol throws on the markers QueryText returns for errors, NULL or no row, so a broken query
// surfaces as an exception rather than as a number.
long Count(const fs::path& database, const std::string& sql) { return std::stol(QueryText(database, sql)); }

bool Writable(const fs::path& path)
{
    // Only the owner's write bit is looked at.
    return (fs::status(path).permissions() & fs::perms::owner_write) != fs::perms::none;
}

// Names, kinds, sizes, modes and contents of everything below a folder.
std::vector<std::string> Tree(const fs::path& root)
{
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::ostringstream line;
        // The mode is printed as a number so that a permission change alters the line. The size
        // and hash stand in for the contents when two trees are compared.
        line << fs::relative(entry.path(), root).string() << ' ' << static_cast<int>(entry.status().permissions());
        if (entry.is_regular_file()) {
            std::ifstream file(entry.path(), std::ios::binary);
            const std::string content{std::istreambuf_iterator<char>(file), {}};
            line << ' ' << content.size() << ' ' << std::hash<std::string>{}(content);
        }
        entries.push_back(line.str());
    }
    // Sorting removes any dependence on directory iteration order, so equal trees give equal
    // lists.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Fixed paths of the generator's output below out, which the tests rely on.
struct Sample {
    fs::path out;
    fs::path app() const { return out / "appdata/Quillmere/Lumivex/csdb.qmr"; }
    fs::path appClients() const { return out / "appdata/Quillmere/Lumivex/Clients"; }
    fs::path package() const { return out / "package/Clients.dat"; }
    fs::path packageFolder() const { return out / "package"; }
    fs::path templateDb() const { return out / "app/Main.emp"; }
};

const char* const kAllClients = "SELECT * FROM Clients ORDER BY ClientID";
const char* const kAllSessions = "SELECT * FROM Sessions ORDER BY ClientID, SessionID";

TEST(SampleOptions, RefusesWhatCannotBeGeneratedAndSaysWhy)
{
    TempDir dir;
    const std::string out = (dir / "s").string();
    // Each refused case must exit with 2, print its own message and print the usage text. In the
    // clash case, 50% of 10 package clients means 5 clients must share IDs, but only 4 application
    // clients exist.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{}, "--out is required"},
        {{"--out", out, "--clash", "101"}, "at most 100"},
        {{"--out", out, "--files", "2", "--subfolder-files", "3"}, "more than --files"},
        {{"--out", out, "--app-clients", "4", "--package-clients", "10", "--clash", "50"}, "5 clashing clients"},
        {{"--out", out, "--sessions", "many"}, "'many' is not a count"},
        {{"--out", out, "--file-size", "-5"}, "is not a count"},
        {{"--out", out, "--colour"}, "unknown option"},
        {{"--out", out, "extra"}, "unexpected argument: extra"},
    };
    for (const auto& c : cases) {
        const auto result = Generate(c.args);
        EXPECT_EQ(result.exitCode, 2) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("usage:"), std::string::npos);
    }
    // None of the refused runs may have created the output folder.
    EXPECT_FALSE(fs::exists(out));

    // --help counts as success and prints to standard output.
    const auto help = Generate({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--older"), std::string::npos);
}

TEST(SampleOptions, LeavesAFolderWithContentAlone)
{
    TempDir dir;
    std::ofstream(dir / "precious.txt") << "keep";
    // A non-empty target gets exit code 1, unlike the code 2 used for bad options.
    const auto result = Generate({"--out", dir.Path().string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("not empty"), std::string::npos) << result.err;
    // The folder must still hold only the one file created above.
    EXPECT_EQ(Tree(dir.Path()).size(), 1u);
}

class SampleContent : public ::testing::Test {
protected:
    // Generates one sample for the whole suite, which every test in it only reads.
    // TearDownTestSuite deletes it. With --clash 25 and 20 package clients, 25% of 20 gives the 5
    // clashing IDs checked below.
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<TempDir>();
        s_sample = {*s_dir / "sample"};
        GenerateOrFail(s_sample.out, {"--app-clients", "30", "--sessions", "4", "--package-clients", "20", "--files",
                                      "5", "--subfolder-files", "2", "--file-size", "3000", "--app-files", "1",
                                      "--clash", "25", "--seed", "7"});
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    inline static std::unique_ptr<TempDir> s_dir;
    inline static Sample s_sample;
};

TEST_F(SampleContent, HoldsTheAskedNumbersOfClientsSessionsAndFiles)
{
    const Sample& s = s_sample;
    EXPECT_EQ(Count(s.app(), "SELECT COUNT(*) FROM Clients"), 30);
    EXPECT_EQ(Count(s.package(), "SELECT COUNT(*) FROM Clients"), 20);
    for (const auto& db : {s.app(), s.package()}) {
        // Counts clients with exactly four distinct session IDs and compares that with all
        // clients. A client with three, five or no sessions makes the two counts differ.
        EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM (SELECT ClientID FROM Sessions GROUP BY ClientID"
                            " HAVING COUNT(DISTINCT SessionID) = 4)"),
                  Count(db, "SELECT COUNT(*) FROM Clients"))
            << db << ": every client has four sessions with different IDs";
        EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM Sessions WHERE ClientID NOT IN (SELECT ClientID FROM Clients)"), 0);
        // IS NOT is used rather than <> so that a NULL LastSessionID, or a client without sessions
        // (where MAX gives NULL), also counts as a mismatch.
        EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM Clients c WHERE LastSessionID IS NOT"
                            " (SELECT MAX(SessionID) FROM Sessions s WHERE s.ClientID = c.ClientID)"),
                  0);
    }
    // The template database must have both tables but no rows in them.
    EXPECT_EQ(Count(s.templateDb(), "SELECT (SELECT COUNT(*) FROM Clients) + (SELECT COUNT(*) FROM Sessions)"), 0);

    for (const auto& id : Rows(s.package(), "SELECT ClientID FROM Clients")) {
        const fs::path folder = s.packageFolder() / id;
        // --files 5 with --subfolder-files 2 leaves 5 − 2 = 3 recordings at the top. Together with
        // the subfolder, that makes 4 entries.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 4) << "three files and the subfolder in " << id;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder / "Écrans"), {}), 2) << id;
        for (const auto& file : fs::recursive_directory_iterator(folder)) {
            if (file.is_regular_file()) {
                // Every file, including those in the subfolder, must be exactly --file-size bytes.
                EXPECT_EQ(file.file_size(), 3000u) << file.path();
            }
        }
    }
    // --app-files 1 puts exactly one file in each application client's folder.
    for (const auto& id : Rows(s.app(), "SELECT ClientID FROM Clients"))
        EXPECT_EQ(std::distance(fs::directory_iterator(s.appClients() / id), {}), 1) << id;
}

TEST_F(SampleContent, ClashesWithTheAskedShareOfApplicationIdsAndNoOthers)
{
    const Sample& s = s_sample;
    const auto appRows = Rows(s.app(), "SELECT ClientID FROM Clients");
    const std::set<std::string> appIds(appRows.begin(), appRows.end());
    const long appMax = Count(s.app(), "SELECT MAX(ClientID) FROM Clients");
    int clashing = 0;
    for (const auto& id : Rows(s.package(), "SELECT ClientID FROM Clients")) {
        if (appIds.contains(id))
            ++clashing;
        else
            EXPECT_GT(std::stol(id), appMax + 20) << "an imported client's new ID could meet package ID " << id;
    }
    // 25% of 20 package clients.
    EXPECT_EQ(clashing, 5);
    // The Clients AUTOINCREMENT counter must equal the largest sample ID.
    EXPECT_EQ(Count(s.app(), "SELECT seq FROM sqlite_sequence WHERE name = 'Clients'"), appMax)
        << "new rows must get IDs after the sample's";
}

TEST_F(SampleContent, SessionsNameFilesOfTheirClientsFolder)
{
    const Sample& s = s_sample;
    const struct {
        fs::path database, folders;
    } sides[] = {{s.app(), s.appClients()}, {s.package(), s.packageFolder()}};
    for (const auto& side : sides) {
        // Lists every file a session names: its recording, and its first screen capture when one
        // is set. Each entry is a path relative to that side's client folders.
        const auto names = Rows(side.database, "SELECT ClientID || '/' || FileName FROM Sessions UNION ALL"
                                               " SELECT ClientID || '/' || Screen1FileName FROM Sessions"
                                               " WHERE Screen1FileName IS NOT NULL");
        // Checks that rows exist at all, so the loop cannot pass with nothing to check.
        ASSERT_GT(names.size(), 0u);
        for (const auto& name : names)
            EXPECT_TRUE(fs::is_regular_file(side.folders / name)) << side.folders / name;
    }
}

TEST_F(SampleContent, PackageIsReadOnlyAsOnACdAndTheApplicationSideIsNot)
{
    const Sample& s = s_sample;
    // The package database and every file below the package folder must lack owner write
    // permission.
    EXPECT_FALSE(Writable(s.package()));
    for (const auto& entry : fs::recursive_directory_iterator(s.packageFolder())) {
        if (entry.is_regular_file()) {
            EXPECT_FALSE(Writable(entry.path())) << entry.path();
        }
    }
    // The application database, the template and the application's client files must stay
    // writable.
    EXPECT_TRUE(Writable(s.app()));
    EXPECT_TRUE(Writable(s.templateDb()));
    for (const auto& entry : fs::recursive_directory_iterator(s.appClients()))
        EXPECT_TRUE(Writable(entry.path())) << entry.path();
}

TEST_F(SampleContent, ValuesAreThoseOfRealRecords)
{
    const Sample& s = s_sample;
    // The accent check compares the byte length of the UTF-8 text with its character length; the
    // two differ only for non-ASCII text. In the apostrophe check, '' inside the literal is one
    // quote.
    struct Check {
        std::string condition;
        const char* what;
    } checks[] = {
        {"SELECT COUNT(*) FROM Clients WHERE LastName LIKE '%''%' OR FirstName LIKE '%''%'", "apostrophes"},
        {"SELECT COUNT(*) FROM Clients WHERE length(CAST(LastName AS BLOB)) > length(LastName)", "accents"},
        {"SELECT COUNT(*) FROM Clients WHERE WorkPhone IS NULL", "NULL text"},
        {"SELECT COUNT(*) FROM Clients WHERE BirthDate IS NOT NULL", "dates"},
        {"SELECT COUNT(*) FROM Sessions WHERE length(Notes) > 1000 AND Notes LIKE '%' || char(13, 10) || '%'",
         "long notes with line ends"},
        {"SELECT COUNT(*) FROM Sessions WHERE Notes IS NULL", "NULL memos"},
        {"SELECT COUNT(*) FROM Sessions WHERE TemporaryMarkerVChannel <> 0", "markers"},
    };
    // Each check must find at least one matching row in both databases.
    for (const auto& db : {s.app(), s.package()})
        for (const auto& check : checks)
            EXPECT_GT(Count(db, check.condition), 0) << db << ": " << check.what;
    for (const auto& db : {s.app(), s.package()}) {
        // Session times must have the form YYYY-MM-DD HH:MM:00, with seconds always zero.
        EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM Sessions WHERE DateTime NOT GLOB"
                            " '[12][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:00'"),
                  0)
            << db << ": dates as the application stores them";
        // Empty strings in any of these text columns, in either table, add to the sum, which must
        // stay 0.
        EXPECT_EQ(Count(db, "SELECT (SELECT COUNT(*) FROM Sessions WHERE Notes = '')"
                            " + (SELECT COUNT(*) FROM Clients WHERE Notes = '' OR MedicalHistory = ''"
                            " OR CourseSinceOnset = '')"),
                  0)
            << db << ": the application keeps NULL, never empty text";
    }
}

// Four runs: the same seed twice, a different seed, and the same seed with larger files. Equal
// seeds must give equal rows and trees, seed 43 must differ, and a different file size must leave
// the rows unchanged.
TEST(SampleDeterminism, TheSeedAloneDecidesRowsAndFiles)
{
    TempDir dir;
    const std::vector<std::string> base = {"--app-clients", "12", "--sessions", "3", "--package-clients", "9",
                                           "--files", "3", "--file-size", "700", "--clash", "30"};
    // Each run writes to its own subfolder, since the generator refuses a folder that is not
    // empty.
    const auto generate = [&](const std::string& name, std::vector<std::string> extra) {
        std::vector<std::string> args = base;
        args.insert(args.end(), extra.begin(), extra.end());
        GenerateOrFail(dir / name, args);
        return Sample{dir / name};
    };
    const Sample first = generate("first", {"--seed", "42"});
    const Sample again = generate("again", {"--seed", "42"});
    const Sample other = generate("other", {"--seed", "43"});
    const Sample bigger = generate("bigger", {"--seed", "42", "--file-size", "900"});

    for (const char* sql : {kAllClients, kAllSessions}) {
        EXPECT_EQ(Rows(first.app(), sql), Rows(again.app(), sql)) << sql;
        EXPECT_EQ(Rows(first.package(), sql), Rows(again.package(), sql)) << sql;
        EXPECT_NE(Rows(first.package(), sql), Rows(other.package(), sql)) << sql;
        // Only the rows of the larger-file run are compared, because its files differ in size.
        EXPECT_EQ(Rows(first.package(), sql), Rows(bigger.package(), sql)) << "file size changed rows: " << sql;
    }
    EXPECT_EQ(Tree(first.packageFolder()), Tree(again.packageFolder()));
    EXPECT_EQ(Tree(first.appClients()), Tree(again.appClients()));
    EXPECT_NE(Tree(first.packageFolder()), Tree(other.packageFolder()));
}

// With --older, the four newer Sessions columns are missing from the package but present in the
// application and template databases.
TEST(SampleOlderLayout, PackageLacksTheNewerSessionColumnsAndStaysWritable)
{
    TempDir dir;
    const Sample s{dir / "older"};
    GenerateOrFail(s.out, {"--older", "--app-clients", "5", "--package-clients", "4", "--sessions", "3"});
    const std::string newer = "SELECT COUNT(*) FROM pragma_table_info('Sessions') WHERE name IN"
                              " ('FavouriteBased', 'FavouriteFileName', 'PrescriptionID', 'IsReported')";
    EXPECT_EQ(Count(s.package(), newer), 0);
    EXPECT_EQ(Count(s.app(), newer), 4);
    EXPECT_EQ(Count(s.templateDb(), newer), 4);
    // 4 package clients with 3 sessions each give 12 rows.
    EXPECT_EQ(Count(s.package(), "SELECT COUNT(*) FROM Sessions"), 12);
    // The older package is not made read-only.
    EXPECT_TRUE(Writable(s.package())) << "the import adds the columns to the package in place";
}

}
