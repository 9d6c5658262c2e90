#include "import/ClientImport.h"

#include "ado/ADODatabase.h"
#include "ado/ADOException.h"
#include "app/FileSystemUtilities.h"
#include "app/RunLog.h"
#include "import/ClientRows.h"
#include "import/ImportRecovery.h"
#include "import/ReplacedFolders.h"
#include "platform/ComError.h"
#include "platform/FolderMove.h"

CClientImport::CClientImport(CADODatabase& db, CString clientsFolder)
    : m_db(db), m_strClientsFolder(std::move(clientsFolder))
{
    m_db.BeginTrans();
}

CClientImport::~CClientImport()
{
    if (!m_bCommitted)
        Undo();
}

bool CClientImport::SetAsideFolder(const CString& idText)
{
    const CString folder = m_strClientsFolder + L"/" + idText;
    CImportJournalRecord record;
    record.m_strIdText = idText;
    record.m_bOverwrite = true;
    record.m_bFolderExisted = EntryExists(folder);
    record.m_strRowsBefore = FingerprintClientRows(m_db, idText);
    CString failure;
    if (!WriteJournal(record, failure)) {
        WriteLog(L"Cannot write the import journal %s: %s\n", ImportJournalPath(m_strClientsFolder).GetString(),
                 failure.GetString());
        return false;
    }
    if (record.m_bFolderExisted && !MoveFile(folder, m_strClientsFolder + L"/" + AsideFolderName(idText))) {
        WriteLog(L"Cannot set aside folder %s\n", folder.GetString());
        return false;
    }
    return true;
}

void CClientImport::NoteTargetFolder(const CString& idText)
{
    // An overwrite wrote its journal when it set the old folder aside.
    if (m_journal)
        return;
    CImportJournalRecord record;
    record.m_strIdText = idText;
    record.m_bFolderExisted = EntryExists(m_strClientsFolder + L"/" + idText);
    CString failure;
    if (!WriteJournal(record, failure))
        throw CComError(E_FAIL, L"Tarnby",
                        L"Cannot write the import journal " + ImportJournalPath(m_strClientsFolder) + L": " + failure);
}

void CClientImport::Commit()
{
    m_db.CommitTrans();
    m_bCommitted = true;
    if (m_journal)
        SettleClientImport(m_strClientsFolder, *m_journal, true);
}

bool CClientImport::WriteJournal(const CImportJournalRecord& record, CString& failure)
{
    if (!WriteImportJournal(m_strClientsFolder, record, failure))
        return false;
    m_journal = record;
    return true;
}

// When the rollback itself fails, what the database holds is not known here:
// the folders stay as they are, and the journal lets the next start decide.
void CClientImport::Undo()
{
    try {
        m_db.RollbackTrans();
    } catch (CADOException* e) {
        e->Delete();
        return;
    } catch (const CComError&) {
        return;
    }
    if (m_journal)
        SettleClientImport(m_strClientsFolder, *m_journal, false);
}
