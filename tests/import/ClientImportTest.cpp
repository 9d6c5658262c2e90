/*
 * Runs the import program end to end on scenarios built with ImportScenario, then checks the
 * application database, the client folders and the run log. The cases cover new IDs for package
 * clients, the overwrite prompt on a clashing ID and each of its answers, a prompt taken from the
 * language library, and what a copy failure leaves behind. Clients.imp in the data folder is
 * expected to be gone after a clean run and to remain after a failure.
 */
#include "import/ImportScenario.h"
#include "support/Sqlite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// True only when stat succeeds and the owner's write bit is set; a missing path gives false.
bool OwnerMayWrite(const fs::path& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && (info.st_mode & S_IWUSR);
}

TEST(ClientImport, NewClientsGetNewIdsWithTheirFoldersAndSessions)
{
    ImportScenario s;
    s.AddAppClient(5, "Existing");
    s.AddPackageClient(1, "Ada");
    s.AddPackageSession(1, 7, "s7.dat");
    s.AddPackageSession(1, 2, "s2.dat");
    s.AddPackageSession(1, 5, "s5.dat");
    s.AddPackageClient(2, "Bo");
    s.WriteFile("package/1/s2.dat", "two");
    s.WriteFile("package/1/screens/a.png", "png");
    // A stale file already sits where client ID 6 will get its folder; the import must replace it
    // with the package's content.
    s.WriteFile("appdata/Quillmere/Lumivex/Clients/6/s2.dat", "stale");
    // The package file is made read-only, so the later check shows that the copy is still writable
    // by its owner.
    fs::permissions(s.PackageFolder() / "1/s2.dat", fs::perms::owner_read, fs::perm_options::replace);

    const ProcessResult run = s.Run();
    EXPECT_EQ(s.Log(), "");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The highest existing ID is 5, so package clients 1 and 2 get 6 and 7, in package order.
    EXPECT_EQ(s.AppQuery("SELECT group_concat(ClientID || ':' || FirstName, ',') FROM Clients"), "5:Existing,6:Ada,7:Bo");
    // Ordering by rowid shows insertion order: sessions added as 7, 2, 5 must arrive as 2, 5, 7.
    EXPECT_EQ(s.AppQuery("SELECT group_concat(SessionID || FileName, ',') FROM (SELECT * FROM Sessions WHERE "
                         "ClientID = 6 ORDER BY rowid)"),
              "2s2.dat,5s5.dat,7s7.dat");
    EXPECT_EQ(s.AppQuery("SELECT count(*) FROM Sessions WHERE ClientID = 1"), "0");
    // Every imported session has both temporary marker columns set to 0.
    EXPECT_EQ(s.AppQuery("SELECT DISTINCT TemporaryMarkerVChannel || ',' || TemporaryMarkerCondition FROM Sessions"), "0,0");
    EXPECT_EQ(ReadFile(s.ClientsFolder() / "6/s2.dat"), "two");
    EXPECT_EQ(ReadFile(s.ClientsFolder() / "6/screens/a.png"), "png");
    EXPECT_TRUE(OwnerMayWrite(s.ClientsFolder() / "6/s2.dat"));
    EXPECT_TRUE(fs::is_directory(s.ClientsFolder() / "7"));
    // No folder is made under the package's own ID once the client gets a new one.
    EXPECT_FALSE(fs::exists(s.ClientsFolder() / "1"));
    EXPECT_FALSE(fs::exists(s.DataFolder() / "Clients.imp"));
}

// Clients are committed in batches: a client imported earlier in the same run
// can be the one a later package client overwrites.
TEST(ClientImport, AClientImportedInTheSameRunCanBeOverwrittenWhole)
{
    ImportScenario s;
    s.AddAppClient(5, "Existing");
    s.AddPackageClient(1, "Ada");
    s.AddPackageSession(1, 1, "ada.dat");
    s.WriteFile("package/1/ada.dat", "ada");
    s.AddPackageClient(6, "Cy");
    s.AddPackageSession(6, 1, "cy.dat");
    s.WriteFile("package/6/cy.dat", "cy");

    // Ada takes ID 6, one above 5; package client 6 then clashes with that new row, and the single
    // answer "y" replaces Ada's rows and folder.
    const ProcessResult run = s.Run("y\n");
    EXPECT_EQ(s.Log(), "");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(s.AppQuery("SELECT group_concat(ClientID || ':' || FirstName, ',') FROM Clients"), "5:Existing,6:Cy");
    EXPECT_EQ(s.AppQuery("SELECT group_concat(ClientID || FileName, ',') FROM Sessions"), "6cy.dat");
    EXPECT_EQ(ReadFile(s.ClientsFolder() / "6/cy.dat"), "cy");
    EXPECT_FALSE(fs::exists(s.ClientsFolder() / "6/ada.dat"));
    EXPECT_EQ(std::distance(fs::directory_iterator(s.ClientsFolder()), fs::directory_iterator()), 1)
        << "no folder is left pending";
}

