#pragma once
#include "platform/CString.h"
#include "platform/HResult.h"

#include <dirent.h>
#include <memory>

// One entry of a folder with its attributes (FileSystem.h), symbolic links
// followed.
struct CDirectoryEntry {
    CString m_strName;
    DWORD m_dwAttributes = 0;

    bool IsDirectory() const;
};

// Lists every entry of one folder, "." and ".." included, in the order in
// which the file system gives them: the platform's search for folder + "\*.*".
class CDirectoryListing {
public:
    CDirectoryListing() = default;
    CDirectoryListing(const CDirectoryListing&) = delete;
    CDirectoryListing& operator=(const CDirectoryListing&) = delete;

    // False, with the last error set, when the folder cannot be listed.
    bool Open(const CString& folder);
    // False at the end of the listing.
    bool Next(CDirectoryEntry& entry);
    void Close();

private:
    struct CCloseDir {
        void operator()(DIR* dir) const { closedir(dir); }
    };
    std::unique_ptr<DIR, CCloseDir> m_pDir;
};
