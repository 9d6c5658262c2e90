#pragma once
#include "platform/CString.h"
#include "platform/HResult.h"
#include "platform/Rect.h"
#include "platform/Wnd.h"

// A dialog template of the program's resources; the rectangle is in dialog
// units, kept as they are since nothing is drawn.
struct CDialogTemplate {
    UINT m_nID = 0;
    CString m_strCaption;
    DWORD m_dwStyle = 0;
    CRect m_rect;
};

// A modal dialog of the headless shell. DoModal makes the window from its
// template, lets OnInitDialog run, then delivers the window's timers as
// WM_TIMER until EndDialog is called.
class CDialog : public CWnd {
public:
    CDialog(CDialogTemplate dialogTemplate, CWnd* pParentWnd);

    // The value given to EndDialog; -1 when the dialog could no longer be
    // ended because no timer was left to deliver.
    virtual std::intptr_t DoModal();
    void EndDialog(int nResult);
    virtual bool OnInitDialog() { return true; }

    const CDialogTemplate& GetTemplate() const { return m_template; }

private:
    void RunModalLoop();

    CDialogTemplate m_template;
    CWnd* m_pParentWnd;
    bool m_bEnded = false;
    int m_nResult = -1;
};
