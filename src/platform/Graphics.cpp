/*
 * Gives icons and cursors stable handles without drawing anything. Each (module, kind, id) triple
 * owns one map entry, and that entry's address serves as its handle. One static holds the current
 * cursor for SetCursor and GetCursor.
 */
#include "platform/Graphics.h"

#include "platform/WindowMessages.h"

#include <map>
#include <tuple>
#include <utility>

namespace {

enum class ResourceKind { Icon, Cursor };

// One token per loaded resource; its address is the resource's handle.
const void* ResourceHandle(HINSTANCE module, ResourceKind kind, UINT id)
{
    // std::map never moves its nodes, so the same triple always yields the same address, and
    // distinct triples yield distinct ones.
    static std::map<std::tuple<HINSTANCE, ResourceKind, UINT>, char> s_tokens;
    return &s_tokens[{module, kind, id}];
}

HCURSOR& CurrentCursor()
{
    static HCURSOR s_cursor = nullptr;
    return s_cursor;
}

}

HICON LoadIcon(HINSTANCE module, UINT id)
{
    return ResourceHandle(module, ResourceKind::Icon, id);
}

HCURSOR LoadCursor(HINSTANCE module, UINT id)
{
    return ResourceHandle(module, ResourceKind::Cursor, id);
}

HCURSOR SetCursor(HCURSOR cursor)
{
    return std::exchange(CurrentCursor(), cursor);
}

HCURSOR GetCursor()
{
    return CurrentCursor();
}

int GetSystemMetrics(int index)
{
    return index == SM_CXICON || index == SM_CYICON ? 32 : 0;
}

bool CPaintDC::DrawIcon(int, int, HICON icon) const
{
    return m_pWnd != nullptr && icon != nullptr;
}
