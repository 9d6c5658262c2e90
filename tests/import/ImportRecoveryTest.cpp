#include "ado/ADODatabase.h"
#include "app/RunLog.h"
#include "import/ClientRows.h"
#include "import/ImportJournal.h"
#include "import/ImportRecovery.h"
#include "import/ImportScenario.h"
#include "support/Sqlite.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kJournalName = ".import-journal";

void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string SortedLines(std::vector<std::string> entries)
{
    std::sort(entries.begin(), entries.end());
    std::string lines;
    for (const auto& entry : entries)
        lines += entry + "\n";
    return lines;
}

// Every file below the folder as "path=content", sorted, one a line; the
// journal is left out.
std::string Tree(const fs::path& root)
{
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).string();
        if (entry.is_regular_file() && relative != kJournalName)
            entries.push_back(relative + "=" + ReadFile(entry.path()));
    }
    return SortedLines(entries);
}

CImportJournalRecord Record(const std::string& idText, bool overwrite, bool folderExisted, const CString& rowsBefore)
{
    CImportJournalRecord record;
    record.m_strIdText = CString::FromUtf8(idText);
    record.m_bOverwrite = overwrite;
    record.m_bFolderExisted = folderExisted;
    record.m_strRowsBefore = overwrite ? rowsBefore : CString();
    return record;
}

TEST(ImportJournal, AJournalCutShortAnywhereReadsAsUnfinished)
{
    for (const auto& record :
         {Record("7", false, true, L""), Record("-2147483648", true, false, L"0123456789abcdef")}) {
        TempDir folder;
        const CString clients = CString::FromUtf8(folder.Path().string());
        CString failure;
        ASSERT_TRUE(WriteImportJournal(clients, record, failure)) << failure.ToUtf8();
        CImportJournalRecord read;
        EXPECT_EQ(ReadImportJournal(clients, read), ImportJournalState::Pending);
        EXPECT_TRUE(read == record);
        EXPECT_FALSE(WriteImportJournal(clients, Record("8", false, false, L""), failure)) << "a pending journal stays";
        EXPECT_EQ(failure, L"the import of an earlier client is not settled");

        const std::string text = ReadFile(folder / kJournalName);
        for (std::size_t length = 0; length < text.size(); ++length) {
            WriteText(folder / kJournalName, text.substr(0, length));
            EXPECT_EQ(ReadImportJournal(clients, read), ImportJournalState::Unfinished) << length;
        }
        EXPECT_TRUE(RemoveImportJournal(clients));
        EXPECT_EQ(ReadImportJournal(clients, read), ImportJournalState::Absent);
        EXPECT_TRUE(RemoveImportJournal(clients));
    }
}

TEST(ImportJournal, ACompleteJournalThatThisProgramDoesNotWriteIsUnreadable)
{
    const std::string header = "tarnby import journal 1\n";
    const std::string newClient = "change new\nfolder absent\nrows -\nend\n";
    const std::string overwrite = "change overwrite\nfolder existed\nrows 0123456789abcdef\nend\n";
    for (const std::string& text : {
             "tarnby import journal 2\nclient 7\n" + newClient,
             header + "client 07\n" + newClient,
             header + "client -0\n" + newClient,
             header + "client 2147483648\n" + newClient,
             header + "client ../7\n" + newClient,
             header + "client 7\nchange replace\nfolder absent\nrows -\nend\n",
             header + "client 7\nchange new\nfolder maybe\nrows -\nend\n",
             header + "client 7\nchange new\nfolder absent\nrows 0123456789abcdef\nend\n",
             header + "client 7\nchange overwrite\nfolder existed\nrows -\nend\n",
             header + "client 7\nchange overwrite\nfolder existed\nrows 0123456789ABCDEF\nend\n",
             header + "client 7\nfolder absent\nchange new\nrows -\nend\n",
             header + "client 7\nextra line\n" + overwrite,
             header + "end\n",
         }) {
        TempDir folder;
        WriteText(folder / kJournalName, text);
        CImportJournalRecord read;
        EXPECT_EQ(ReadImportJournal(CString::FromUtf8(folder.Path().string()), read), ImportJournalState::Unreadable)
            << text;
    }
    TempDir folder;
    fs::create_directory(folder / kJournalName);
    CImportJournalRecord read;
    EXPECT_EQ(ReadImportJournal(CString::FromUtf8(folder.Path().string()), read), ImportJournalState::Unreadable);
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
        EXPECT_EQ(FingerprintClientRows(db, L"3") != before, change.changesClient3);
        db.RollbackTrans();
        EXPECT_EQ(FingerprintClientRows(db, L"3"), before);
    }
    EXPECT_TRUE(ClientRowExists(db, L"4"));
    EXPECT_FALSE(ClientRowExists(db, L"5"));
}

