#include "import/ImportRecovery.h"

#include "app/FileSystemUtilities.h"
#include "app/RunLog.h"
#include "import/ClientRows.h"
#include "import/ImportJournal.h"
#include "import/ReplacedFolders.h"
#include "platform/ComError.h"

namespace {

// A new client's row exists only once committed. An overwritten client's rows
// differ from what they were once committed, unless the package held them
// exactly as they were: then the old folder comes back, which matches them
// as well as the new one would.
bool WasCommitted(CADODatabase& db, const CString& clientsFolder, const CImportJournalRecord& record)
{
    if (!record.m_bOverwrite)
        return ClientRowExists(db, record.m_strIdText);
    return EntryExists(clientsFolder + L"/" + DiscardedFolderName(record.m_strIdText))
        || FingerprintClientRows(db, record.m_strIdText) != record.m_strRowsBefore;
}

bool RemoveJournal(const CString& clientsFolder)
{
    if (RemoveImportJournal(clientsFolder))
        return true;
    WriteLog(L"Cannot remove the import journal %s\n", ImportJournalPath(clientsFolder).GetString());
    return false;
}

}

bool RecoverInterruptedImport(CADODatabase& db, const CString& clientsFolder)
{
    CImportJournalRecord record;
    switch (ReadImportJournal(clientsFolder, record)) {
    case ImportJournalState::Absent:
        return true;
    case ImportJournalState::Unfinished:
        return RemoveJournal(clientsFolder);
    case ImportJournalState::Unreadable:
        WriteLog(L"Cannot read the import journal %s\n", ImportJournalPath(clientsFolder).GetString());
        return false;
    case ImportJournalState::Pending:
        break;
    }
    bool committed = false;
    try {
        committed = WasCommitted(db, clientsFolder, record);
    } catch (const CComError& error) {
        WriteLog(L"Cannot read client %s to finish an interrupted import: %s\n", record.m_strIdText.GetString(),
                 (error.HasErrorInfo() ? error.Description() : error.ErrorMessage()).GetString());
        return false;
    }
    return SettleClientImport(clientsFolder, record, committed);
}

bool SettleClientImport(const CString& clientsFolder, const CImportJournalRecord& record, bool bCommitted)
{
    if (!(bCommitted ? SettleCommittedFolders(clientsFolder, record) : SettleRolledBackFolders(clientsFolder, record))) {
        WriteLog(L"Cannot put the folders of client %s in order\n", record.m_strIdText.GetString());
        return false;
    }
    return RemoveJournal(clientsFolder);
}
