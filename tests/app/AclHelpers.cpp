/*
 * Wraps libacl for the tests to set, read and inspect POSIX access lists on files. Every list,
 * text buffer and qualifier is released through acl_free by a unique_ptr deleter.
 */
#include "AclHelpers.h"

#include "platform/AccessList.h"

#include <acl/libacl.h>
#include <cerrno>
#include <memory>
#include <stdexcept>

namespace {

// The deleter serves lists, text and qualifiers alike, because acl_free takes any libacl object.
struct AclFree {
    void operator()(void* object) const { acl_free(object); }
};

using AclPtr = std::unique_ptr<std::remove_pointer_t<acl_t>, AclFree>;

}

int SetAcl(const std::filesystem::path& path, acl_type_t type, const std::string& text)
{
    const AclPtr acl(acl_from_text(text.c_str()));
    if (!acl)
        throw std::invalid_argument("bad access list text: " + text);
    // errno is read straight after the failing call, before anything else can change it.
    return acl_set_file(path.c_str(), type, acl.get()) == 0 ? 0 : errno;
}

std::string AclText(const std::filesystem::path& path, acl_type_t type)
{
    const AclPtr acl(acl_get_file(path.c_str(), type));
    // A missing list or one with no entries gives empty text, so an absent default list compares
    // equal to "".
    if (!acl || acl_entries(acl.get()) <= 0)
        return std::string();
    const std::unique_ptr<char, AclFree> text(acl_to_text(acl.get(), nullptr));
    return text ? std::string(text.get()) : std::string();
}

std::optional<std::string> GroupEntry(const std::filesystem::path& path, acl_type_t type, gid_t group)
{
    const AclPtr acl(acl_get_file(path.c_str(), type));
    if (!acl)
        return std::nullopt;
    acl_entry_t entry;
    // Walks entries until acl_get_entry stops returning 1, skipping all but named group entries
    // whose qualifier is the wanted group; the first match answers.
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl.get(), which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        if (acl_get_tag_type(entry, &tag) != 0 || tag != ACL_GROUP)
            continue;
        const std::unique_ptr<gid_t, AclFree> qualifier(static_cast<gid_t*>(acl_get_qualifier(entry)));
        if (!qualifier || *qualifier != group)
            continue;
        acl_permset_t permissions;
        acl_get_permset(entry, &permissions);
        // Builds the ls-style triple; read plus execute, for example, gives "r-x".
        std::string text = "---";
        if (acl_get_perm(permissions, ACL_READ) == 1)
            text[0] = 'r';
        if (acl_get_perm(permissions, ACL_WRITE) == 1)
            text[1] = 'w';
        if (acl_get_perm(permissions, ACL_EXECUTE) == 1)
            text[2] = 'x';
        return text;
    }
    return std::nullopt;
}

gid_t UsersGroup()
{
    gid_t group = 0;
    if (!LookupUsersGroup(group))
        throw std::runtime_error("the users group of the build does not exist on this machine");
    return group;
}
