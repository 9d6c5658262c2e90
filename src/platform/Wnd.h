#pragma once
#include "platform/CString.h"
#include "platform/Menu.h"
#include "platform/Rect.h"
#include "platform/WinDef.h"

#include <chrono>
#include <optional>
#include <vector>

// A window of the headless shell: its style, position, icons, system menu
// and timers are kept as state, nothing is drawn. Messages reach the
// handlers through WindowProc, the window's message map.
class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Stand-ins for the z-order positions of SetWindowPos.
    static const CWnd wndTop;
    static const CWnd wndBottom;

    CWnd* GetParent() const { return m_pParent; }
    const CString& GetWindowText() const { return m_strText; }
    DWORD GetStyle() const { return m_dwStyle; }
    DWORD GetExStyle() const { return m_dwExStyle; }
    bool ModifyStyle(DWORD remove, DWORD add);
    bool ModifyStyleEx(DWORD remove, DWORD add);
    bool IsWindowVisible() const;
    bool IsIconic() const;

    bool SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    CRect GetWindowRect() const { return m_rect; }
    void GetClientRect(CRect* pRect) const;
    bool IsAtBottom() const { return m_bAtBottom; }

    HICON SetIcon(HICON hIcon, bool bBigIcon);
    HICON GetIcon(bool bBigIcon) const { return bBigIcon ? m_hBigIcon : m_hSmallIcon; }

    // The system menu when the window has one (WS_SYSMENU); bRevert puts it
    // back to its original, empty state and returns null.
    CMenu* GetSystemMenu(bool bRevert);

    // One-shot timers: a timer fires once, nIDEvent as WM_TIMER's wParam,
    // and is then gone. The modal run loop delivers them.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* lpfnTimer);
    bool KillTimer(UINT_PTR nIDEvent);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

protected:
    struct CTimer {
        UINT_PTR m_nID;
        std::chrono::steady_clock::time_point m_due;
    };

    void CreateState(const CString& text, DWORD style, DWORD exStyle, const CRect& rect, CWnd* pParent);
    void DestroyState();
    std::optional<CTimer> NextTimer() const;

    // The message map: routes a message to its handler.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void OnTimer(UINT_PTR nIDEvent);
    virtual void OnPaint();
    virtual HCURSOR OnQueryDragIcon();
    // The default handling of the message being handled.
    LRESULT Default();

private:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    CWnd* m_pParent = nullptr;
    CString m_strText;
    DWORD m_dwStyle = 0;
    DWORD m_dwExStyle = 0;
    CRect m_rect;
    bool m_bAtBottom = false;
    HICON m_hBigIcon = nullptr;
    HICON m_hSmallIcon = nullptr;
    CMenu m_systemMenu;
    std::vector<CTimer> m_aTimers;
    UINT m_nCurrentMessage = 0;
    WPARAM m_wCurrentParam = 0;
    LPARAM m_lCurrentParam = 0;
};
