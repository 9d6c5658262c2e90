#include "import/ClientImport.h"

#include "ado/ADODatabase.h"
#include "ado/ADOException.h"
#include "app/FileSystemUtilities.h"
#include "app/RunLog.h"
#include "import/ClientRows.h"
#include "import/ImportBatch.h"
#include "import/ImportRecovery.h"
#include "platform/ComError.h"
#include "platform/FileSystem.h"
#include "platform/FolderMove.h"

CClientImport::CClientImport(CImportBatch& batch, const CString& packageIdText) : m_batch(batch)
{
    m_batch.BeginClient(packageIdText);
    m_batch.Database().BeginSavepoint();
}

CClientImport::~CClientImport()
{
    if (!m_bComplete)
        Undo();
}

bool CClientImport::SetAsideFolder(const CString& idText)
{
    const CString& clientsFolder = m_batch.ClientsFolder();
    const CString folder = clientsFolder + L"/" + idText;
    m_client.m_strIdText = idText;
    m_client.m_bOverwrite = true;
    m_client.m_strRowsBefore = FingerprintClientRows(m_batch.Database(), idText);
    // The new files' folder comes first: an old folder set aside is then
    // never without the name that tells whether its client was committed.
    const CString incoming = clientsFolder + L"/" + IncomingFolderName(m_client);
    if (!CreateDirectory(incoming)) {
        WriteLog(L"Cannot create folder %s\n", incoming.GetString());
        return false;
    }
    m_bFolderPending = true;
    if (EntryExists(folder) && !MoveFile(folder, clientsFolder + L"/" + AsideFolderName(idText))) {
        WriteLog(L"Cannot set aside folder %s\n", folder.GetString());
        return false;
    }
    return true;
}

void CClientImport::NoteNewClient(const CString& idText)
{
    m_client.m_strIdText = idText;
    // A folder already there under the new ID is not this import's: the
    // files go straight into it, and it stays whatever happens.
    m_bFolderPending = !EntryExists(m_batch.ClientsFolder() + L"/" + idText);
}

CString CClientImport::FilesFolder() const
{
    const CString& clientsFolder = m_batch.ClientsFolder();
    return clientsFolder + L"/" + (m_bFolderPending ? IncomingFolderName(m_client) : m_client.m_strIdText);
}

void CClientImport::Complete()
{
    m_batch.Database().ReleaseSavepoint();
    m_bComplete = true;
    m_batch.AddCompleteClient(m_client, m_bFolderPending);
}

// When the savepoint cannot be undone alone, the whole batch is.
void CClientImport::Undo()
{
    try {
        m_batch.Database().RollbackToSavepoint();
    } catch (CADOException* e) {
        e->Delete();
        m_batch.AddBrokenClient(m_client, m_bFolderPending);
        return;
    } catch (const CComError&) {
        m_batch.AddBrokenClient(m_client, m_bFolderPending);
        return;
    }
    if (m_bFolderPending)
        SettleClientImport(m_batch.ClientsFolder(), m_client, false);
}

