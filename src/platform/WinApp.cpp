/*
 * Keeps the most recently constructed application as the process-wide one that AfxGetApp returns;
 * AfxGetAppName falls back to the program's short name when there is none.
 */
#include "platform/WinApp.h"

#include <cerrno>

namespace {
CWinApp* s_pApp = nullptr;
}

CWinApp::CWinApp(const wchar_t* lpszAppName)
    : m_strAppName(lpszAppName ? CString(lpszAppName) : CString::FromUtf8(program_invocation_short_name))
{
    s_pApp = this;
}

CWinApp::~CWinApp()
{
    if (s_pApp == this)
        s_pApp = nullptr;
}

bool CWinApp::OnCmdMsg(UINT)
{
    return false;
}

CWinApp* AfxGetApp()
{
    return s_pApp;
}

CString AfxGetAppName()
{
    return s_pApp ? s_pApp->m_strAppName : CString::FromUtf8(program_invocation_short_name);
}

int AfxWinMain(CWinApp& app, const CString& commandLine)
{
    app.m_lpCmdLine = commandLine;
    // ExitInstance's value is the result only when InitInstance fails.
    if (app.InitInstance())
        return app.Run();
    return app.ExitInstance();
}
