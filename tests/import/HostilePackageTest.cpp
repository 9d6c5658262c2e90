// Packages from anywhere: whatever is wrong with one, the run ends normally,
// says what went wrong in the run log, and leaves the application's data as it
// was but for the clients imported whole.
#include "import/ImportScenario.h"
#include "support/Sqlite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <sstream>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Every file below the data folder's Clients folder with its content.
std::string ClientsTree(const ImportScenario& s)
{
    // Folders are written as "dir", so a folder added or removed changes the text as well as a
    // file does.
    std::string tree;
    for (const auto& entry : fs::recursive_directory_iterator(s.ClientsFolder()))
        tree += entry.path().string() + "=" + (entry.is_regular_file() ? ReadFile(entry.path()) : "dir") + "\n";
    return tree;
}

// One way of breaking the whole package database; spoil runs on the scenario before the run, and
// log is an fnmatch pattern.
struct WholeDatabaseCase {
    const char* name;
    std::function<void(ImportScenario&)> spoil;
    // The run log, with "PKG" standing for the package database's path.
    std::string log;
};

// Each search resumes past the inserted path, so a path that itself contains "PKG" is not replaced
// again; "Cannot open PKG database" with path "/p" resumes the search two characters after the
// start of "/p".
std::string WithPath(std::string text, const std::string& path)
{
    for (auto at = text.find("PKG"); at != std::string::npos; at = text.find("PKG", at + path.size()))
        text.replace(at, 3, path);
    return text;
}

