#pragma once
#include "platform/CString.h"

#include <memory>
#include <sys/acl.h>
#include <sys/types.h>
#include <type_traits>

// Which of a folder's two POSIX access lists: the one that governs the folder
// itself, or the default one that new entries inside it inherit.
enum class AclKind { Access, Default };

// One access list of a file or folder (libacl), owned. Failing calls set the
// last error (LastError.h).
class CAccessList {
public:
    bool Read(const CString& path, AclKind kind);
    bool Write(const CString& path, AclKind kind) const;
    bool CopyFrom(const CAccessList& other);

    // A folder without a default list reads as an empty one.
    bool IsEmpty() const;
    // Any entry that names a user or a group.
    bool HasNamedEntry() const;
    // Gives the group read, write and search, merged into an entry it may
    // already have, and widens the mask so that the entry takes effect.
    bool GrantGroup(gid_t group);

private:
    struct CAclFree {
        void operator()(std::remove_pointer_t<acl_t>* acl) const { acl_free(acl); }
    };
    std::unique_ptr<std::remove_pointer_t<acl_t>, CAclFree> m_pAcl;
};

// The machine's users group, to which the data folder is granted: the group
// named by the build setting TARNBY_USERS_GROUP. False when it does not exist.
bool LookupUsersGroup(gid_t& group);
