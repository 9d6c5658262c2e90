/*
 * Sets up the hidden import dialog for one run. The constructor splits the command line into the
 * source and application folders and resets the run log pointer. OnInitDialog then drops the
 * taskbar button, hides the window, loads the language library from the working folder and starts
 * a 500 ms timer, whose message runs the import (OnTimer). OnPaint and OnQueryDragIcon draw the
 * icon only while the window is minimized.
 */
#include "app/TarnbyDlg.h"

#include "app/ProgramResources.h"
#include "app/RunLog.h"
#include "app/WorkingFolder.h"
#include "platform/Graphics.h"
#include "platform/Library.h"
#include "platform/ResourceStrings.h"
#include "platform/WindowMessages.h"

CTarnbyDlg::CTarnbyDlg(const CString& commandLine, CWnd* pParent)
    : CDialog(TarnbyDialogTemplate(), pParent),
      m_nTimer(0),
      m_hIcon(LoadIcon(AfxGetInstanceHandle(), IDR_MAINFRAME)),
      m_hLangModule(nullptr),
      m_hSavedResource(nullptr)
{
    // Only the first '*' separates: the application folder may hold more.
    const int star = commandLine.Find(L'*');
    // Without a '*' both folders stay empty; for "A*B*C" the source folder is A and the
    // application folder is B*C.
    if (star >= 0) {
        m_strSourceFolder = commandLine.Left(star);
        m_strAppFolder = commandLine.Mid(star + 1);
    }
    g_pLogFile.reset();
}

bool CTarnbyDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ModifyStyleEx(WS_EX_APPWINDOW, 0);
    AddAboutItemToSystemMenu();
    SetIcon(m_hIcon, true);
    SetIcon(m_hIcon, false);
    SetWindowPos(&wndBottom, 110, 110, 0, 0, SWP_HIDEWINDOW);
    LoadLanguageLibrary(L"LumivexLang.dll");
    m_nTimer = SetTimer(1, 500, nullptr);
    return true;
}

// The item has no handler: choosing it does nothing.
void CTarnbyDlg::AddAboutItemToSystemMenu()
{
    CMenu* pSysMenu = GetSystemMenu(false);
    if (pSysMenu == nullptr)
        return;
    const CString strAboutMenu = LoadResourceString(IDS_ABOUTBOX);
    if (strAboutMenu.IsEmpty())
        return;
    pSysMenu->AppendMenu(MF_SEPARATOR);
    pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
}

bool CTarnbyDlg::LoadLanguageLibrary(CString fileName)
{
    if (m_hLangModule != nullptr)
        return true;
    m_hSavedResource = AfxGetResourceHandle();
    wchar_t folder[MAX_PATH] = L"";
    GetWorkingFolder(folder);
    // Without a working folder there is no place to load the library from;
    // the English texts stand in for it.
    if (folder[0] == L'\0')
        return false;
    // The path joins the working folder and the file name with '/': a working folder W gives
    // W/LumivexLang.dll. A failed load leaves m_hLangModule null, so a later call tries again.
    m_hLangModule = LoadLibrary(CString(folder) + L"/" + fileName);
    return m_hLangModule != nullptr;
}

void CTarnbyDlg::OnPaint()
{
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, dc.GetSafeHdc(), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    // The +1 rounds half a pixel up: a 41-pixel-wide client area with a 32-pixel icon gives x =
    // (41 - 32 + 1) / 2 = 5.
    const int x = (rect.Width() - cxIcon + 1) / 2;
    const int y = (rect.Height() - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CTarnbyDlg::OnQueryDragIcon()
{
    return m_hIcon;
}

bool CTarnbyDlg::OpenDatabase(CADODatabase& db, const CString& path)
{
    return db.OpenFile(path, false) == 1;
}