// Client 3 exists both in the application, with two sessions, a file and a subfolder, and in the
// package with session 10, so every run here meets one clash.
class ClashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.AddAppClient(3, "Old3");
        s.AddAppSession(3, 1, "old1.dat");
        s.AddAppSession(3, 2, "old2.dat");
        s.WriteFile("appdata/Quillmere/Lumivex/Clients/3/old1.dat", "old");
        s.WriteFile("appdata/Quillmere/Lumivex/Clients/3/sub/old.png", "old");
        s.AddPackageClient(3, "New3");
        s.AddPackageSession(3, 10, "new10.dat");
        s.WriteFile("package/3/new10.dat", "new");
    }

    // Client 3's rows and files are exactly as SetUp made them, and none of the package's files
    // reached its folder.
    void ExpectOldClientThree()
    {
        EXPECT_EQ(s.AppQuery("SELECT FirstName || LastName FROM Clients WHERE ClientID = 3"), "Old3Old");
        EXPECT_EQ(s.AppQuery("SELECT group_concat(FileName, ',') FROM Sessions WHERE ClientID = 3"), "old1.dat,old2.dat");
        EXPECT_EQ(ReadFile(s.ClientsFolder() / "3/old1.dat"), "old");
        EXPECT_EQ(ReadFile(s.ClientsFolder() / "3/sub/old.png"), "old");
        EXPECT_FALSE(fs::exists(s.ClientsFolder() / "3/new10.dat"));
    }

    ImportScenario s;
};

TEST_F(ClashTest, YesOverwritesTheClientUnderItsId)
{
    const ProcessResult run = s.Run("y\n");
    EXPECT_EQ(s.Log(), "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.err.find("A Client with the same ID 3 was found."), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Import Client(s)"), std::string::npos);
    EXPECT_EQ(s.AppQuery("SELECT count(*) FROM Clients"), "1");
    // The whole row comes from the package, including birth date and archive flag, not only the
    // name.
    EXPECT_EQ(s.AppQuery("SELECT FirstName || LastName || BirthDate || Archived FROM Clients WHERE ClientID = 3"),
              "New3New1970-05-06 00:00:001");
    EXPECT_EQ(s.AppQuery("SELECT group_concat(SessionID || FileName, ',') FROM Sessions WHERE ClientID = 3"), "10new10.dat");
    EXPECT_EQ(ReadFile(s.ClientsFolder() / "3/new10.dat"), "new");
    EXPECT_FALSE(fs::exists(s.ClientsFolder() / "3/old1.dat"));
    EXPECT_FALSE(fs::exists(s.ClientsFolder() / "3/sub"));
    // Folder 3 must be the only entry, so no set-aside copy of the old folder remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(s.ClientsFolder()), fs::directory_iterator()), 1)
        << "nothing set aside is left behind";
}

TEST_F(ClashTest, NoOrNoAnswerKeepsTheOldClientAndAddsANewOne)
{
    // Both "n" and input that ends with no answer count as no; each gets its own scenario, and the
    // kept client 3 pushes the new one to ID 4.
    for (const std::string input : {"n\n", ""}) {
        SCOPED_TRACE("input '" + input + "'");
        ImportScenario fresh;
        fresh.AddAppClient(3, "Old3");
        fresh.AddAppSession(3, 1, "old1.dat");
        fresh.AddPackageClient(3, "New3");
        fresh.AddPackageSession(3, 10, "new10.dat");
        fresh.WriteFile("package/3/new10.dat", "new");
        fresh.Run(input);
        EXPECT_EQ(fresh.Log(), "");
        EXPECT_EQ(fresh.AppQuery("SELECT group_concat(ClientID || FirstName, ',') FROM Clients"), "3Old3,4New3");
        EXPECT_EQ(fresh.AppQuery("SELECT group_concat(ClientID || FileName, ',') FROM Sessions"), "3old1.dat,4new10.dat");
        EXPECT_EQ(ReadFile(fresh.ClientsFolder() / "4/new10.dat"), "new");
    }
}

