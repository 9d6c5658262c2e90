#pragma once
#include "platform/CString.h"
#include "platform/WinDef.h"
#include "platform/WindowMessages.h"

#include <vector>

// A window's menu as a list of items. Nothing draws it; choosing an item
// sends its command to the window.
class CMenu {
public:
    struct CItem {
        UINT m_nFlags = MF_STRING;
        UINT_PTR m_nID = 0;
        CString m_strText;
    };

    bool AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, const wchar_t* lpszNewItem = nullptr);
    int GetMenuItemCount() const { return static_cast<int>(m_aItems.size()); }
    const std::vector<CItem>& Items() const { return m_aItems; }
    void RemoveAll() { m_aItems.clear(); }

private:
    std::vector<CItem> m_aItems;
};
