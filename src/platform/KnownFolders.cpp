/*
 * Resolves the two shell application-data folders from environment variables, with fallbacks. It
 * checks that the result is an existing folder, then copies it, terminated, into the caller's
 * MAX_PATH buffer.
 */
#include "platform/KnownFolders.h"

#include "platform/CString.h"
#include "platform/WinDef.h"

#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

std::optional<std::string> Variable(const char* name)
{
    const char* value = std::getenv(name);
    // An empty value is treated like an unset one, so the next fallback is tried.
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

std::optional<std::string> LocalAppDataFolder()
{
    if (auto folder = Variable("TARNBY_LOCAL_APPDATA"))
        return folder;
    if (auto folder = Variable("XDG_DATA_HOME"))
        return folder;
    // Example: with HOME=/home/u and neither override set, the result is /home/u/.local/share.
    if (auto home = Variable("HOME"))
        return *home + "/.local/share";
    return std::nullopt;
}

std::optional<std::string> CommonAppDataFolder()
{
    if (auto folder = Variable("TARNBY_COMMON_APPDATA"))
        return folder;
    return std::string("/var/lib");
}

bool IsExistingFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}

HRESULT SHGetFolderPath(int csidl, wchar_t* path)
{
    std::optional<std::string> folder;
    if (csidl == CSIDL_LOCAL_APPDATA)
        folder = LocalAppDataFolder();
    else if (csidl == CSIDL_COMMON_APPDATA)
        folder = CommonAppDataFolder();
    else
        return E_INVALIDARG;
    if (!folder || !IsExistingFolder(*folder))
        return E_FAIL;
    const CString text = CString::FromUtf8(*folder);
    // The length is counted in wide characters after conversion, so a path of exactly MAX_PATH
    // characters fails because the terminator needs one more slot.
    if (text.GetLength() >= MAX_PATH)
        return E_FAIL;
    std::wmemcpy(path, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
    return S_OK;
}
