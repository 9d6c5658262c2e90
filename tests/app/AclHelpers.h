#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <sys/acl.h>
#include <sys/types.h>

// Sets an access list given as text ("u::rwx,g::r-x,o::---,..."); the
// error number of acl_set_file, 0 on success.
int SetAcl(const std::filesystem::path& path, acl_type_t type, const std::string& text);
// The list as libacl writes it; empty when there is none.
std::string AclText(const std::filesystem::path& path, acl_type_t type);
// The permissions ("rwx", "r--", ...) of the group's named entry, if any.
std::optional<std::string> GroupEntry(const std::filesystem::path& path, acl_type_t type, gid_t group);
// The group the data folder is granted to.
gid_t UsersGroup();
