#pragma once
#include "platform/CString.h"
#include "platform/WinDef.h"
#include "platform/Wnd.h"

// The application object: one per process, made at static initialisation.
// AfxWinMain gives it the command line and runs its InitInstance; the
// program ends when InitInstance returns false.
class CWinApp {
public:
    // Without a name of its own the application is named after the program file.
    explicit CWinApp(const wchar_t* lpszAppName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual bool InitInstance() { return true; }
    // The message loop of a program with windows of its own; this shell has
    // none, so it ends at once.
    virtual int Run() { return ExitInstance(); }
    virtual int ExitInstance() { return 0; }
    // Routes a command to its handler; true when one handled it.
    virtual bool OnCmdMsg(UINT nID);
    // The standard help handler; there is no help system to open.
    void OnHelp() {}

    CWnd* m_pMainWnd = nullptr;
    CString m_lpCmdLine;
    CString m_strAppName;
};

CWinApp* AfxGetApp();
CString AfxGetAppName();

// Runs the application with the program's command line (the arguments
// without the program's name); returns the value of Run or ExitInstance.
int AfxWinMain(CWinApp& app, const CString& commandLine);