TEST(HostilePackage, ABrokenPackageDatabaseChangesNothing)
{
    // Cases that cannot open the package show this line followed by a second one.
    const std::string notOpened = "Cannot open PKG database\n";
    const WholeDatabaseCase cases[] = {
        {"empty file", [](ImportScenario& s) { s.WriteFile("package/Clients.dat", ""); },
         notOpened + "Cannot open file Clients.imp\n"},
        {"not a database", [](ImportScenario& s) { s.WriteFile("package/Clients.dat", std::string(5000, 'x')); },
         notOpened + "Cannot open file Clients.imp\n"},
        {"truncated",
         [](ImportScenario& s) {
             // A 20000-byte blob grows the file well past 3000 bytes, so the cut below leaves a
             // database missing its tail.
             RunSql(s.PackageDb(), "INSERT INTO Clients (FirstName, Notes) VALUES ('T', zeroblob(20000))");
             fs::resize_file(s.PackageDb(), 3000);
         },
         "*"},
        {"a directory",
         [](ImportScenario& s) {
             // A folder takes the database file's place.
             fs::remove(s.PackageDb());
             fs::create_directory(s.PackageDb());
         },
         notOpened + "Cannot copy file Clients.dat from CD.\n"},
        {"no Clients table",
         [](ImportScenario& s) { RunSql(s.PackageDb(), "DROP TABLE Clients"); },
         "Cannot open the Clients table of Clients.imp: *"},
        {"no Sessions table",
         [](ImportScenario& s) {
             s.AddPackageClient(1, "A");
             RunSql(s.PackageDb(), "DROP TABLE Sessions");
         },
         "Cannot prepare PKG database: *"},
        {"a Clients column missing",
         [](ImportScenario& s) {
             // The missing column must be named in the message.
             RunSql(s.PackageDb(), "ALTER TABLE Clients DROP COLUMN ClinicID; INSERT INTO Clients (FirstName) VALUES ('A')");
         },
         "Cannot open the Clients table of Clients.imp: *ClinicID*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImportScenario s;
        // An application client with a session and a file, all of which must survive every broken
        // package.
        s.AddAppClient(1, "Kept");
        s.AddAppSession(1, 1);
        s.WriteFile("appdata/Quillmere/Lumivex/Clients/1/kept.dat", "kept");
        c.spoil(s);
        // Snapshots taken before the run: the database's bytes and the Clients tree.
        const std::string before = ReadFile(s.AppDb());
        const std::string tree = ClientsTree(s);

        const ProcessResult run = s.Run();
        EXPECT_EQ(run.exitCode, 1) << run.err;
        // fnmatch's "*" also matches nothing, so this check is what demands some log text.
        EXPECT_FALSE(s.Log().empty());
        // With flags 0, "*" matches across slashes and line ends, and fnmatch returns 0 on a
        // match.
        EXPECT_EQ(fnmatch(WithPath(c.log, s.PackageDb()).c_str(), s.Log().c_str(), 0), 0) << s.Log();
        EXPECT_EQ(ReadFile(s.AppDb()), before);
        EXPECT_EQ(ClientsTree(s), tree);
    }
}


// A package [Clients] table whose ClientID is a plain column, as a package
// made by another program may have it: NULL and repeated IDs are possible.
void MakePackageIdsPlain(ImportScenario& s)
{
    // Reads the schema's CREATE statement, turns the first "INTEGER PRIMARY KEY AUTOINCREMENT"
    // into plain INTEGER, and recreates the table from it.
    std::ifstream in(std::string(TARNBY_SCHEMA_DIR) + "/clients.sql");
    std::stringstream sql;
    sql << in.rdbuf();
    std::string create = sql.str();
    const std::string key = "INTEGER PRIMARY KEY AUTOINCREMENT";
    create.replace(create.find(key), key.size(), "INTEGER");
    RunSql(s.PackageDb(), "DROP TABLE Clients;" + create);
}

struct ClientCase {
    const char* name;
    std::function<void(ImportScenario&)> spoilClientTwo;
    std::string log;  // "PKGDIR" stands for the package folder
};

// Client 1 is good, client 2 is spoiled, client 3 comes after it; only client 1 may arrive.
TEST(HostilePackage, AFaultyClientStopsThePassWithNothingOfIt)
{
    const ClientCase cases[] = {
        {"text in a number column",
         [](ImportScenario& s) { RunSql(s.PackageDb(), "UPDATE Sessions SET SessionID = 'abc' WHERE ClientID = 2"); },
         "Cannot read the sessions of client 2 in Clients.imp: *SessionID*"},
        {"a client folder that is a file", [](ImportScenario& s) { s.WriteFile("package/2", "not a folder"); },
         "Cannot copy file PKGDIR/2\n"},
        {"a pipe among the files",
         [](ImportScenario& s) {
             fs::create_directories(s.PackageFolder() / "2");
             // ASSERT_EQ in this void lambda returns from the lambda only, not from the test.
             ASSERT_EQ(mkfifo((s.PackageFolder() / "2/pipe").c_str(), 0644), 0);
         },
         "Cannot copy file PKGDIR/2/pipe\n"},
        {"a link out of the package",
         [](ImportScenario& s) {
             s.WriteFile("secret.txt", "not for the package");
             fs::create_directories(s.PackageFolder() / "2");
             // An absolute link to a file outside the package.
             fs::create_symlink(s.Root() / "secret.txt", s.PackageFolder() / "2/link.dat");
         },
         "Cannot copy file PKGDIR/2/link.dat\n"},
        {"a client folder linked out of the package",
         [](ImportScenario& s) {
             s.WriteFile("elsewhere/x.dat", "x");
             fs::create_directory_symlink(s.Root() / "elsewhere", s.PackageFolder() / "2");
         },
         "Cannot copy file PKGDIR/2\n"},
        {"a subfolder linked out of the package",
         [](ImportScenario& s) {
             s.WriteFile("elsewhere/x.dat", "x");
             fs::create_directories(s.PackageFolder() / "2");
             fs::create_directory_symlink(s.Root() / "elsewhere", s.PackageFolder() / "2/sub");
         },
         "Cannot copy file PKGDIR/2/sub\n"},
        {"a link out of the package in a subfolder",
         [](ImportScenario& s) {
             s.WriteFile("secret.txt", "not for the package");
             s.WriteFile("package/2/sub/a.dat", "a");
             // Three levels up from package/2/sub reaches the scenario root, outside the package.
             fs::create_symlink("../../../secret.txt", s.PackageFolder() / "2/sub/link.dat");
         },
         "Cannot copy file PKGDIR/2/sub/link.dat\n"},
        {"a link to nothing",
         [](ImportScenario& s) {
             fs::create_directories(s.PackageFolder() / "2");
             // A link whose target does not exist.
             fs::create_symlink("nowhere.dat", s.PackageFolder() / "2/gone.dat");
         },
         "Cannot copy file PKGDIR/2/gone.dat\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImportScenario s;
        s.AddPackageClient(1, "Good");
        s.AddPackageSession(1, 1);
        s.WriteFile("package/1/good.dat", "good");
        s.AddPackageClient(2, "Bad");
        s.AddPackageSession(2, 1);
        s.AddPackageClient(3, "Never reached");
        c.spoilClientTwo(s);

        const ProcessResult run = s.Run();
        EXPECT_EQ(run.exitCode, 1);
        std::string pattern = c.log;
        // Only the first "PKGDIR" is replaced; each pattern holds at most one.
        if (const auto at = pattern.find("PKGDIR"); at != std::string::npos)
            pattern.replace(at, 6, s.PackageFolder().string());
        EXPECT_EQ(fnmatch(pattern.c_str(), s.Log().c_str(), 0), 0) << s.Log();
        EXPECT_EQ(s.AppQuery("SELECT group_concat(ClientID || FirstName) FROM Clients"), "1Good");
        EXPECT_EQ(s.AppQuery("SELECT group_concat(ClientID) FROM Sessions"), "1");
        EXPECT_EQ(ReadFile(s.ClientsFolder() / "1/good.dat"), "good");
        // symlink_status, so even a dangling link named 2 would count as left behind.
        EXPECT_FALSE(fs::exists(fs::symlink_status(s.ClientsFolder() / "2")));
    }
}

// With ClientID a plain column, the second client has either a NULL or a repeated ID; it is
// refused, the first stays, and the third is never imported.
TEST(HostilePackage, ClientsWithoutOrWithRepeatedIdsAreRefused)
{
    for (const char* second : {"NULL", "1"}) {
        SCOPED_TRACE(second);
        ImportScenario s;
        MakePackageIdsPlain(s);
        RunSql(s.PackageDb(), std::string("INSERT INTO Clients (ClientID, FirstName) VALUES (1, 'First'), (") + second
                                  + ", 'Second'), (3, 'Third')");
        s.AddPackageSession(1, 1);
        const ProcessResult run = s.Run();
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_FALSE(s.Log().empty());
        EXPECT_EQ(s.AppQuery("SELECT group_concat(ClientID || FirstName) FROM Clients"), "1First");
        EXPECT_EQ(s.AppQuery("SELECT count(*) FROM Sessions"), "1");
    }
}

TEST(HostilePackage, OddButValidValuesArriveExactly)
{
    ImportScenario s;
    // A note of 10 MiB.
    const std::string note(10 * 1024 * 1024, 'n');
    // IDs at both ends of the 32-bit range, quotes, a percent sign, a tab and non-Latin text.
    RunSql(s.PackageDb(), "INSERT INTO Clients (ClientID, FirstName, LastName, Notes) VALUES "
                          "(2147483647, 'O''Brien \"100%\"', 'Ж\tχ 漢字', '" + note + "'), "
                          "(-2147483648, 'Min', 'Neg', NULL)");
    // These IDs also serve as folder names, the minus sign included.
    s.AddPackageSession(2147483647, 1, "max.dat");
    s.AddPackageSession(-2147483648, 1, "min.dat");
    s.WriteFile("package/2147483647/max.dat", "max");
    s.WriteFile("package/-2147483648/min.dat", "min");
    s.WriteFile("package/-2147483648/inside.dat", "inside");
    // A relative link that stays inside the client's own folder.
    fs::create_symlink("inside.dat", s.PackageFolder() / "-2147483648/link.dat");

    s.Run();
    EXPECT_EQ(s.Log(), "");
    EXPECT_EQ(s.AppQuery("SELECT FirstName || '|' || LastName || '|' || length(Notes) FROM Clients WHERE ClientID = 2"),
              "O'Brien \"100%\"|Ж\tχ 漢字|" + std::to_string(note.size()));
    // New IDs follow the ascending package IDs: -2147483648 gets 1 and 2147483647 gets 2.
    EXPECT_EQ(s.AppQuery("SELECT group_concat(ClientID || FileName) FROM Sessions"), "1min.dat,2max.dat");
    EXPECT_EQ(ReadFile(s.ClientsFolder() / "2/max.dat"), "max");
    EXPECT_EQ(ReadFile(s.ClientsFolder() / "1/link.dat"), "inside") << "a link within the package is followed";
}

// Client 1's whole folder is a link to store; client 2 has its own file, a linked subfolder and a
// linked file.
TEST(HostilePackage, LinksThatStayInThePackageAreFollowedAtEveryDepth)
{
    ImportScenario s;
    s.AddPackageClient(1, "LinkedFolder");
    s.AddPackageClient(2, "LinkedEntries");
    s.WriteFile("package/store/a.dat", "a");
    s.WriteFile("package/store/deep/b.dat", "b");
    fs::create_directory_symlink("store", s.PackageFolder() / "1");
    s.WriteFile("package/2/own.dat", "own");
    fs::create_directory_symlink("../store/deep", s.PackageFolder() / "2/sub");
    fs::create_symlink("../store/a.dat", s.PackageFolder() / "2/a.dat");

    const ProcessResult run = s.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(s.Log(), "");
    const std::map<std::string, std::string> expected{
        {"1/a.dat", "a"}, {"1/deep/b.dat", "b"}, {"2/own.dat", "own"}, {"2/a.dat", "a"}, {"2/sub/b.dat", "b"}};
    std::map<std::string, std::string> copied;
    for (const auto& entry : fs::recursive_directory_iterator(s.ClientsFolder())) {
        // The copy must hold real files and folders, never links.
        EXPECT_FALSE(entry.is_symlink()) << entry.path() << ": the copy holds files, not links";
        if (entry.is_regular_file())
            copied[fs::relative(entry.path(), s.ClientsFolder()).string()] = ReadFile(entry.path());
    }
    EXPECT_EQ(copied, expected);
}

// The highest possible ID is taken, so no new one exists: the database must stay byte for byte the
// same and no folder is made.
TEST(HostilePackage, AnApplicationDatabaseOutOfIdsTakesNothing)
{
    ImportScenario s;
    s.AddAppClient(2147483647, "Last");
    s.AddPackageClient(1, "New");
    s.WriteFile("package/1/new.dat", "new");
    const std::string before = ReadFile(s.AppDb());
    const ProcessResult run = s.Run();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(s.Log().empty());
    EXPECT_EQ(ReadFile(s.AppDb()), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(s.ClientsFolder()), fs::directory_iterator()), 0);
}

}
