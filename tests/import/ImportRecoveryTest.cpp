/*
 * Covers the parts that let an interrupted import be finished on a later start: the names of
 * pending folders, the fingerprint of a client's rows, and RecoverInterruptedImport. Folder states
 * are built by hand below Clients, next to rows changed or left alone, on a database opened
 * through CADODatabase. Recovery then runs with a run log of its own, and the folder tree and all
 * rows are compared afterwards.
 */
#include "ado/ADODatabase.h"
#include "app/RunLog.h"
#include "import/ClientRows.h"
#include "import/ImportRecovery.h"
#include "import/ImportScenario.h"
#include "import/PendingFolders.h"
#include "support/Sqlite.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Sorting makes the text independent of directory iteration order.
std::string SortedLines(std::vector<std::string> entries)
{
    std::sort(entries.begin(), entries.end());
    std::string lines;
    for (const auto& entry : entries)
        lines += entry + "\n";
    return lines;
}

// Every file below the folder as "path=content", sorted, one a line.
std::string Tree(const fs::path& root)
{
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Only regular files are listed, so empty folders do not appear.
        if (entry.is_regular_file())
            entries.push_back(fs::relative(entry.path(), root).string() + "=" + ReadFile(entry.path()));
    }
    return SortedLines(entries);
}

TEST(PendingFolders, OnlyTheNamesTheImportGivesAreRead)
{
    CPendingClient overwrite;
    overwrite.m_strIdText = L"-2147483648";
    overwrite.m_bOverwrite = true;
    // A digest of 16 lowercase hex digits, with the lowest 32-bit ID, shows that the name carries
    // both intact.
    overwrite.m_strRowsBefore = L"0123456789abcdef";
    CPendingClient added;
    added.m_strIdText = L"7";
    for (const CPendingClient& client : {overwrite, added}) {
        const auto parsed = ParsePendingFolderName(IncomingFolderName(client));
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->m_kind, CPendingFolderName::Kind::Incoming);
        EXPECT_EQ(parsed->m_client.m_strIdText, client.m_strIdText);
        EXPECT_EQ(parsed->m_client.m_bOverwrite, client.m_bOverwrite);
        EXPECT_EQ(parsed->m_client.m_strRowsBefore, client.m_strRowsBefore);
    }
    EXPECT_EQ(ParsePendingFolderName(AsideFolderName(L"3"))->m_kind, CPendingFolderName::Kind::Replaced);
    EXPECT_EQ(ParsePendingFolderName(DiscardedFolderName(L"3"))->m_kind, CPendingFolderName::Kind::Discarded);
    // Rejected: no leading dot, empty ID, leading zero, "-0", beyond the 32-bit range, a trailing
    // dot, an uppercase digest, 15 or 17 digits, text after the kind, a kind in other case, a
    // non-numeric ID, foreign names, and non-ASCII letters.
    for (const wchar_t* name : {L"7", L".7", L".7.", L"..incoming", L".07.incoming", L".-0.replaced",
                                L".2147483648.incoming", L".7.incoming.", L".7.incoming.0123456789ABCDEF",
                                L".7.incoming.0123456789abcde", L".7.incoming.0123456789abcdef0",
                                L".7.replaced.x", L".7.Replaced", L".x.discarded", L".DS_Store", L".7.copy-1-2",
                                L".\u0131.incoming", L".\u0137.replaced"}) {
        EXPECT_FALSE(ParsePendingFolderName(name)) << CString(name).ToUtf8();
    }
}

// An application database with client 3 (two sessions) and client 4, open
// on a connection of the program's own.
class ClientsOnDisk {
public:
    ClientsOnDisk()
    {
        s.AddAppClient(3, "Old3");
        s.AddAppSession(3, 1, "a.dat");
        s.AddAppSession(3, 2, "b.dat");
        s.AddAppClient(4, "Other");
        s.AddAppSession(4, 1, "c.dat");
        EXPECT_TRUE(db.OpenFile(CString::FromUtf8(s.AppDb()), false));
    }

    ImportScenario s;
    CADODatabase db;
};

