#pragma once
#include "platform/WinDef.h"

class CWnd;

// Icons, cursors and painting of the headless shell: handles are real and
// distinct per resource so that they can be kept, compared and restored, but
// nothing is ever drawn.

HICON LoadIcon(HINSTANCE module, UINT id);
HCURSOR LoadCursor(HINSTANCE module, UINT id);
// Makes the cursor current and returns the one it replaces.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// SM_CXICON and SM_CYICON: the platform's standard icon size.
int GetSystemMetrics(int index);

// The painting context of one WM_PAINT.
class CPaintDC {
public:
    explicit CPaintDC(CWnd* pWnd) : m_pWnd(pWnd) {}
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    WPARAM GetSafeHdc() const { return reinterpret_cast<WPARAM>(this); }
    bool DrawIcon(int x, int y, HICON icon) const;

private:
    CWnd* m_pWnd;
};
