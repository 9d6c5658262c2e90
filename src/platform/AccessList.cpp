/*
 * Wraps one libacl list, which the object owns. Read loads a path's access or default list, Write
 * checks it and sets it on a path, and CopyFrom duplicates another object's list. GrantGroup
 * changes only the list in memory; the file sees the change only through a later Write.
 * LookupUsersGroup turns the configured group name into a gid. Every failure returns false through
 * FailWithErrno or FailWithCode.
 */
#include "platform/AccessList.h"

#include "platform/FileErrors.h"
#include "platform/LastError.h"

#include <acl/libacl.h>
#include <cerrno>
#include <grp.h>
#include <vector>

#ifndef TARNBY_USERS_GROUP
// The group name is "users" unless the build defines TARNBY_USERS_GROUP.
#define TARNBY_USERS_GROUP "users"
#endif

namespace {

acl_type_t TypeOf(AclKind kind)
{
    return kind == AclKind::Access ? ACL_TYPE_ACCESS : ACL_TYPE_DEFAULT;
}

bool IsNamedTag(acl_tag_t tag)
{
    return tag == ACL_USER || tag == ACL_GROUP;
}

// The group's entry in the list, or a new one when it has none.
bool FindOrCreateGroupEntry(acl_t& acl, gid_t group, acl_entry_t& entry)
{
    // acl_get_entry returns 1 while entries remain, 0 at the end and -1 on error, so either of the
    // last two ends the walk.
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        if (acl_get_tag_type(entry, &tag) != 0 || tag != ACL_GROUP)
            continue;
        // The qualifier is an allocated copy, so it is freed before any return.
        auto* qualifier = static_cast<gid_t*>(acl_get_qualifier(entry));
        const bool same = qualifier != nullptr && *qualifier == group;
        acl_free(qualifier);
        if (same)
            return true;
    }
    // acl_create_entry may move the list, so the caller's acl_t is taken by reference and stays
    // current.
    return acl_create_entry(&acl, &entry) == 0 && acl_set_tag_type(entry, ACL_GROUP) == 0
        && acl_set_qualifier(entry, &group) == 0;
}

bool AddReadWriteSearch(acl_entry_t entry)
{
    acl_permset_t permissions;
    // Permissions are added to those the entry already holds. An existing group entry keeps its
    // other bits.
    return acl_get_permset(entry, &permissions) == 0 && acl_add_perm(permissions, ACL_READ) == 0
        && acl_add_perm(permissions, ACL_WRITE) == 0 && acl_add_perm(permissions, ACL_EXECUTE) == 0
        && acl_set_permset(entry, permissions) == 0;
}

}

bool CAccessList::Read(const CString& path, AclKind kind)
{
    const std::string name = path.ToUtf8();
    m_pAcl.reset(acl_get_file(name.c_str(), TypeOf(kind)));
    return m_pAcl ? true : FailWithErrno(errno, name);
}

bool CAccessList::Write(const CString& path, AclKind kind) const
{
    // acl_valid rejects a list that lacks a required entry or holds a duplicate, so an unreadable
    // list is never written.
    if (!m_pAcl || acl_valid(m_pAcl.get()) != 0)
        return FailWithCode(ERROR_INVALID_PARAMETER);
    const std::string name = path.ToUtf8();
    if (acl_set_file(name.c_str(), TypeOf(kind), m_pAcl.get()) != 0)
        return FailWithErrno(errno, name);
    return true;
}

bool CAccessList::CopyFrom(const CAccessList& other)
{
    if (!other.m_pAcl)
        return FailWithCode(ERROR_INVALID_PARAMETER);
    m_pAcl.reset(acl_dup(other.m_pAcl.get()));
    return m_pAcl ? true : FailWithErrno(errno, std::string());
}

bool CAccessList::IsEmpty() const
{
    // acl_entries returns -1 on error, and that counts as empty too.
    return !m_pAcl || acl_entries(m_pAcl.get()) <= 0;
}

bool CAccessList::HasNamedEntry() const
{
    if (!m_pAcl)
        return false;
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(m_pAcl.get(), which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        if (acl_get_tag_type(entry, &tag) == 0 && IsNamedTag(tag))
            return true;
    }
    return false;
}

bool CAccessList::GrantGroup(gid_t group)
{
    if (!m_pAcl)
        return FailWithCode(ERROR_INVALID_PARAMETER);
    // The raw pointer is handed to calls that may replace it. reset takes back whatever pointer
    // results, even after a failure.
    acl_t acl = m_pAcl.release();
    acl_entry_t entry;
    const bool granted = FindOrCreateGroupEntry(acl, group, entry) && AddReadWriteSearch(entry)
        && acl_calc_mask(&acl) == 0;
    // errno is captured right after the chain that may have failed, before ownership is restored.
    const int error = errno;
    m_pAcl.reset(acl);
    return granted ? true : FailWithErrno(error, std::string());
}

bool LookupUsersGroup(gid_t& group)
{
    std::vector<char> buffer(4096);
    struct group entry {};
    struct group* found = nullptr;
    int error;
    // getgrnam_r returns its error code directly. ERANGE means the buffer was too small, so it
    // doubles: 4096, 8192, and so on.
    while ((error = getgrnam_r(TARNBY_USERS_GROUP, &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (error != 0)
        return FailWithErrno(error, std::string());
    // A result of 0 with no entry found means the group does not exist.
    if (found == nullptr)
        return FailWithCode(ERROR_NONE_MAPPED);
    group = found->gr_gid;
    return true;
}
