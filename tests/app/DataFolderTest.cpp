/*
 * Checks GetCommonDataFolder and BuildDataFolder. They place a company folder and a product folder
 * under a base taken from environment variables, write the product path into a caller's wide
 * buffer and return a status code. Each case points the relevant variable at a temporary folder
 * through EnvironmentScope and gives that base an access list, skipping where the file system has
 * none. The checks cover the return code, the buffer contents afterwards, which folders exist and
 * the group entries libacl reports.
 */
#include "AclHelpers.h"
#include "FileHelpers.h"
#include "app/DataFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cwchar>

namespace fs = std::filesystem;

namespace {

constexpr int kBufferSize = 256;

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Setting a plain list doubles as the support check: ENOTSUP skips the test.
        if (SetAcl(m_common.Path(), ACL_TYPE_ACCESS, "u::rwx,g::r-x,o::r-x") == ENOTSUP)
            GTEST_SKIP() << "the temporary folder's file system has no access lists";
    }

    // The size passed is the capacity claimed for the buffer, which may be smaller than the array
    // so cut-off can be tested.
    int Build(int size = kBufferSize) { return GetCommonDataFolder(size, m_buffer); }
    CString Expected() const { return CString::FromUtf8(m_product.string()); }

    TempDir m_common;
    // Declared after m_common because members are built in order and this one needs m_common's
    // path.
    EnvironmentScope m_environment{"TARNBY_COMMON_APPDATA", m_common.Path().c_str()};
    fs::path m_company = m_common / "Quillmere";
    fs::path m_product = m_company / "Lumivex";
    // Pre-filled so a test can tell whether the buffer was written at all.
    wchar_t m_buffer[kBufferSize] = L"untouched";
};

TEST_F(DataFolderTest, FirstRunCreatesBothFoldersWithTheirGrants)
{
    EXPECT_EQ(Build(), DATA_FOLDER_READY);

    EXPECT_EQ(CString(m_buffer), Expected());
    EXPECT_TRUE(fs::is_directory(m_product));
    // The company folder gets a named group entry with rwx but no default list, so its grant is
    // not inherited; the product folder has both, so items created inside it inherit the grant.
    EXPECT_EQ(GroupEntry(m_company, ACL_TYPE_ACCESS, UsersGroup()), "rwx");
    EXPECT_EQ(AclText(m_company, ACL_TYPE_DEFAULT), "") << "the company folder's grant is not inherited";
    EXPECT_EQ(GroupEntry(m_product, ACL_TYPE_ACCESS, UsersGroup()), "rwx");
    EXPECT_EQ(GroupEntry(m_product, ACL_TYPE_DEFAULT, UsersGroup()), "rwx");
}

TEST_F(DataFolderTest, LaterRunsLeaveTheAccessListsAsTheyAre)
{
    ASSERT_EQ(Build(), DATA_FOLDER_READY);
    const std::string company = AclText(m_company, ACL_TYPE_ACCESS);
    const std::string product = AclText(m_product, ACL_TYPE_ACCESS) + AclText(m_product, ACL_TYPE_DEFAULT);

    // A second run over existing folders returns ready and leaves both lists exactly as they were.
    EXPECT_EQ(Build(), DATA_FOLDER_READY);

    EXPECT_EQ(AclText(m_company, ACL_TYPE_ACCESS), company);
    EXPECT_EQ(AclText(m_product, ACL_TYPE_ACCESS) + AclText(m_product, ACL_TYPE_DEFAULT), product);
}

