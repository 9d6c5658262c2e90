/*
 * Appends items to a menu's list, storing separators without command or text.
 */
#include "platform/Menu.h"

#include "platform/WindowMessages.h"

bool CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const wchar_t* lpszNewItem)
{
    const bool separator = (nFlags & MF_SEPARATOR) != 0;
    // An item that is not a separator needs text; without it nothing is appended.
    if (!separator && lpszNewItem == nullptr)
        return false;
    m_aItems.push_back({nFlags, separator ? 0 : nIDNewItem, separator ? CString() : CString(lpszNewItem)});
    return true;
}