TEST_F(ClashTest, EachClashIsAskedOnItsOwn)
{
    s.AddAppClient(8, "Old8");
    s.AddPackageClient(8, "New8");
    const ProcessResult run = s.Run("y\nn\n");
    EXPECT_EQ(s.Log(), "");
    size_t prompts = 0;
    // Counts each occurrence of the prompt, restarting the search one character past the last
    // match.
    for (size_t at = run.err.find("Do you want to overwrite"); at != std::string::npos;
         at = run.err.find("Do you want to overwrite", at + 1))
        ++prompts;
    EXPECT_EQ(prompts, 2u);
    // "y" overwrites client 3; "n" keeps client 8, and New8 takes 9, one above the highest ID.
    EXPECT_EQ(s.AppQuery("SELECT group_concat(ClientID || FirstName, ',') FROM Clients"), "3New3,8Old8,9New8");
}

TEST_F(ClashTest, ThePromptSpeaksTheLanguageLibrary)
{
    // With the language library in the scenario's root, the title and the clash message come out
    // in its language.
    fs::copy_file(TARNBY_TEST_LANGUAGE_LIBRARY, s.Root() / "LumivexLang.dll");
    const ProcessResult run = s.Run("n\n");
    EXPECT_NE(run.err.find("Klient(en) importieren"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Ein Klient mit der ID 3 ist schon vorhanden."), std::string::npos) << run.err;
}

TEST_F(ClashTest, AFailureAfterYesLeavesTheOldClientAsItWas)
{
    // A file two folders deep makes the copy fail after "y"; the log names the inner folder.
    s.WriteFile("package/3/deep/deeper/file.dat", "x");
    s.Run("y\n");
    EXPECT_EQ(s.Log(), "Cannot copy file " + (s.PackageFolder() / "3/deep/deeper").string() + "\n");
    ExpectOldClientThree();
    // Clients.imp stays behind after a failed run.
    EXPECT_TRUE(fs::exists(s.DataFolder() / "Clients.imp"));
    EXPECT_EQ(std::distance(fs::directory_iterator(s.ClientsFolder()), fs::directory_iterator()), 1);
}

// Client 2's copy fails, so client 1, already committed, stays, client 3 is never reached and the
// run exits with 1.
TEST(ClientImport, AFailureStopsThePassAndLeavesNothingOfTheFailingClient)
{
    ImportScenario s;
    s.AddPackageClient(1, "First");
    s.AddPackageSession(1, 1);
    s.AddPackageClient(2, "Second");
    s.AddPackageSession(2, 1);
    s.AddPackageClient(3, "Third");
    s.WriteFile("package/1/a.dat", "a");
    s.WriteFile("package/2/b.dat", "b");
    s.WriteFile("package/2/sub/deeper/c.dat", "c");

    const ProcessResult run = s.Run();
    EXPECT_EQ(s.Log(), "Cannot copy file " + (s.PackageFolder() / "2/sub/deeper").string() + "\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(s.AppQuery("SELECT group_concat(ClientID || FirstName, ',') FROM Clients"), "1First");
    EXPECT_EQ(s.AppQuery("SELECT group_concat(ClientID, ',') FROM Sessions"), "1");
    EXPECT_EQ(ReadFile(s.ClientsFolder() / "1/a.dat"), "a");
    EXPECT_FALSE(fs::exists(s.ClientsFolder() / "2"));
    EXPECT_TRUE(fs::exists(s.DataFolder() / "Clients.imp"));
}

TEST(ClientImport, EmptyPackageAndClientsWithoutSessionsOrFolders)
{
    // An empty package leaves no log, no clients and no Clients.imp.
    ImportScenario empty;
    empty.Run();
    EXPECT_EQ(empty.Log(), "");
    EXPECT_EQ(empty.AppQuery("SELECT count(*) FROM Clients"), "0");
    EXPECT_FALSE(fs::exists(empty.DataFolder() / "Clients.imp"));

    ImportScenario bare;
    // A package client with no sessions and no folder still gets ID 1 and an empty folder.
    bare.AddPackageClient(4, "NoSessionsNoFolder");
    bare.Run();
    EXPECT_EQ(bare.Log(), "");
    EXPECT_EQ(bare.AppQuery("SELECT ClientID || FirstName FROM Clients"), "1NoSessionsNoFolder");
    EXPECT_EQ(bare.AppQuery("SELECT count(*) FROM Sessions"), "0");
    EXPECT_TRUE(fs::is_directory(bare.ClientsFolder() / "1"));
    EXPECT_TRUE(fs::is_empty(bare.ClientsFolder() / "1"));
}

}
