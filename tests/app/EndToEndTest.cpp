/*
 * Runs the built program as a separate process against temporary folders and checks how it
 * restores the application database. The cases cover a database that is present and opens, one
 * that is missing with a backup or with only the template, one that is damaged, and one with
 * nothing to restore from. They also check how the run treats the package and the working copy
 * made from it. Each test lays out files with SQLite and points the data-folder variable below the
 * temporary root. It then reads the import log, the exit code and marker tables to tell which file
 * became the database.
 */
#include "AclHelpers.h"
#include "FileHelpers.h"
#include "records/DatabaseLayout.h"
#include "support/Process.h"
#include "support/Sqlite.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace fs = std::filesystem;

namespace {

// The single log line written when a backup is chosen; the damaged-with-backup case expects this
// same text followed by the copy error.
constexpr const char* kRestoreLine =
    "Main Database file was lost or damaged. Restoring from the last saved backup file.\n";

// The program as the main application starts it: one argument, the source
// folder and the application folder joined by '*', with the machine's data
// folder below a temporary folder.
class EndToEnd : public ::testing::Test {
protected:
    // Setting a plain list on the common folder tells whether the file system supports access
    // lists at all, and ENOTSUP skips the test. The package Clients.dat is a valid database with a
    // marker table, so its bytes can be compared after a run.
    void SetUp() override
    {
        for (const fs::path& folder : {m_common, m_source, m_app})
            fs::create_directories(folder);
        if (SetAcl(m_common, ACL_TYPE_ACCESS, "u::rwx,g::r-x,o::r-x") == ENOTSUP)
            GTEST_SKIP() << "the temporary folder's file system has no access lists";
        MakeDatabase(m_source / "Clients.dat", "package_marker");
    }

    // With no arguments it builds the single source*app argument. The executable path is always
    // put first, and the data-folder variable always points at m_common.
    ProcessResult Run(std::vector<std::string> arguments = {})
    {
        if (arguments.empty())
            arguments.push_back(m_source.string() + "*" + m_app.string());
        arguments.insert(arguments.begin(), TARNBY_EXE);
        return RunProcess({arguments, {{"TARNBY_COMMON_APPDATA", m_common.string()}}, "", m_root.Path().string()});
    }

    // Creates an empty database in the current layout and adds a table named by marker, so
    // HasTable can later tell which candidate file became the database. ASSERT_TRUE in a void
    // helper returns only from this helper, so the caller continues after a failure.
    static void MakeDatabase(const fs::path& path, const std::string& marker)
    {
        fs::create_directories(path.parent_path());
        std::string error;
        ASSERT_TRUE(CreateEmptyDatabase(path.string(), DatabaseLayout::Current, error)) << error;
        RunSql(path.string(), "CREATE TABLE " + marker + " (x INTEGER)");
    }

    // An application database that opens but cannot take clients, so that
    // no import pass can finish and the working copy stays.
    void MakeDatabaseWithoutClientsTable()
    {
        fs::create_directories(m_data);
        RunSql(Database().string(), "CREATE TABLE present_marker (x INTEGER)");
    }

    static bool HasTable(const fs::path& database, const std::string& table)
    {
        // The table name is pasted into the query text, so only plain marker names like these
        // work. count(*) yields the text 1 when exactly one object has that name.
        return QueryText(database.string(), "SELECT count(*) FROM sqlite_master WHERE name = '" + table + "'") == "1";
    }

    // The file names below the data folder that the tests expect the program to use: the database,
    // the working copy of the package, and the import log.
    fs::path Database() const { return m_data / "csdb.qmr"; }
    fs::path WorkingCopy() const { return m_data / "Clients.imp"; }
    std::string Log() const { return ReadBytes(m_data / "import.log"); }

