#pragma once
#include "platform/Rect.h"
#include "platform/Wnd.h"

// A top-level frame window; here only the owner of the program's dialog.
class CFrameWnd : public CWnd {
public:
    // The platform's default position and size.
    static const CRect rectDefault;

    bool Create(const wchar_t* lpszClassName, const wchar_t* lpszWindowName, DWORD dwStyle,
                const CRect& rect = rectDefault, CWnd* pParentWnd = nullptr, const wchar_t* lpszMenuName = nullptr,
                DWORD dwExStyle = 0);
};
