#pragma once
#include "platform/CString.h"

#include <dirent.h>
#include <memory>

// One entry of a folder. Whether it is a folder is told with symbolic links
// followed; whether it is a link, without.
struct CDirectoryEntry {
    CString m_strName;
    bool m_bDirectory = false;
    bool m_bSymbolicLink = false;

    bool IsDirectory() const { return m_bDirectory; }
    bool IsSymbolicLink() const { return m_bSymbolicLink; }
};

// Lists every entry of one folder, "." and ".." included, in the order in
// which the file system gives them: the platform's search for folder + "\*.*".
// An entry's kind comes from the listing itself; only links, and entries of
// file systems that do not tell the kind, cost a look at the entry.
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
