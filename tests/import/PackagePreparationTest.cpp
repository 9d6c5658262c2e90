/*
 * Checks how the program prepares the client package before import. An older-layout package
 * database gains the newer Sessions columns with default values and is then imported. A current
 * one is not rewritten. A missing one produces two log lines and exit code 1.
 */
#include "import/ImportScenario.h"
#include "support/Sqlite.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

TEST(PackagePreparation, AnOlderPackageGetsTheNewerColumnsInPlaceAndIsImported)
{
    ImportScenario s(true);
    s.AddPackageClient(1, "Old layout");
    // Raw SQL names only ClientID, SessionID and FileName, because AddPackageSession also sets the
    // TemporaryMarker columns.
    RunSql(s.PackageDb(), "INSERT INTO Sessions (ClientID, SessionID, FileName) VALUES (1, 1, 'a'), (1, 2, 'b')");

    s.Run();
    EXPECT_EQ(s.Log(), "");
    EXPECT_EQ(QueryText(s.PackageDb(), "SELECT group_concat(FavouriteBased || '/' || ifnull(FavouriteFileName, 'null') "
                                       "|| '/' || PrescriptionID || '/' || IsReported, ',') FROM Sessions"),
              "0/null/0/0,0/null/0/0");
    EXPECT_EQ(s.AppQuery("SELECT group_concat(ClientID || FileName || PrescriptionID, ',') FROM Sessions"), "1a0,1b0");
}

TEST(PackagePreparation, ACurrentPackageIsLeftUntouched)
{
    ImportScenario s;
    s.AddPackageClient(1, "Current");
    // Both the bytes and the write time are compared, so even a rewrite with identical content
    // fails the test.
    const auto before = fs::last_write_time(s.PackageDb());
    const std::string content = ReadFile(s.PackageDb());
    s.Run();
    EXPECT_EQ(s.Log(), "");
    EXPECT_EQ(ReadFile(s.PackageDb()), content);
    EXPECT_EQ(fs::last_write_time(s.PackageDb()), before);
}

TEST(PackagePreparation, AMissingPackageDatabaseIsLoggedTwice)
{
    ImportScenario s;
    fs::remove(s.PackageDb());
    const ProcessResult run = s.Run();
    EXPECT_EQ(s.Log(), "Cannot open " + s.PackageDb() + " database\nCannot copy file Clients.dat from CD.\n");
    EXPECT_EQ(run.exitCode, 1);
}

}
