/*
 * Implements the platform's file and folder calls over stat, chmod, unlink, mkdir, rmdir and
 * getcwd. Each call converts its path to UTF-8 and makes one or two system calls. On failure it
 * records the mapped error through FailWithErrno, then returns false or its failure value. The
 * read-only attribute stands for the owner's write bit alone.
 */
#include "platform/FileSystem.h"

#include "platform/FileErrors.h"

#include <cerrno>
#include <cwchar>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsReadOnly(const struct stat& info)
{
    // Only the owner's bit counts, so a file writable by its group but not its owner reads as
    // read-only.
    return (info.st_mode & S_IWUSR) == 0;
}

}

DWORD GetFileAttributes(const CString& path)
{
    const std::string name = path.ToUtf8();
    struct stat info {};
    if (stat(name.c_str(), &info) != 0) {
        FailWithErrno(errno, name);
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISDIR(info.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    return IsReadOnly(info) ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
}

bool SetFileAttributes(const CString& path, DWORD attributes)
{
    const std::string name = path.ToUtf8();
    struct stat info {};
    if (stat(name.c_str(), &info) != 0)
        return FailWithErrno(errno, name);
    // Drops the file-type bits, since chmod takes only the permission, setuid, setgid and sticky
    // bits.
    mode_t mode = info.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~static_cast<mode_t>(S_IWUSR);
    else
        mode |= S_IWUSR;
    if (chmod(name.c_str(), mode) != 0)
        return FailWithErrno(errno, name);
    return true;
}

bool DeleteFile(const CString& path)
{
    const std::string name = path.ToUtf8();
    struct stat info {};
    // lstat judges a symbolic link itself, so a link is unlinked whatever its target is, even a
    // folder.
    if (lstat(name.c_str(), &info) != 0)
        return FailWithErrno(errno, name);
    if (S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && IsReadOnly(info)))
        return FailWithErrno(EACCES, name);
    if (unlink(name.c_str()) != 0)
        return FailWithErrno(errno, name);
    return true;
}

bool CreateDirectory(const CString& path)
{
    const std::string name = path.ToUtf8();
    if (mkdir(name.c_str(), 0777) != 0)
        return FailWithErrno(errno, name);
    return true;
}

bool RemoveDirectory(const CString& path)
{
    const std::string name = path.ToUtf8();
    if (rmdir(name.c_str()) != 0)
        return FailWithErrno(errno, name);
    return true;
}

DWORD GetCurrentDirectory(DWORD bufferLength, wchar_t* buffer)
{
    char current[PATH_MAX];
    if (getcwd(current, sizeof current) == nullptr) {
        FailWithErrno(errno, ".");
        return 0;
    }
    const CString folder = CString::FromUtf8(current);
    const auto length = static_cast<DWORD>(folder.GetLength());
    // Example: a 10-character path with bufferLength 10 returns 11, the size needed with the
    // terminator; with 11 it copies 11 characters and returns 10.
    if (length >= bufferLength)
        return length + 1;
    std::wmemcpy(buffer, folder.GetString(), length + 1);
    return length;
}
