/*
 * Turns errno values from POSIX calls into the platform's error codes and stores them as the last
 * error. ErrorCodeFromErrno picks the code and touches the file system only for ENOENT.
 * FailWithErrno passes that code to FailWithCode, which sets it and returns false.
 */
#include "platform/FileErrors.h"

#include "platform/LastError.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

bool ParentFolderExists(const std::string& path)
{
    std::string trimmed = path;
    // Trailing slashes are dropped, keeping a lone "/", so "a/b/" is judged by its parent "a" and
    // not by "a/b".
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const auto slash = trimmed.rfind('/');
    // A bare name lies in the current folder, which is taken to exist.
    if (slash == std::string::npos)
        return true;
    // For "/x" the slash is at index 0, so the parent is the root itself.
    const std::string parent = slash == 0 ? std::string("/") : trimmed.substr(0, slash);
    struct stat info {};
    return stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}

DWORD ErrorCodeFromErrno(int error, const std::string& path)
{
    switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ParentFolderExists(path) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOTSUP: return ERROR_NOT_SUPPORTED;
    case EIO: return ERROR_IO_DEVICE;
    default: return ERROR_GEN_FAILURE;
    }
}

bool FailWithErrno(int error, const std::string& path)
{
    return FailWithCode(ErrorCodeFromErrno(error, path));
}

bool FailWithCode(DWORD code)
{
    SetLastError(code);
    return false;
}
