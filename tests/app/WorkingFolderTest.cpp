/*
 * Tests GetWorkingFolder, which captures the current directory into the global g_szWorkingFolder
 * on first use and copies it into the caller's buffer. It also tests IsDirectory and EntryExists.
 * The fixture empties the global before each test so the first call captures again, and it
 * restores the earlier value afterwards.
 */
#include "app/FileSystemUtilities.h"
#include "app/WorkingFolder.h"
#include "FileHelpers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace fs = std::filesystem;

namespace {

// Each test starts as a fresh process would, with nothing captured.
class WorkingFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::wcsncpy(m_saved, g_szWorkingFolder, MAX_PATH);
        g_szWorkingFolder[0] = L'\0';
    }
    void TearDown() override { std::wcsncpy(g_szWorkingFolder, m_saved, MAX_PATH); }

    wchar_t m_saved[MAX_PATH];
};

CString Wide(const fs::path& path)
{
    return CString::FromUtf8(path.string());
}

TEST_F(WorkingFolderTest, KeepsTheFirstDirectoryAfterTheCurrentOneChanged)
{
    TempDir first;
    TempDir second;
    wchar_t before[MAX_PATH] = L"";
    wchar_t after[MAX_PATH] = L"";
    {
        CurrentDirectoryScope in(first.Path());
        // This is the first call, so it captures the first folder.
        GetWorkingFolder(before);
    }
    {
        CurrentDirectoryScope in(second.Path());
        GetWorkingFolder(after);
    }

    // The stored value is the canonical path of the first folder, and the second call returns that
    // value even though the current directory has changed.
    EXPECT_EQ(CString(before), Wide(fs::canonical(first.Path())));
    EXPECT_EQ(CString(after), CString(before));
}

TEST_F(WorkingFolderTest, CurrentDirectoryThatDoesNotFitLeavesTheBufferUntouched)
{
    TempDir root;
    fs::path deep = root.Path();
    // The loop appends 40-character parts until the path is at least MAX_PATH + 10 characters
    // long, so the current directory cannot fit in a MAX_PATH buffer.
    while (deep.string().size() < MAX_PATH + 10)
        deep /= std::string(40, 'd');
    fs::create_directories(deep);
    wchar_t buffer[MAX_PATH] = L"untouched";
    {
        CurrentDirectoryScope in(deep);
        GetWorkingFolder(buffer);
    }

    EXPECT_STREQ(buffer, L"untouched");
    // When the directory does not fit, neither the buffer nor the global is written, so a later
    // call can still capture one.
    EXPECT_EQ(g_szWorkingFolder[0], L'\0');
}

TEST(IsDirectory, IsTrueForFoldersOnly)
{
    TempDir root;
    fs::create_directory(root / "folder");
    WriteBytes(root / "file", "x");
    fs::create_directory_symlink(root / "folder", root / "link");

    EXPECT_TRUE(IsDirectory(Wide(root / "folder")));
    // A trailing slash still names the folder.
    EXPECT_TRUE(IsDirectory(Wide(root / "folder") + L"/"));
    // A symbolic link to a folder counts as a folder.
    EXPECT_TRUE(IsDirectory(Wide(root / "link")));
    EXPECT_FALSE(IsDirectory(Wide(root / "file")));
    EXPECT_FALSE(IsDirectory(Wide(root / "missing")));
    EXPECT_TRUE(EntryExists(Wide(root / "file")));
    EXPECT_FALSE(EntryExists(Wide(root / "missing")));
}

}
