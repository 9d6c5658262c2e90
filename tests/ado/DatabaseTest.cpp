/*
 * Exercises CADODatabase against SQLite files that the AdoTest fixture prepares: building
 * connection strings, opening files that are missing, damaged or read-only or that sit on awkward
 * paths, listing tables, reopening, recording errors, running single statements, transactions and
 * waiting on a lock held elsewhere. Tests that use m_db call Execute and BeginTrans without
 * opening it, so they rely on the fixture leaving it open on m_path. Standalone tests build their
 * own CADODatabase. Failures are read through CatchAdoException, which reports whether something
 * was raised along with its code and description. They are also read through the database's own
 * GetLastError, GetLastErrorText and GetErrorDescription.
 */
#include "AdoTestSupport.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

namespace fs = std::filesystem;

namespace {

// One row of the connection-string table: the path and default-services flag passed in, and the
// exact wide string BuildConnectionString must return.
struct ConnectionStringCase {
    const wchar_t* path;
    bool defaultServices;
    const wchar_t* expected;
};

TEST(BuildConnectionStringTest, QuotesThePathAndAddsServicesOnlyWhenDefaultServicesAreOff)
{
    // The third case shows the path is placed between double quotes as given, so blanks and
    // semicolons inside it stay part of Data Source instead of splitting the string; the services
    // clause is appended only when defaultServices is false.
    const ConnectionStringCase cases[] = {
        {L"/data/csdb.qmr", false, L"Provider='Microsoft.Jet.OLEDB.4.0'; Data Source=\"/data/csdb.qmr\";OLE DB Services = -2;"},
        {L"/data/csdb.qmr", true, L"Provider='Microsoft.Jet.OLEDB.4.0'; Data Source=\"/data/csdb.qmr\";"},
        {L"/a b;c/x.qmr", false, L"Provider='Microsoft.Jet.OLEDB.4.0'; Data Source=\"/a b;c/x.qmr\";OLE DB Services = -2;"},
    };
    // The path is streamed on failure so a mismatch names the case that produced it.
    for (const auto& c : cases)
        EXPECT_EQ(BuildConnectionString(c.path, c.defaultServices), CString(c.expected)) << c.path;
}

TEST_F(AdoTest, OpensAFileWhosePathHoldsBlanksAndSemicolons)
{
    // A folder name with a blank and a semicolon checks that OpenFile quotes the path the same way
    // BuildConnectionString does.
    const fs::path folder = m_dir / "with blank; and semicolon";
    fs::create_directory(folder);
    const std::string path = (folder / "Clients.dat").string();
    // RunSql writes the table straight into a new file before any CADODatabase sees it.
    RunSql(path, kClientsTableSql);
    CADODatabase db;
    ASSERT_TRUE(db.OpenFile(CString::FromUtf8(path), false));
    EXPECT_EQ(db.GetTableNames(), std::vector<CString>{L"Clients"});
}

TEST_F(AdoTest, OpenFileOfAMissingFileFailsWithoutRecordingOrCreatingAnything)
{
    CADODatabase db;
    const std::string missing = (m_dir / "missing.qmr").string();
    // Opening must not create the file; the last check below shows no empty database appears at
    // that path.
    EXPECT_FALSE(db.OpenFile(CString::FromUtf8(missing), false));
    EXPECT_FALSE(db.IsOpen());
    // No error text, code or connection string is kept, so a missing file is a plain false rather
    // than a recorded failure.
    EXPECT_TRUE(db.GetLastErrorText().IsEmpty());
    EXPECT_EQ(db.GetLastError(), 0u);
    EXPECT_TRUE(db.GetConnectionString().IsEmpty());
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(AdoTest, AFileThatIsNoDatabaseFailsAtOpenNamingThePath)
{
    // Two non-databases, an empty file and 4096 bytes of 'x', written in turn to the same path
    // with truncation each time.
    const std::string contents[] = {"", std::string(4096, 'x')};
    for (const std::string& content : contents) {
        const std::string path = (m_dir / "damaged.qmr").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        CADODatabase db;
        EXPECT_FALSE(db.OpenFile(CString::FromUtf8(path), false));
        EXPECT_FALSE(db.IsOpen());
        // Only the start of the diagnostic text is compared; the header repeats the connection
        // string with services off, and the rest is checked through GetErrorDescription below.
        const CString expectedStart = L"Connection String = " + BuildConnectionString(CString::FromUtf8(path), false) +
                                      L"\nCADODataBase Error\n\tCode = 80004005\n\tCode meaning = Unspecified error\n";
        EXPECT_EQ(db.GetLastErrorText().Left(expectedStart.GetLength()), expectedStart) << content.size();
        EXPECT_EQ(db.GetLastError(), 0x80004005u);
        EXPECT_TRUE(Contains(db.GetErrorDescription(), CString::FromUtf8(path).Str())) << content.size();
        EXPECT_TRUE(Contains(db.GetErrorDescription(), L"not a database")) << content.size();
        // The size must match what was written, so a failed open neither truncates nor initialises
        // the file.
        EXPECT_EQ(fs::file_size(path), content.size()) << "the file must stay as it was";
    }
}

TEST_F(AdoTest, AReadOnlyFileIsMadeWritableAndOpensForWriting)
{
    m_db.Close();
    // With write removed for owner, group and others, OpenFile is expected to add owner write back
    // and open for writing rather than fail.
    fs::permissions(m_path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    CADODatabase db;
    ASSERT_TRUE(db.OpenFile(Path(), false));
    EXPECT_NE(fs::status(m_path).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_TRUE(db.Execute(L"INSERT INTO Clients (FirstName) VALUES ('written')"));
    db.Close();
    // Owner write is still granted after Close, so the rights are not put back as they were.
    EXPECT_NE(fs::status(m_path).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(Query("SELECT FirstName FROM Clients"), "written");
}

TEST_F(AdoTest, ListsOnlyTheUserTables)
{
    // A view is added so the listing must skip it; only the tables Clients and Sessions remain, in
    // that order.
    RunSql(m_path, "CREATE VIEW [ClientNames] AS SELECT FirstName FROM Clients;");
    ASSERT_TRUE(m_db.OpenFile(Path(), false));
    EXPECT_EQ(m_db.GetTableNames(), (std::vector<CString>{L"Clients", L"Sessions"}));

    const std::string emptyPath = (m_dir / "empty.qmr").string();
    // Creating and dropping a table leaves a valid database file with no tables, which must list
    // as an empty vector rather than fail.
    RunSql(emptyPath, "CREATE TABLE t (x); DROP TABLE t;");
    CADODatabase empty;
    ASSERT_TRUE(empty.OpenFile(CString::FromUtf8(emptyPath), false));
    EXPECT_TRUE(empty.GetTableNames().empty());
}

TEST_F(AdoTest, ReopeningClosesTheOldConnectionAndForgetsTheColumnCache)
{
    // Opened on m_db before the reopen so its state across OpenFile can be checked.
    CountingRecordset clients(&m_db, L"[Clients]");
    ASSERT_TRUE(clients.Open());
    // This call fills the column cache for Sessions while Extra does not exist yet.
    EXPECT_FALSE(m_db.HasColumn(L"Sessions", L"Extra"));
    // The column is added through a separate connection, so only a fresh read of the schema can
    // see it.
    RunSql(m_path, "ALTER TABLE Sessions ADD COLUMN Extra INTEGER;");

    // Reopening the same path on an open database closes the old connection and empties the column
    // cache, which is why HasColumn then finds Extra.
    ASSERT_TRUE(m_db.OpenFile(Path(), false));
    EXPECT_FALSE(clients.IsOpen()) << "the recordset's connection was closed by the reopen";
    EXPECT_TRUE(m_db.HasColumn(L"Sessions", L"Extra"));
    EXPECT_TRUE(clients.Open()) << "a recordset follows its database to the new connection";
    // Close on the database also leaves the recordset closed.
    m_db.Close();
    EXPECT_FALSE(m_db.IsOpen());
    EXPECT_FALSE(clients.IsOpen());
}

TEST_F(AdoTest, ARejectedStatementIsRecordedWithTheExactDiagnosticText)
{
    // Nope is unknown to SQLite, so the statement is rejected and the failure is raised as an
    // exception rather than returned.
    const AdoFailure failure = CatchAdoException([&] { m_db.Execute(L"ALTER TABLE [Nope] ADD COLUMN [X] INTEGER"); });
    ASSERT_TRUE(failure.raised);
    EXPECT_EQ(failure.code, static_cast<long>(DB_E_NOTABLE));
    EXPECT_EQ(failure.description, CString(L"no such table: Nope"));
    EXPECT_EQ(m_db.GetErrorDescription(), CString(L"no such table: Nope"));
    EXPECT_EQ(m_db.GetLastError(), 0x80040E37u);
    // The full record holds the connection string, the code in lower-case hex with its code
    // meaning as given, SQLite as the source and SQLite's own message as the description.
    EXPECT_EQ(m_db.GetLastErrorText(),
              L"Connection String = " + BuildConnectionString(Path(), false) +
                  L"\nCADODataBase Error\n\tCode = 80040e37\n\tCode meaning = IDispatch error #3127\n"
                  L"\tSource = SQLite\n\tDescription = no such table: Nope\n");
}

TEST_F(AdoTest, ExecuteRunsExactlyOneStatement)
{
    // Two statements joined by a semicolon: the whole call is rejected, and the count of zero
    // shows even the INSERT never ran, so Clients was neither filled nor dropped.
    const AdoFailure failure = CatchAdoException(
        [&] { m_db.Execute(L"INSERT INTO Clients (FirstName) VALUES ('a'); DROP TABLE Clients"); });
    EXPECT_EQ(failure.code, static_cast<long>(DB_E_ERRORSINCOMMAND));
    EXPECT_EQ(Query("SELECT count(*) FROM Clients"), "0");
}

// A default-constructed CADODatabase has no connection, and a call that needs one raises E_POINTER
// without reaching SQLite.
TEST(CADODatabaseTest, UseWithoutConnectionFailsWithInvalidPointerAndNoErrorRecord)
{
    CADODatabase db;
    const AdoFailure failure = CatchAdoException([&] { db.Execute(L"SELECT 1"); });
    EXPECT_EQ(failure.code, static_cast<long>(E_POINTER));
    // E_POINTER carries no description; the error text has an empty connection string and (none)
    // for source and description.
    EXPECT_TRUE(failure.description.IsEmpty());
    EXPECT_TRUE(db.GetErrorDescription().IsEmpty());
    EXPECT_EQ(db.GetLastErrorText(), CString(L"Connection String = \nCADODataBase Error\n\tCode = 80004003\n"
                                             L"\tCode meaning = Invalid pointer\n\tSource = (none)\n"
                                             L"\tDescription = (none)\n"));
    // BeginTrans raises as well, and the raise leaves the database closed.
    EXPECT_TRUE(CatchAdoException([&] { db.BeginTrans(); }).raised);
    EXPECT_FALSE(db.IsOpen());
}

TEST_F(AdoTest, TransactionsCommitOrUndoEverything)
{
    // First round: a rolled-back insert leaves no row behind.
    m_db.BeginTrans();
    m_db.Execute(L"INSERT INTO Clients (FirstName) VALUES ('undone')");
    m_db.RollbackTrans();
    EXPECT_EQ(Query("SELECT count(*) FROM Clients"), "0");

    m_db.BeginTrans();
    m_db.Execute(L"INSERT INTO Clients (FirstName) VALUES ('kept')");
    // A nested BeginTrans is raised with its own code while the outer transaction stays open, so
    // the insert is still committed by the next line.
    EXPECT_EQ(CatchAdoException([&] { m_db.BeginTrans(); }).code, static_cast<long>(MakeHResult(0x8004D013)));
    m_db.CommitTrans();
    EXPECT_EQ(Query("SELECT FirstName FROM Clients"), "kept");
    // With no transaction left open, CommitTrans is raised with a different code.
    EXPECT_EQ(CatchAdoException([&] { m_db.CommitTrans(); }).code, static_cast<long>(MakeHResult(0x8004D00E)));
}

TEST_F(AdoTest, ADatabaseLockedByAnotherConnectionIsWaitedFor)
{
    // Set once the other connection holds its exclusive lock, so the Execute below starts only
    // while the file is locked.
    std::promise<void> locked;
    std::thread holder([&] {
        sqlite3* other = nullptr;
        sqlite3_open_v2(m_path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        locked.set_value();
        // The lock is held for 300 ms and then released by COMMIT.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
    locked.get_future().wait();
    // Execute must wait for the lock to be released rather than be raised at once; join follows
    // the call so the holder has finished before the row count is read.
    const AdoFailure failure = CatchAdoException([&] { m_db.Execute(L"INSERT INTO Clients (FirstName) VALUES ('x')"); });
    holder.join();
    // If something was raised, its description is printed to show why.
    EXPECT_FALSE(failure.raised) << failure.description.ToUtf8();
    EXPECT_EQ(Query("SELECT count(*) FROM Clients"), "1");
}

}