    TempDir m_root;
    fs::path m_common = m_root / "common";
    fs::path m_data = m_common / "Quillmere" / "Lumivex";
    fs::path m_source = m_root / "cd";
    fs::path m_app = m_root / "app";
};

TEST_F(EndToEnd, DatabasePresentAndOpeningIsNotRestored)
{
    MakeDatabase(Database(), "present_marker");
    MakeDatabase(m_data / "Clients" / "BackupMain.qmr", "backup_marker");

    const ProcessResult result = Run();

    // An empty log and exit code 0 mean no restore took place. present_marker shows the original
    // file stayed, although a backup was available.
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(HasTable(Database(), "present_marker"));
}

TEST_F(EndToEnd, MissingDatabaseIsRestoredFromTheBackupWithOneLine)
{
    MakeDatabase(m_data / "Clients" / "BackupMain.qmr", "backup_marker");
    MakeDatabase(m_app / "Main.emp", "template_marker");

    const ProcessResult result = Run();

    EXPECT_EQ(Log(), kRestoreLine);
    // A restore from the backup exits with 1 even though the copy succeeded, whereas the
    // template-only restore below exits with 0 and logs nothing.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(HasTable(Database(), "backup_marker"));
}

TEST_F(EndToEnd, MissingDatabaseWithoutBackupIsRestoredFromTheTemplateSilently)
{
    MakeDatabase(m_app / "Main.emp", "template_marker");

    const ProcessResult result = Run();

    EXPECT_EQ(Log(), "");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(HasTable(Database(), "template_marker"));
    // The template path also creates the Clients folder, which is where the backup BackupMain.qmr
    // is placed in the other cases.
    EXPECT_TRUE(fs::is_directory(m_data / "Clients"));
}

struct DamagedCase {
    const char* name;
    bool bBackup;
    const char* expectedLog;
};

void PrintTo(const DamagedCase& c, std::ostream* os)
{
    *os << c.name;
}

class DamagedDatabase : public EndToEnd, public ::testing::WithParamInterface<DamagedCase> {};

// A file that exists but is not a database must stay byte for byte, whether or not a backup
// exists. The run must also stop before making a working copy or touching the package. With a
// backup, the restore line is logged before the copy error.
TEST_P(DamagedDatabase, IsNeverReplacedAndThePackageIsNotTouched)
{
    fs::create_directories(m_data);
    WriteBytes(Database(), "not a database\n");
    if (GetParam().bBackup)
        MakeDatabase(m_data / "Clients" / "BackupMain.qmr", "backup_marker");
    MakeDatabase(m_app / "Main.emp", "template_marker");
    // The package bytes are read before the run so that any change to the source folder is caught.
    const std::string package = ReadBytes(m_source / "Clients.dat");

    const ProcessResult result = Run();

    EXPECT_EQ(Log(), GetParam().expectedLog);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(ReadBytes(Database()), "not a database\n");
    EXPECT_FALSE(fs::exists(WorkingCopy()));
    EXPECT_EQ(ReadBytes(m_source / "Clients.dat"), package);
}

INSTANTIATE_TEST_SUITE_P(Restores, DamagedDatabase, ::testing::Values(
    DamagedCase{"WithBackup", true,
                "Main Database file was lost or damaged. Restoring from the last saved backup file.\n"
                "Internal error number 80. Cannot copy file.\n"},
    DamagedCase{"WithoutBackup", false, "Internal error number 80. Cannot copy file.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndToEnd, NothingToRestoreFromIsFileNotFound)
{
    // With no database, backup or template, the run fails and leaves neither a database nor a
    // working copy.
    const ProcessResult result = Run();

    EXPECT_EQ(Log(), "Internal error number 2. Cannot copy file.\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(fs::exists(Database()));
    EXPECT_FALSE(fs::exists(WorkingCopy()));
}

TEST_F(EndToEnd, MissingPackageEndsTheRunWithItsLine)
{
    MakeDatabase(Database(), "present_marker");
    fs::remove(m_source / "Clients.dat");

    const ProcessResult result = Run();

    const std::string log = Log();
    // Only the log's tail is compared, since earlier lines may vary. ASSERT_GE stops substr from
    // throwing on a shorter log.
    const std::string last = "Cannot copy file Clients.dat from CD.\n";
    ASSERT_GE(log.size(), last.size());
    EXPECT_EQ(log.substr(log.size() - last.size()), last);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(fs::exists(WorkingCopy()));
}

TEST_F(EndToEnd, ReadOnlyPackageReplacesAnEarlierWorkingCopyWritable)
{
    // The database has no clients table, so the import cannot finish and the working copy stays on
    // disk for inspection. The stale working copy and the read-only package then check that the
    // copy replaces the old file and comes out writable.
    MakeDatabaseWithoutClientsTable();
    WriteBytes(WorkingCopy(), "left by a failed run");
    fs::permissions(m_source / "Clients.dat", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    Run();

    ASSERT_TRUE(fs::exists(WorkingCopy()));
    EXPECT_EQ(ReadBytes(WorkingCopy()), ReadBytes(m_source / "Clients.dat"));
    // The owner write bit must be set on the copy although its source has none.
    EXPECT_NE(fs::status(WorkingCopy()).permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(EndToEnd, ArgumentsAreJoinedWithSingleBlanks)
{
    MakeDatabase(m_root / "my app" / "Main.emp", "template_marker");

    // The application path contains a blank and is split over two arguments. The program must join
    // them with one blank to find "my app/Main.emp".
    const ProcessResult result = Run({m_source.string() + "*" + (m_root / "my").string(), "app"});

    EXPECT_EQ(result.exitCode, 0) << Log();
    EXPECT_TRUE(HasTable(Database(), "template_marker"));
}

TEST_F(EndToEnd, UnresolvedDataFolderIsReportedOnStandardErrorAndNothingRuns)
{
    // With the common folder gone, the data folder cannot be resolved. The program must name the
    // variable on standard error and create nothing, so m_common stays absent.
    fs::remove_all(m_common);

    const ProcessResult result = Run();

    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find("TARNBY_COMMON_APPDATA"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(m_common));
}

}
