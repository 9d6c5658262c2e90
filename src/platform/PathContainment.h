#pragma once
#include "platform/CString.h"

#include <optional>
#include <string>

// A folder that paths read through it must not leave, such as a package from
// outside: whether a path, with every symbolic link on the way resolved, lies
// inside the folder or is it.
class CFolderBoundary {
public:
    explicit CFolderBoundary(const CString& folder);

    // False when the path or the folder cannot be resolved. An entry named
    // directly in the folder (folder + "/" + name) is inside it unless it is a
    // link, which takes one look at the entry; any other path is resolved, and
    // the folder is resolved once, when first needed.
    bool Contains(const CString& path) const;

private:
    bool IsPlainEntryOfFolder(const CString& path) const;
    const std::optional<std::string>& ResolvedFolder() const;

    CString m_strFolder;
    mutable bool m_bFolderResolved = false;
    mutable std::optional<std::string> m_resolvedFolder;
};
