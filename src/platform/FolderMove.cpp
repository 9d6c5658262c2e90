#include "platform/FolderMove.h"

#include "platform/FileErrors.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

bool MoveFile(const CString& existing, const CString& newName)
{
    const std::string from = existing.ToUtf8();
    const std::string to = newName.ToUtf8();
    // renameat2 with RENAME_NOREPLACE never replaces the target, even one
    // that appears between a check and the rename.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        return FailWithErrno(errno, errno == EEXIST ? to : from);
    return true;
}

bool RemoveFolderTree(const CString& path)
{
    namespace fs = std::filesystem;
    const fs::path root = path.ToUtf8();
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(root, ec)))
        return true;
    // Folders need write permission for their entries to be removed.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root, ec);
    if (ec)
        return FailWithErrno(ec.value(), root.string());
    return true;
}
