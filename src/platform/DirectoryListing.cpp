#include "platform/DirectoryListing.h"

#include "platform/FileErrors.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

DWORD AttributesOf(DIR* dir, const dirent& entry)
{
    struct stat info {};
    if (fstatat(dirfd(dir), entry.d_name, &info, 0) != 0)
        return entry.d_type == DT_DIR ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    if (S_ISDIR(info.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    return (info.st_mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

}

bool CDirectoryEntry::IsDirectory() const
{
    return (m_dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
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
    entry.m_dwAttributes = AttributesOf(m_pDir.get(), *next);
    return true;
}

void CDirectoryListing::Close()
{
    m_pDir.reset();
}