TEST_F(DataFolderTest, MissingCommonFolderIsCode3AndCreatesNothing)
{
    const fs::path missing = m_common / "absent";
    // This inner scope overrides the fixture's variable with a path that does not exist.
    EnvironmentScope environment("TARNBY_COMMON_APPDATA", missing.c_str());

    EXPECT_EQ(Build(), COMMON_APPDATA_NOT_FOUND);

    EXPECT_STREQ(m_buffer, L"untouched");
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(DataFolderTest, PathThatDoesNotFitTheBufferIsNeverCut)
{
    // The length counts the path without its terminator.
    const int length = Expected().GetLength();

    // A capacity of exactly length leaves no room for the terminating null, so the call fails
    // before writing or creating anything; length + 1 fits.
    EXPECT_EQ(Build(length), COMMON_APPDATA_NOT_FOUND);
    EXPECT_STREQ(m_buffer, L"untouched");
    EXPECT_FALSE(fs::exists(m_company));

    EXPECT_EQ(Build(length + 1), DATA_FOLDER_READY);
    EXPECT_EQ(CString(m_buffer), Expected());
}

TEST_F(DataFolderTest, UnusableCompanyFolderIsCode4WithTheBufferUntouched)
{
    // The company folder's path is a dangling symlink, which yields code 4 before the buffer is
    // written.
    fs::create_symlink(m_common / "nowhere", m_company);

    EXPECT_EQ(Build(), COMPANY_FOLDER_ACCESS_FAILED);
    EXPECT_STREQ(m_buffer, L"untouched");
}

TEST_F(DataFolderTest, UnusableProductFolderIsCode5WithThePathWritten)
{
    fs::create_directory(m_company);
    fs::create_symlink(m_common / "nowhere", m_product);

    // Here the buffer is already written when the product folder fails, so code 5 comes with the
    // path filled in.
    EXPECT_EQ(Build(), PRODUCT_FOLDER_ACCESS_FAILED);
    EXPECT_EQ(CString(m_buffer), Expected());
}

// One lookup-order case: which per-user variables are set, and the folder under the root that the
// result must sit in.
struct PerUserCase {
    const char* name;
    bool bLocalSet;
    bool bXdgSet;
    const char* expectedBase;  // below the test's root
};

// Gives gtest the case name for readable output.
void PrintTo(const PerUserCase& c, std::ostream* os)
{
    *os << c.name;
}

class PerUserDataFolder : public ::testing::TestWithParam<PerUserCase> {};

TEST_P(PerUserDataFolder, FollowsTheLookupOrder)
{
    TempDir root;
    if (SetAcl(root.Path(), ACL_TYPE_ACCESS, "u::rwx,g::r-x,o::r-x") == ENOTSUP)
        GTEST_SKIP() << "the temporary folder's file system has no access lists";
    for (const char* folder : {"local", "xdg", "home/.local/share"})
        fs::create_directories(root / folder);
    const PerUserCase& c = GetParam();
    EnvironmentScope local("TARNBY_LOCAL_APPDATA", c.bLocalSet ? (root / "local").c_str() : nullptr);
    EnvironmentScope xdg("XDG_DATA_HOME", c.bXdgSet ? (root / "xdg").c_str() : nullptr);
    EnvironmentScope home("HOME", (root / "home").c_str());
    wchar_t buffer[kBufferSize] = L"";

    // With true, BuildDataFolder takes the per-user base instead of the common one.
    EXPECT_EQ(BuildDataFolder(kBufferSize, buffer, true), DATA_FOLDER_READY);
    EXPECT_EQ(CString(buffer), CString::FromUtf8((root / c.expectedBase / "Quillmere/Lumivex").string()));
}

// The cases cover the order: the local variable first, then XDG_DATA_HOME, then .local/share under
// HOME.
INSTANTIATE_TEST_SUITE_P(Variables, PerUserDataFolder, ::testing::Values(
    PerUserCase{"TarnbyVariableFirst", true, true, "local"},
    PerUserCase{"ThenXdgDataHome", false, true, "xdg"},
    PerUserCase{"ThenHome", false, false, "home/.local/share"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PerUserDataFolderMissing, IsCode2)
{
    TempDir root;
    // Only the local variable is set, and to a folder that does not exist; the call does not fall
    // back to other sources but returns code 2 with the buffer untouched.
    EnvironmentScope local("TARNBY_LOCAL_APPDATA", (root / "absent").c_str());
    wchar_t buffer[kBufferSize] = L"untouched";

    EXPECT_EQ(BuildDataFolder(kBufferSize, buffer, true), LOCAL_APPDATA_NOT_FOUND);
    EXPECT_STREQ(buffer, L"untouched");
}

}
