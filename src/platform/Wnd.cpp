/*
 * Keeps a window's state in memory and runs messages synchronously: SendMessage records the
 * current message and calls the virtual WindowProc, whose handlers may call Default to reach
 * DefWindowProc with that same message. Icons change only through that path, WM_SETICON being the
 * one message DefWindowProc acts on. Timers are a list of IDs and due times that a run loop reads
 * through NextTimer.
 */
#include "platform/Wnd.h"

#include "platform/WindowMessages.h"

#include <algorithm>
#include <tuple>
#include <utility>

// Compared only by address in SetWindowPos; wndBottom marks the window as at the bottom, and any
// other non-null pointer clears that mark.
const CWnd CWnd::wndTop;
const CWnd CWnd::wndBottom;

bool CWnd::ModifyStyle(DWORD remove, DWORD add)
{
    const DWORD before = m_dwStyle;
    // Clears before it adds, so a bit in both masks ends up set; e.g. style 0x3, remove 0x1, add
    // 0x1 stays 0x3 and returns false.
    m_dwStyle = (m_dwStyle & ~remove) | add;
    return m_dwStyle != before;
}

bool CWnd::ModifyStyleEx(DWORD remove, DWORD add)
{
    const DWORD before = m_dwExStyle;
    m_dwExStyle = (m_dwExStyle & ~remove) | add;
    return m_dwExStyle != before;
}

bool CWnd::IsWindowVisible() const
{
    return (m_dwStyle & WS_VISIBLE) != 0;
}

bool CWnd::IsIconic() const
{
    return (m_dwStyle & WS_MINIMIZE) != 0;
}

bool CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    // A move keeps the current width and height, and the size step below measures from the moved
    // corner, so both can apply in one call.
    if (!(nFlags & SWP_NOMOVE)) {
        m_rect = {x, y, x + m_rect.Width(), y + m_rect.Height()};
    }
    if (!(nFlags & SWP_NOSIZE)) {
        m_rect.right = m_rect.left + cx;
        m_rect.bottom = m_rect.top + cy;
    }
    if (!(nFlags & SWP_NOZORDER) && pWndInsertAfter != nullptr)
        m_bAtBottom = pWndInsertAfter == &wndBottom;
    if (nFlags & SWP_HIDEWINDOW)
        m_dwStyle &= ~WS_VISIBLE;
    else if (nFlags & SWP_SHOWWINDOW)
        m_dwStyle |= WS_VISIBLE;
    return true;
}

void CWnd::GetClientRect(CRect* pRect) const
{
    *pRect = {0, 0, m_rect.Width(), m_rect.Height()};
}

HICON CWnd::SetIcon(HICON hIcon, bool bBigIcon)
{
    const auto previous = SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon));
    return reinterpret_cast<HICON>(previous);
}

CMenu* CWnd::GetSystemMenu(bool bRevert)
{
    if (bRevert) {
        m_systemMenu.RemoveAll();
        return nullptr;
    }
    return (m_dwStyle & WS_SYSMENU) ? &m_systemMenu : nullptr;
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void*)
{
    // Setting an ID that is already pending replaces its due time instead of adding a second
    // entry.
    KillTimer(nIDEvent);
    m_aTimers.push_back({nIDEvent, std::chrono::steady_clock::now() + std::chrono::milliseconds(nElapse)});
    return nIDEvent;
}

bool CWnd::KillTimer(UINT_PTR nIDEvent)
{
    return std::erase_if(m_aTimers, [nIDEvent](const CTimer& timer) { return timer.m_nID == nIDEvent; }) > 0;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Saving and restoring the current message lets a handler send another message and still call
    // Default for its own afterwards.
    const auto saved = std::make_tuple(m_nCurrentMessage, m_wCurrentParam, m_lCurrentParam);
    m_nCurrentMessage = message;
    m_wCurrentParam = wParam;
    m_lCurrentParam = lParam;
    const LRESULT result = WindowProc(message, wParam, lParam);
    std::tie(m_nCurrentMessage, m_wCurrentParam, m_lCurrentParam) = saved;
    return result;
}

void CWnd::CreateState(const CString& text, DWORD style, DWORD exStyle, const CRect& rect, CWnd* pParent)
{
    m_strText = text;
    m_dwStyle = style;
    m_dwExStyle = exStyle;
    m_rect = rect;
    m_pParent = pParent;
}

void CWnd::DestroyState()
{
    m_aTimers.clear();
    m_dwStyle &= ~WS_VISIBLE;
}

std::optional<CWnd::CTimer> CWnd::NextTimer() const
{
    // The earliest due time wins; among equal times the one set first, since entries keep their
    // order and min_element returns the first minimum.
    const auto next = std::min_element(m_aTimers.begin(), m_aTimers.end(),
                                       [](const CTimer& a, const CTimer& b) { return a.m_due < b.m_due; });
    if (next == m_aTimers.end())
        return std::nullopt;
    return *next;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(OnQueryDragIcon());
    default:
        return DefWindowProc(message, wParam, lParam);
    }
}

void CWnd::OnTimer(UINT_PTR)
{
    Default();
}

void CWnd::OnPaint()
{
    Default();
}

HCURSOR CWnd::OnQueryDragIcon()
{
    return reinterpret_cast<HCURSOR>(Default());
}

LRESULT CWnd::Default()
{
    return DefWindowProc(m_nCurrentMessage, m_wCurrentParam, m_lCurrentParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_SETICON)
        return 0;
    // Any wParam other than ICON_BIG selects the small-icon slot; the old handle is returned,
    // which SetIcon passes back to its caller.
    HICON& slot = wParam == ICON_BIG ? m_hBigIcon : m_hSmallIcon;
    return reinterpret_cast<LRESULT>(std::exchange(slot, reinterpret_cast<HICON>(lParam)));
}
