/*
 * Grants the machine's users group access to a folder through its POSIX access lists.
 * EnsureFolderAccess reads the access list and leaves it alone when it already names an entry;
 * otherwise it adds the group and writes the list back. Only after that, when asked, does
 * GrantInheritedAccess update the default list.
 */
#include "app/FolderAccess.h"

#include "platform/AccessList.h"

namespace {

bool GrantInheritedAccess(const CString& folder, const CAccessList& access, gid_t group)
{
    CAccessList inherited;
    if (!inherited.Read(folder, AclKind::Default))
        return false;
    // A folder without default entries starts them from its own access list,
    // which already holds the grant.
    const bool granted = inherited.IsEmpty() ? inherited.CopyFrom(access) : inherited.GrantGroup(group);
    return granted && inherited.Write(folder, AclKind::Default);
}

}

bool EnsureFolderAccess(const CString& folder, bool bInheritable)
{
    CAccessList access;
    if (!access.Read(folder, AclKind::Access))
        return false;
    // Any named entry, even one that is not the users group, counts as already set up, so a second
    // run changes nothing.
    if (access.HasNamedEntry())
        return true;
    gid_t users = 0;
    if (!LookupUsersGroup(users) || !access.GrantGroup(users) || !access.Write(folder, AclKind::Access))
        return false;
    return !bInheritable || GrantInheritedAccess(folder, access, users);
}
