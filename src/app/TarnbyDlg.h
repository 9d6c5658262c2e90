#pragma once
#include "ado/ADOColumnDef.h"
#include "ado/ADODatabase.h"
#include "ado/ADORecordset.h"
#include "app/Resource.h"
#include "platform/CString.h"
#include "platform/Dialog.h"
#include "platform/WinDef.h"

class CRecClients;
class CRecSessions;

// The hidden import dialog. It carries the state of one run (the three
// folders, the application database and the language library) and runs the
// whole import from its first timer message. The import operations are its
// member functions (src/import).
class CTarnbyDlg : public CDialog {
public:
    enum { IDD = IDD_TARNBY_DIALOG };

    // The command line names the source folder and the application folder,
    // joined by the first '*'.
    CTarnbyDlg(const CString& commandLine, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    bool LoadLanguageLibrary(CString fileName);

    // The client import pass and its parts.
    bool MergeClientPackage();
    // With pFailure, a failure's description is kept there for the run log.
    bool OpenRecordTable(CADORecordset& record, CString* pFailure = nullptr);
    bool CopyClientRecord(CRecClients& target, CRecClients& source);
    CString LoadLanguageString(unsigned int id);
    // False when a session cannot be saved: the client then fails as a whole.
    bool CopySessionRows(CRecSessions& target, CRecSessions& source, long lTargetID);
    bool CopyClientFolder(const CString& source, const CString& destination);
    bool ClearClientData(const CString& clientsFolder, const CString& idText, CRecSessions& sessions);
    void PreparePackageDatabase(CString path);
    bool EnsureColumn(CADODatabase& db, const CString& table, CADOColumnDef column);
    // Opens a database file; true only when it opened.
    bool OpenDatabase(CADODatabase& db, const CString& path);

    UINT_PTR m_nTimer;
    HICON m_hIcon;
    CString m_strAppFolder;
    CString m_strDataFolder;
    CString m_strSourceFolder;
    CADODatabase m_db;
    // The language library, once loaded, stays loaded until the process ends.
    HMODULE m_hLangModule;
    HMODULE m_hSavedResource;

protected:
    // The run sequence: the whole import, once.
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnPaint() override;
    HCURSOR OnQueryDragIcon() override;

private:
    void AddAboutItemToSystemMenu();
    void RunImport();
    bool ResolveDataFolder();
    void CreateClientsFolder();
    bool OpenOrRestoreApplicationDatabase();
    bool RestoreApplicationDatabase(const CString& databasePath);
    bool CopyPackageToWorkingCopy(const CString& packagePath, const CString& workingCopyPath);
};
