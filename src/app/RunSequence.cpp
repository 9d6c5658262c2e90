#include "app/TarnbyDlg.h"

#include "app/DataFolder.h"
#include "app/FileSystemUtilities.h"
#include "app/RunLog.h"
#include "app/RunOutcome.h"
#include "platform/FileCopy.h"
#include "platform/FileSystem.h"
#include "platform/Graphics.h"
#include "platform/LastError.h"
#include "platform/ResourceStrings.h"

#include <cstdio>

namespace {

constexpr int DATA_FOLDER_BUFFER_SIZE = 256;

// Without a data folder there is no log to write to: standard error is the
// only place to say why nothing was imported.
void ReportUnresolvedDataFolder(int result)
{
    const CString message = L"tarnby: no data folder, nothing imported: " + DescribeDataFolderFailure(result) + L"\n";
    std::fputs(message.ToUtf8().c_str(), stderr);
    NoteRunFailure();
}

}

// Any timer message starts the run; the timer is stopped first so that
// nothing starts it again, not even while a prompt of the import is open.
void CTarnbyDlg::OnTimer(UINT_PTR nIDEvent)
{
    KillTimer(m_nTimer);
    const HCURSOR hPreviousCursor = SetCursor(LoadCursor(AfxGetInstanceHandle(), IDC_WAIT_CURSOR));
    RunImport();
    SetCursor(hPreviousCursor);
    CDialog::OnTimer(nIDEvent);
    CloseRunLog();
    EndDialog(0);
}

void CTarnbyDlg::RunImport()
{
    if (!ResolveDataFolder())
        return;
    CreateClientsFolder();
    OpenRunLog(m_strDataFolder + L"/import.log");
    if (!OpenOrRestoreApplicationDatabase())
        return;
    const CString packagePath = m_strSourceFolder + L"/Clients.dat";
    PreparePackageDatabase(packagePath);
    const CString workingCopyPath = m_strDataFolder + L"/Clients.imp";
    if (!CopyPackageToWorkingCopy(packagePath, workingCopyPath))
        return;
    // A failed pass leaves the working copy for a look at what it held.
    if (MergeClientPackage())
        DeleteFile(workingCopyPath);
}

bool CTarnbyDlg::ResolveDataFolder()
{
    wchar_t folder[DATA_FOLDER_BUFFER_SIZE] = L"";
    const int result = GetCommonDataFolder(DATA_FOLDER_BUFFER_SIZE, folder);
    if (!IsDataFolderResolved(result)) {
        ReportUnresolvedDataFolder(result);
        return false;
    }
    m_strDataFolder = folder;
    return true;
}

void CTarnbyDlg::CreateClientsFolder()
{
    const CString clientsFolder = m_strDataFolder + L"/Clients";
    if (!IsDirectory(clientsFolder))
        CreateDirectory(clientsFolder);
}

bool CTarnbyDlg::OpenOrRestoreApplicationDatabase()
{
    const CString databasePath = m_strDataFolder + L"/csdb.qmr";
    if (EntryExists(databasePath) && OpenDatabase(m_db, databasePath))
        return true;
    return RestoreApplicationDatabase(databasePath);
}

// The copy never replaces an existing database: one that is there but does
// not open stays as it is for the user to look at.
bool CTarnbyDlg::RestoreApplicationDatabase(const CString& databasePath)
{
    const CString backupPath = m_strDataFolder + L"/Clients/BackupMain.qmr";
    CString sourcePath = m_strAppFolder + L"/Main.emp";
    if (EntryExists(backupPath)) {
        sourcePath = backupPath;
        WriteLog(L"Main Database file was lost or damaged. Restoring from the last saved backup file.\n");
    }
    if (!CopyFile(sourcePath, databasePath, true)) {
        WriteLog(L"Internal error number %d. Cannot copy file.\n", static_cast<int>(GetLastError()));
        return false;
    }
    if (!OpenDatabase(m_db, databasePath)) {
        WriteLog(L"Cannot open application database.\n");
        return false;
    }
    return true;
}

bool CTarnbyDlg::CopyPackageToWorkingCopy(const CString& packagePath, const CString& workingCopyPath)
{
    if (!CopyFile(packagePath, workingCopyPath, false)) {
        WriteLog(L"Cannot copy file Clients.dat from CD.\n");
        return false;
    }
    // A package from read-only media would carry its read-only state along.
    SetFileAttributes(workingCopyPath, FILE_ATTRIBUTE_NORMAL);
    return true;
}
