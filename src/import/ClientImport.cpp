#include "import/ClientImport.h"

#include "ado/ADODatabase.h"
#include "ado/ADOException.h"
#include "app/FileSystemUtilities.h"
#include "app/RunLog.h"
#include "platform/FolderMove.h"

CString CClientImport::AsideFolderName(const CString& idText)
{
    return L"." + idText + L".replaced";
}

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
    if (!EntryExists(folder))
        return true;
    const CString aside = m_strClientsFolder + L"/" + AsideFolderName(idText);
    if (!MoveFile(folder, aside)) {
        WriteLog(L"Cannot set aside folder %s\n", folder.GetString());
        return false;
    }
    m_strAsideFolder = aside;
    m_strAsideOrigin = folder;
    return true;
}

void CClientImport::NoteTargetFolder(const CString& idText)
{
    m_strTargetFolder = m_strClientsFolder + L"/" + idText;
    m_bTargetFolderExisted = EntryExists(m_strTargetFolder);
}

void CClientImport::Commit()
{
    m_db.CommitTrans();
    m_bCommitted = true;
    if (!m_strAsideFolder.IsEmpty())
        RemoveFolderTree(m_strAsideFolder);
}

void CClientImport::Undo()
{
    try {
        m_db.RollbackTrans();
    } catch (CADOException* e) {
        e->Delete();
    } catch (const CComError&) {
    }
    if (!m_strTargetFolder.IsEmpty() && !m_bTargetFolderExisted)
        RemoveFolderTree(m_strTargetFolder);
    if (!m_strAsideFolder.IsEmpty())
        MoveFile(m_strAsideFolder, m_strAsideOrigin);
}