// One journal and the folders a killed run can leave with it; the rows then
// tell whether the client was committed.
struct RecoveryCase {
    const char* name;
    bool overwrite;       // client 3 overwritten under its ID, or new client 7
    bool folderExisted;
    bool committed;       // the client's rows changed after the journal was written
    std::vector<std::pair<std::string, std::string>> files;  // below Clients
    std::vector<std::string> clientFilesAfter;                // "path=content", beside the untouched ones
};

class RecoveryMachine : public ClientsOnDisk {
public:
    CString ClientsFolder() const { return CString::FromUtf8(s.ClientsFolder().string()); }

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

    // Folders that no journal names, hidden or not, are never touched.
    std::string TreeWithUntouched(std::vector<std::string> clientFiles) const
    {
        clientFiles.push_back(".9.replaced/x=no journal names it");
        clientFiles.push_back("4/c.dat=four");
        return SortedLines(clientFiles);
    }

    void WriteUntouched()
    {
        s.WriteFile("appdata/Quillmere/Lumivex/Clients/4/c.dat", "four");
        s.WriteFile("appdata/Quillmere/Lumivex/Clients/.9.replaced/x", "no journal names it");
    }
};

TEST(ImportRecovery, EachJournalStateLeavesTheFoldersThatMatchTheRows)
{
    const std::vector<RecoveryCase> cases = {
        {"new client rolled back: its folder goes", false, false, false, {{"7/s", "partial"}}, {}},
        {"new client rolled back before its folder was made", false, false, false, {}, {}},
        {"new client committed: its folder stays", false, false, true, {{"7/s", "new"}}, {"7/s=new"}},
        {"new client rolled back into a folder it did not make", false, true, false, {{"7/s", "stale"}},
         {"7/s=stale"}},
        {"overwrite rolled back: the new folder goes, the old comes back", true, true, false,
         {{"3/n", "partial"}, {".3.replaced/o", "old"}}, {"3/o=old"}},
        {"overwrite rolled back before the old folder was set aside", true, true, false, {{"3/o", "old"}},
         {"3/o=old"}},
        {"overwrite rolled back, cut short after the new folder went", true, true, false,
         {{".3.replaced/o", "old"}}, {"3/o=old"}},
        {"overwrite committed: the set-aside folder goes", true, true, true,
         {{"3/n", "new"}, {".3.replaced/o", "old"}}, {"3/n=new"}},
        {"overwrite committed, cut short while the old folder was removed", true, true, true,
         {{"3/n", "new"}, {".3.discarded/o", "old"}}, {"3/n=new"}},
        {"overwrite with the very same rows, cut short while the old folder was removed", true, true, false,
         {{"3/n", "new"}, {".3.discarded/o", "old"}}, {"3/n=new"}},
        {"overwrite of a client without a folder, rolled back", true, false, false, {{"3/n", "partial"}}, {}},
        {"overwrite of a client without a folder, committed", true, false, true, {{"3/n", "new"}}, {"3/n=new"}},
    };
    for (const RecoveryCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecoveryMachine fresh;
        fresh.WriteUntouched();
        for (const auto& [path, content] : c.files)
            fresh.s.WriteFile("appdata/Quillmere/Lumivex/Clients/" + path, content);
        CString failure;
        ASSERT_TRUE(WriteImportJournal(
            fresh.ClientsFolder(),
            Record(c.overwrite ? "3" : "7", c.overwrite, c.folderExisted, FingerprintClientRows(fresh.db, L"3")),
            failure));
        if (c.committed)
            fresh.CommitChange(c.overwrite);
        const std::string rows = fresh.AllRows();

        EXPECT_EQ(fresh.Recover(true), "");
        EXPECT_EQ(Tree(fresh.s.ClientsFolder()), fresh.TreeWithUntouched(c.clientFilesAfter));
        EXPECT_FALSE(fs::exists(fresh.s.ClientsFolder() / kJournalName));
        EXPECT_EQ(fresh.AllRows(), rows) << "rows are never changed";
        EXPECT_EQ(fresh.Recover(true), "") << "a second start finds nothing to do";
        EXPECT_EQ(Tree(fresh.s.ClientsFolder()), fresh.TreeWithUntouched(c.clientFilesAfter));
    }
}

