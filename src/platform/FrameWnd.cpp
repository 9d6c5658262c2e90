/*
 * Creating a frame only hands its title, styles, rectangle and parent to CreateState, ignoring
 * class and menu names, and always reports success.
 */
#include "platform/FrameWnd.h"

const CRect CFrameWnd::rectDefault{0, 0, 0, 0};

bool CFrameWnd::Create(const wchar_t*, const wchar_t* lpszWindowName, DWORD dwStyle, const CRect& rect,
                       CWnd* pParentWnd, const wchar_t*, DWORD dwExStyle)
{
    CreateState(lpszWindowName ? CString(lpszWindowName) : CString(), dwStyle, dwExStyle, rect, pParentWnd);
    return true;
}