// Each change runs inside a transaction and is rolled back, so every change starts from the same
// rows.
TEST(ClientRows, TheFingerprintFollowsEveryValueOfTheClientAndComesBackWithARollback)
{
    ClientsOnDisk machine;
    CADODatabase& db = machine.db;
    struct Change {
        const char* sql;
        bool changesClient3;
    };
    for (const Change& change : {
             Change{"UPDATE Clients SET FirstName = 'New3' WHERE ClientID = 3", true},
             Change{"UPDATE Clients SET Notes = '' WHERE ClientID = 3", true},
             Change{"UPDATE Clients SET LastSessionID = 1 WHERE ClientID = 3", true},
             Change{"UPDATE Clients SET FirstName = FirstName WHERE ClientID = 3", false},
             Change{"UPDATE Sessions SET Notes = 'x' WHERE ClientID = 3 AND SessionID = 2", true},
             Change{"DELETE FROM Sessions WHERE ClientID = 3 AND SessionID = 1", true},
             Change{"INSERT INTO Sessions (ClientID, SessionID, FileName) VALUES (3, 9, 'n.dat')", true},
             Change{"UPDATE Clients SET FirstName = 'Changed' WHERE ClientID = 4", false},
             Change{"DELETE FROM Sessions WHERE ClientID = 4", false},
         }) {
        SCOPED_TRACE(change.sql);
        const CString before = FingerprintClientRows(db, L"3");
        db.BeginTrans();
        ASSERT_TRUE(db.Execute(CString::FromUtf8(change.sql)));
        // A write that keeps the value, or one to client 4, must leave client 3's fingerprint
        // unchanged.
        EXPECT_EQ(FingerprintClientRows(db, L"3") != before, change.changesClient3);
        db.RollbackTrans();
        EXPECT_EQ(FingerprintClientRows(db, L"3"), before);
    }
    EXPECT_TRUE(ClientRowExists(db, L"4"));
    EXPECT_FALSE(ClientRowExists(db, L"5"));
}

// The folders a killed run can leave for client 3 (overwritten under its ID)
// or new client 7; the rows then tell whether the client was committed.
struct RecoveryCase {
    const char* name;
    bool overwrite;
    bool committed;  // the client's rows changed after its pending folders were made
    std::vector<std::pair<std::string, std::string>> files;  // below Clients; "@" stands for the digest
    std::vector<std::string> clientFilesAfter;                // "path=content", beside the untouched ones
};

class RecoveryMachine : public ClientsOnDisk {
public:
    CString ClientsFolder() const { return CString::FromUtf8(s.ClientsFolder().string()); }

    // Stands for the batch commit: client 3 gets new values and sessions, or client 7 is added, so
    // the rows no longer match what the pending folders recorded.
    void CommitChange(bool overwrite)
    {
        if (overwrite) {
            RunSql(s.AppDb(), "UPDATE Clients SET FirstName = 'New3' WHERE ClientID = 3");
            RunSql(s.AppDb(), "DELETE FROM Sessions WHERE ClientID = 3");
            s.AddAppSession(3, 10, "new.dat");
        } else {
            s.AddAppClient(7, "New7");
        }
    }

    // A file below Clients, "@" in its path replaced by the digest of client 3's rows now.
    void WriteClientFile(std::string path, const std::string& content)
    {
        // The digest is of client 3's rows at write time, so files must be written before
        // CommitChange to record the rows before.
        if (const auto at = path.find('@'); at != std::string::npos)
            path.replace(at, 1, FingerprintClientRows(db, L"3").ToUtf8());
        s.WriteFile("appdata/Quillmere/Lumivex/Clients/" + path, content);
    }

    std::string AllRows() const
    {
        return s.AppQuery("SELECT group_concat(ClientID || FirstName, ',') FROM Clients") + "|"
            + s.AppQuery("SELECT group_concat(ClientID || ':' || SessionID || FileName, ',') FROM Sessions");
    }

    // Runs the recovery with a run log of its own; the log's text.
    std::string Recover(bool expected)
    {
        const fs::path log = s.Root() / "recovery.log";
        OpenRunLog(CString::FromUtf8(log.string()));
        EXPECT_EQ(RecoverInterruptedImport(db, ClientsFolder()), expected);
        CloseRunLog();
        return ReadFile(log);
    }

    // Entries whose names the import never gives, hidden or not, are never touched.
    std::string TreeWithUntouched(std::vector<std::string> clientFiles) const
    {
        // Entries the import never names, plus client 4's file, must come out untouched in every
        // case.
        clientFiles.push_back(".9.old/x=not the import's");
        clientFiles.push_back(".DS_Store=not the import's");
        clientFiles.push_back("4/c.dat=four");
        return SortedLines(clientFiles);
    }

    void WriteUntouched()
    {
        s.WriteFile("appdata/Quillmere/Lumivex/Clients/4/c.dat", "four");
        s.WriteFile("appdata/Quillmere/Lumivex/Clients/.9.old/x", "not the import's");
        s.WriteFile("appdata/Quillmere/Lumivex/Clients/.DS_Store", "not the import's");
    }
};

