/*
 * Checks the Win32-style file functions against a temporary folder. READONLY and NORMAL must read
 * back as set, and READONLY must make DeleteFile fail. Folder calls must report the expected error
 * codes. CDirectoryListing must return every entry, including . and .., each with its folder flag.
 */
#include "FileHelpers.h"
#include "platform/DirectoryListing.h"
#include "platform/FileSystem.h"
#include "platform/LastError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>

namespace fs = std::filesystem;

namespace {

CString Wide(const fs::path& path)
{
    return CString::FromUtf8(path.string());
}

TEST(FileAttributes, ReadOnlyAndNormalFollowTheOwnersWritePermission)
{
    TempDir root;
    WriteBytes(root / "a.wav", "x");

    ASSERT_TRUE(SetFileAttributes(Wide(root / "a.wav"), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributes(Wide(root / "a.wav")), FILE_ATTRIBUTE_READONLY);
    // Deleting a read-only file fails with access denied and leaves the file in place.
    EXPECT_FALSE(DeleteFile(Wide(root / "a.wav")));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(fs::exists(root / "a.wav"));

    ASSERT_TRUE(SetFileAttributes(Wide(root / "a.wav"), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributes(Wide(root / "a.wav")), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(DeleteFile(Wide(root / "a.wav")));
    EXPECT_FALSE(fs::exists(root / "a.wav"));
}

TEST(FolderOperations, ReportThePlatformCodes)
{
    TempDir root;
    const fs::path folder = root / "Clients";
    ASSERT_TRUE(CreateDirectory(Wide(folder)));
    WriteBytes(folder / "BackupMain.qmr", "x");

    // Each call below fails on purpose. A missing last component gives file-not-found, while a
    // missing parent folder gives path-not-found.
    EXPECT_FALSE(CreateDirectory(Wide(folder)));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(RemoveDirectory(Wide(folder)));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_FALSE(DeleteFile(Wide(folder)));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(RemoveDirectory(Wide(root / "absent")));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteFile(Wide(root / "absent" / "a.wav")));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(GetFileAttributes(Wide(root / "absent")), INVALID_FILE_ATTRIBUTES);
}

TEST(DirectoryListing, ListsEveryEntryWithItsFolderFlag)
{
    TempDir root;
    fs::create_directory(root / "1");
    WriteBytes(root / "a.wav", "x");
    WriteBytes(root / "notes.txt", "x");

    CDirectoryListing listing;
    ASSERT_TRUE(listing.Open(Wide(root.Path())));
    std::map<std::wstring, bool> entries;
    // Next fills the same entry on each call and returns false once the folder is exhausted. The
    // map is keyed by name, so the listing order does not matter.
    for (CDirectoryEntry entry; listing.Next(entry);)
        entries[entry.m_strName.Str()] = entry.IsDirectory();

    const std::map<std::wstring, bool> expected{
        {L".", true}, {L"..", true}, {L"1", true}, {L"a.wav", false}, {L"notes.txt", false}};
    EXPECT_EQ(entries, expected);
}

TEST(DirectoryListing, MissingFolderDoesNotOpen)
{
    TempDir root;
    CDirectoryListing listing;
    CDirectoryEntry entry;

    EXPECT_FALSE(listing.Open(Wide(root / "17")));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // After a failed Open, Next still returns false instead of reading anything.
    EXPECT_FALSE(listing.Next(entry));
}

}
