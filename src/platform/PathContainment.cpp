/*
 * Decides whether a path stays inside a folder by comparing realpath results. A direct entry of
 * the folder that is not a link takes a shortcut needing only lstat. The folder's resolution is
 * cached in mutable members on first use, so later changes to links on the folder's own path are
 * not seen.
 */
#include "platform/PathContainment.h"

#include <cstdlib>
#include <memory>
#include <sys/stat.h>

namespace {

std::optional<std::string> ResolvedPath(const std::string& path)
{
    // With a null buffer realpath allocates the result with malloc, so it is released with free.
    const std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    if (!real)
        return std::nullopt;
    return std::string(real.get());
}

bool IsWithin(const std::string& resolved, std::string root)
{
    if (resolved == root)
        return true;
    // The trailing slash keeps /data/pack from containing /data/package; a root of "/" is not
    // given a second slash.
    if (root.back() != '/')
        root += '/';
    return resolved.compare(0, root.size(), root) == 0;
}

// A name that a folder's listing may give, "." and ".." aside.
bool IsEntryName(const CString& name)
{
    return !name.IsEmpty() && name != L"." && name != L".." && name.Find(L'/') < 0;
}

bool IsPresentAndNotALink(const CString& path)
{
    struct stat info {};
    // lstat looks at the entry itself, so a link is seen as a link and goes on to full resolution.
    return lstat(path.ToUtf8().c_str(), &info) == 0 && !S_ISLNK(info.st_mode);
}

}

CFolderBoundary::CFolderBoundary(const CString& folder) : m_strFolder(folder) {}

bool CFolderBoundary::Contains(const CString& path) const
{
    if (IsPlainEntryOfFolder(path))
        return true;
    const std::optional<std::string>& root = ResolvedFolder();
    if (!root)
        return false;
    const std::optional<std::string> resolved = ResolvedPath(path.ToUtf8());
    return resolved && IsWithin(*resolved, *root);
}

// Resolving the folder and the entry would only add the same name to the
// folder's own resolution.
bool CFolderBoundary::IsPlainEntryOfFolder(const CString& path) const
{
    const CString prefix = m_strFolder + L"/";
    // The remainder must be one name with no slash, so folder/sub/x and folder/.. are resolved
    // fully instead.
    return !m_strFolder.IsEmpty() && path.GetLength() > prefix.GetLength() && path.Left(prefix.GetLength()) == prefix
        && IsEntryName(path.Mid(prefix.GetLength())) && IsPresentAndNotALink(path);
}

const std::optional<std::string>& CFolderBoundary::ResolvedFolder() const
{
    // Resolved only once; a failed resolution is cached as well, and every later call returns
    // false at once.
    if (!m_bFolderResolved) {
        m_resolvedFolder = ResolvedPath(m_strFolder.ToUtf8());
        m_bFolderResolved = true;
    }
    return m_resolvedFolder;
}