// Once the old folder is discarded, the new files are kept even when the rows still match the
// digest.
TEST(ImportRecovery, EachStateOfThePendingFoldersLeavesTheFoldersThatMatchTheRows)
{
    const std::vector<RecoveryCase> cases = {
        {"new client rolled back: its files go", false, false, {{".7.incoming/s", "partial"}}, {}},
        {"new client committed: its files become its folder", false, true, {{".7.incoming/s", "new"}},
         {"7/s=new"}},
        {"overwrite rolled back: the new files go, the old folder comes back", true, false,
         {{".3.incoming.@/n", "partial"}, {".3.replaced/o", "old"}}, {"3/o=old"}},
        {"overwrite rolled back before the old folder was set aside", true, false,
         {{".3.incoming.@/n", "partial"}, {"3/o", "old"}}, {"3/o=old"}},
        {"overwrite rolled back, cut short after the new files went", true, false, {{".3.replaced/o", "old"}},
         {"3/o=old"}},
        {"overwrite committed: the set-aside folder goes", true, true,
         {{".3.incoming.@/n", "new"}, {".3.replaced/o", "old"}}, {"3/n=new"}},
        {"overwrite committed, cut short after the old folder was discarded", true, true,
         {{".3.incoming.@/n", "new"}, {".3.discarded/o", "old"}}, {"3/n=new"}},
        {"overwrite with the very same rows, cut short after the old folder was discarded", true, false,
         {{".3.incoming.@/n", "new"}, {".3.discarded/o", "old"}}, {"3/n=new"}},
        {"overwrite committed, cut short while the old folder was removed", true, true,
         {{"3/n", "new"}, {".3.discarded/o", "old"}}, {"3/n=new"}},
        {"overwrite of a client without a folder, rolled back", true, false, {{".3.incoming.@/n", "partial"}}, {}},
        {"overwrite of a client without a folder, committed", true, true, {{".3.incoming.@/n", "new"}},
         {"3/n=new"}},
    };
    for (const RecoveryCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecoveryMachine fresh;
        fresh.WriteUntouched();
        // Files first, then the commit, so any "@" digest records the rows before.
        for (const auto& [path, content] : c.files)
            fresh.WriteClientFile(path, content);
        if (c.committed)
            fresh.CommitChange(c.overwrite);
        const std::string rows = fresh.AllRows();

        // Recovery is run twice: the first settles the folders, and the second must find nothing
        // and leave the same tree.
        EXPECT_EQ(fresh.Recover(true), "");
        EXPECT_EQ(Tree(fresh.s.ClientsFolder()), fresh.TreeWithUntouched(c.clientFilesAfter));
        EXPECT_EQ(fresh.AllRows(), rows) << "rows are never changed";
        EXPECT_EQ(fresh.Recover(true), "") << "a second start finds nothing to do";
        EXPECT_EQ(Tree(fresh.s.ClientsFolder()), fresh.TreeWithUntouched(c.clientFilesAfter));
    }
}

// Clients committed together are settled together, each by its own rows.
TEST(ImportRecovery, EveryClientOfAnInterruptedBatchIsSettled)
{
    RecoveryMachine m;
    m.WriteUntouched();
    m.WriteClientFile(".3.incoming.@/n", "new");
    m.WriteClientFile(".3.replaced/o", "old");
    m.WriteClientFile(".7.incoming/s", "seven");
    m.WriteClientFile(".8.incoming/s", "eight");
    m.CommitChange(true);
    m.CommitChange(false);
    EXPECT_EQ(m.Recover(true), "");
    EXPECT_EQ(Tree(m.s.ClientsFolder()), m.TreeWithUntouched({"3/n=new", "7/s=seven"}));
}

// Two incoming folders for client 3 are ambiguous: recovery fails, logs the client and leaves
// every file for inspection.
TEST(ImportRecovery, TwoSetsOfNewFilesForOneClientStopTheImportAndStayForALook)
{
    RecoveryMachine m;
    m.WriteUntouched();
    m.WriteClientFile(".3.incoming.@/n", "new");
    m.WriteClientFile(".3.incoming/n", "other");
    m.WriteClientFile(".3.replaced/o", "old");
    const std::string tree = Tree(m.s.ClientsFolder());
    EXPECT_EQ(m.Recover(false), "Cannot put the folders of client 3 in order\n");
    EXPECT_EQ(Tree(m.s.ClientsFolder()), tree);
}

// Folder 3 already holds files the import did not put there, so the set-aside folder is not moved
// back over it.
TEST(ImportRecovery, AFolderInTheWayIsNeverReplaced)
{
    RecoveryMachine m;
    m.WriteClientFile(".3.replaced/o", "old");
    m.WriteClientFile("3/x", "made since");
    EXPECT_EQ(m.Recover(false), "Cannot put the folders of client 3 in order\n");
    EXPECT_EQ(Tree(m.s.ClientsFolder()), SortedLines({".3.replaced/o=old", "3/x=made since"}));
}

// The ID of a new client that died is given again: the next client must not
// find the dead one's files in its folder.
TEST(ImportRecoveryRun, ANewClientNeverInheritsTheFilesOfOneThatDiedUnderItsId)
{
    ImportScenario s;
    s.AddPackageClient(1, "Ada");
    s.WriteFile("package/1/a.dat", "ada");
    s.WriteFile("appdata/Quillmere/Lumivex/Clients/.1.incoming/dead.dat", "dead client");

    const ProcessResult run = s.Run();
    EXPECT_EQ(s.Log(), "");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(s.AppQuery("SELECT group_concat(ClientID || FirstName, ',') FROM Clients"), "1Ada");
    EXPECT_EQ(Tree(s.ClientsFolder()), "1/a.dat=ada\n");
}

}
