#include "platform/DirectoryListing.h"

#include "platform/FileErrors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Whether the entry, its links followed, is a folder; an entry that cannot be
// looked at (a link to nothing, or one removed meanwhile) is not.
bool LeadsToFolder(int folder, const char* name)
{
    struct stat info {};
    return fstatat(folder, name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

// The kind of an entry whose file system does not tell it in the listing.
unsigned char TypeOf(int folder, const char* name)
{
    struct stat info {};
    if (fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return DT_UNKNOWN;
    if (S_ISLNK(info.st_mode))
        return DT_LNK;
    return S_ISDIR(info.st_mode) ? DT_DIR : DT_REG;
}

void DescribeEntry(int folder, const dirent& listed, CDirectoryEntry& entry)
{
    const unsigned char type = listed.d_type == DT_UNKNOWN ? TypeOf(folder, listed.d_name) : listed.d_type;
    entry.m_bSymbolicLink = type == DT_LNK;
    entry.m_bDirectory = type == DT_DIR || (type == DT_LNK && LeadsToFolder(folder, listed.d_name));
}

}

bool CDirectoryListing::Open(const CString& folder)
{
    Close();
    const std::string name = folder.ToUtf8();
    m_pDir.reset(opendir(name.c_str()));
    // Judged as the search for folder + "/*" is: a missing folder is a
    // missing path.
    return m_pDir ? true : FailWithErrno(errno, name + "/*");
}

bool CDirectoryListing::Next(CDirectoryEntry& entry)
{
    if (!m_pDir)
        return false;
    const dirent* next = readdir(m_pDir.get());
    if (next == nullptr)
        return false;
    entry.m_strName = CString::FromUtf8(next->d_name);
    DescribeEntry(dirfd(m_pDir.get()), *next, entry);
    return true;
}

void CDirectoryListing::Close()
{
    m_pDir.reset();
}