TEST(ImportRecovery, WithoutAJournalOrWithAnUnfinishedOneNothingIsTouched)
{
    RecoveryMachine m;
    auto& s = m.s;
    m.WriteUntouched();
    s.WriteFile("appdata/Quillmere/Lumivex/Clients/7/s", "no journal names it");
    const std::string tree = Tree(s.ClientsFolder());
    EXPECT_EQ(m.Recover(true), "");
    EXPECT_EQ(Tree(s.ClientsFolder()), tree);

    WriteText(s.ClientsFolder() / kJournalName, "tarnby import journal 1\nclient 7\nchange new\n");
    EXPECT_EQ(m.Recover(true), "");
    EXPECT_EQ(Tree(s.ClientsFolder()), tree);
    EXPECT_FALSE(fs::exists(s.ClientsFolder() / kJournalName));
}

TEST(ImportRecovery, AJournalThatCannotBeReadStopsTheImportAndStaysForALook)
{
    RecoveryMachine m;
    auto& s = m.s;
    m.WriteUntouched();
    s.WriteFile("appdata/Quillmere/Lumivex/Clients/7/s", "partial");
    const std::string text = "tarnby import journal 1\nclient 7\nchange sideways\nfolder absent\nrows -\nend\n";
    WriteText(s.ClientsFolder() / kJournalName, text);
    const std::string tree = Tree(s.ClientsFolder());
    EXPECT_EQ(m.Recover(false), "Cannot read the import journal " + (s.ClientsFolder() / kJournalName).string() + "\n");
    EXPECT_EQ(Tree(s.ClientsFolder()), tree);
    EXPECT_EQ(ReadFile(s.ClientsFolder() / kJournalName), text);
}

// The ID of a new client that died is given again: the next client must not
// find the dead one's files in its folder.
TEST(ImportRecoveryRun, ANewClientNeverInheritsTheFilesOfOneThatDiedUnderItsId)
{
    ImportScenario s;
    s.AddPackageClient(1, "Ada");
    s.WriteFile("package/1/a.dat", "ada");
    s.WriteFile("appdata/Quillmere/Lumivex/Clients/1/dead.dat", "dead client");
    WriteText(s.ClientsFolder() / kJournalName,
              "tarnby import journal 1\nclient 1\nchange new\nfolder absent\nrows -\nend\n");

    const ProcessResult run = s.Run();
    EXPECT_EQ(s.Log(), "");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(s.AppQuery("SELECT group_concat(ClientID || FirstName, ',') FROM Clients"), "1Ada");
    EXPECT_EQ(Tree(s.ClientsFolder()), "1/a.dat=ada\n");
    EXPECT_FALSE(fs::exists(s.ClientsFolder() / kJournalName));
}

}
