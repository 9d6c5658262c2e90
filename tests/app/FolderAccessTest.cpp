/*
 * Tests EnsureFolderAccess on POSIX access lists. Each case sets a folder's access list and,
 * optionally, its default list before the call. If the access list names no user or group, the
 * users group must get rwx with a full mask. If one is named, both lists must stay unchanged. The
 * default entry may be added only when inheritance is asked for. Further tests check that entries
 * created inside a granted folder carry the grant, and that a missing folder makes the call return
 * false.
 */
#include "AclHelpers.h"
#include "FileHelpers.h"
#include "app/FolderAccess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Owner, group and other entries only, with no named entry and no mask.
constexpr const char* kPlainFolder = "u::rwx,g::r-x,o::r-x";

struct AccessCase {
    const char* name;
    const char* access;     // the folder's access list before
    const char* inherited;  // its default list before; null for none
    // Passed as the second argument of EnsureFolderAccess.
    bool bInheritable;
    // False when the access list already names a user or group, in which case both lists must come
    // back unchanged.
    bool bGrantExpected;
};

void PrintTo(const AccessCase& c, std::ostream* os)
{
    *os << c.name;
}

class FolderAccess : public ::testing::TestWithParam<AccessCase> {
protected:
    void SetUp() override
    {
        fs::create_directory(m_folder);
        // A file system without access lists skips the case. The default list is optional per case
        // and must be accepted once the access list was.
        if (SetAcl(m_folder, ACL_TYPE_ACCESS, GetParam().access) == ENOTSUP) {
            GTEST_SKIP() << "the temporary folder's file system has no access lists";
        }
        if (GetParam().inherited) {
            ASSERT_EQ(SetAcl(m_folder, ACL_TYPE_DEFAULT, GetParam().inherited), 0);
        }
    }

    CString Folder() const { return CString::FromUtf8(m_folder.string()); }

    TempDir m_root;
    fs::path m_folder = m_root / "Lumivex";
};

TEST_P(FolderAccess, GrantsTheUsersGroupOnlyWhenNoEntryIsNamed)
{
    const AccessCase& c = GetParam();
    // Both lists are kept as text before the call so an unchanged result can be compared exactly.
    const std::string accessBefore = AclText(m_folder, ACL_TYPE_ACCESS);
    const std::string inheritedBefore = AclText(m_folder, ACL_TYPE_DEFAULT);

    ASSERT_TRUE(EnsureFolderAccess(Folder(), c.bInheritable));

    if (!c.bGrantExpected) {
        EXPECT_EQ(AclText(m_folder, ACL_TYPE_ACCESS), accessBefore);
        EXPECT_EQ(AclText(m_folder, ACL_TYPE_DEFAULT), inheritedBefore);
        return;
    }
    EXPECT_EQ(GroupEntry(m_folder, ACL_TYPE_ACCESS, UsersGroup()), "rwx");
    // The mask must widen to rwx, otherwise it would cut down the group's rwx; other keeps the r-x
    // of the plain list.
    EXPECT_NE(AclText(m_folder, ACL_TYPE_ACCESS).find("mask::rwx"), std::string::npos);
    EXPECT_NE(AclText(m_folder, ACL_TYPE_ACCESS).find("other::r-x"), std::string::npos) << "others gain nothing";
    if (c.bInheritable)
        EXPECT_EQ(GroupEntry(m_folder, ACL_TYPE_DEFAULT, UsersGroup()), "rwx");
    else
        EXPECT_EQ(AclText(m_folder, ACL_TYPE_DEFAULT), inheritedBefore);
}

INSTANTIATE_TEST_SUITE_P(Lists, FolderAccess, ::testing::Values(
    AccessCase{"PlainNotInheritable", kPlainFolder, nullptr, false, true},
    AccessCase{"PlainInheritable", kPlainFolder, nullptr, true, true},
    AccessCase{"NamedUserAlreadyGranted", "u::rwx,g::r-x,o::r-x,u:65534:r--,m::r-x", nullptr, true, false},
    AccessCase{"NamedGroupAlreadyGranted", "u::rwx,g::r-x,o::---,g:65534:---,m::r-x", nullptr, true, false},
    AccessCase{"KeepsOtherInheritedEntries", kPlainFolder, "u::rwx,g::---,o::---,u:65534:r-x,m::r-x", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FolderAccessInheritance, NewEntriesInsideAGrantedFolderInheritTheGrant)
{
    TempDir root;
    // The root gets a plain list so the new folder starts without named entries.
    if (SetAcl(root.Path(), ACL_TYPE_ACCESS, kPlainFolder) == ENOTSUP)
        GTEST_SKIP() << "the temporary folder's file system has no access lists";
    const fs::path folder = root / "Lumivex";
    fs::create_directory(folder);
    ASSERT_TRUE(EnsureFolderAccess(CString::FromUtf8(folder.string()), true));

    fs::create_directory(folder / "Clients");
    WriteBytes(folder / "csdb.qmr", "x");

    EXPECT_EQ(GroupEntry(folder / "Clients", ACL_TYPE_ACCESS, UsersGroup()), "rwx");
    EXPECT_EQ(GroupEntry(folder / "Clients", ACL_TYPE_DEFAULT, UsersGroup()), "rwx");
    // A file has no default list, so only an access entry for the group is required, with any
    // permissions.
    EXPECT_TRUE(GroupEntry(folder / "csdb.qmr", ACL_TYPE_ACCESS, UsersGroup()).has_value());
}

TEST(FolderAccessFailure, MissingFolderIsFalse)
{
    TempDir root;
    EXPECT_FALSE(EnsureFolderAccess(CString::FromUtf8((root / "missing").string()), true));
}

}
