/*
 * Defines the application object: InitInstance runs the import dialog modally, owned by a hidden
 * frame, then returns false. OnCmdMsg sends ID_HELP to OnHelp.
 */
#include "app/TarnbyApp.h"

#include "app/ProgramResources.h"
#include "app/Resource.h"
#include "app/TarnbyDlg.h"
#include "platform/FrameWnd.h"
#include "platform/WindowMessages.h"

#include <memory>

CTarnbyApp theApp;

CTarnbyApp::CTarnbyApp()
{
    RegisterProgramStrings();
}

bool CTarnbyApp::InitInstance()
{
    // The invisible owner of the dialog; it outlives the dialog.
    const auto pFrame = std::make_unique<CFrameWnd>();
    pFrame->Create(nullptr, L"", WS_OVERLAPPEDWINDOW);
    CTarnbyDlg dlg(m_lpCmdLine, pFrame.get());
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // m_pMainWnd points at the local dialog, so it is cleared before dlg goes out of scope.
    m_pMainWnd = nullptr;
    return false;
}

bool CTarnbyApp::OnCmdMsg(UINT nID)
{
    if (nID != ID_HELP)
        return CWinApp::OnCmdMsg(nID);
    OnHelp();
    return true;
}
