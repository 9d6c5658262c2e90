/*
 * Caches the current directory in g_szWorkingFolder on the first successful call, then copies that
 * cached path into each caller's buffer.
 */
#include "app/WorkingFolder.h"

#include "platform/FileSystem.h"

#include <cwchar>

wchar_t g_szWorkingFolder[MAX_PATH] = L"";

void GetWorkingFolder(wchar_t* buffer)
{
    if (g_szWorkingFolder[0] == L'\0') {
        wchar_t current[MAX_PATH];
        const DWORD length = GetCurrentDirectory(MAX_PATH, current);
        if (length == 0 || length >= MAX_PATH)
            return;
        std::wmemcpy(g_szWorkingFolder, current, length + 1);
    }
    std::wcsncpy(buffer, g_szWorkingFolder, MAX_PATH);
}
