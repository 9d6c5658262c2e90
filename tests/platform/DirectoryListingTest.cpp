/*
 * Checks that a directory listing reports each entry's kind. A temporary folder gets a plain
 * folder, a file, a named pipe, and links to a file, to a folder and to nothing. Every entry read
 * with Next is then mapped from its name to its folder and link flags. A link to a folder counts
 * as both, a dangling link as a link only, and "." and ".." appear as folders.
 */
#include "platform/DirectoryListing.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

TEST(DirectoryListingKinds, FoldersAreToldThroughLinksAndLinksAreToldApart)
{
    TempDir root;
    fs::create_directory(root / "folder");
    std::ofstream(root / "file.dat") << "x";
    ASSERT_EQ(mkfifo((root / "pipe").c_str(), 0644), 0);
    fs::create_symlink("file.dat", root / "to-file");
    fs::create_directory_symlink("folder", root / "to-folder");
    fs::create_symlink("nowhere", root / "to-nothing");

    CDirectoryListing listing;
    ASSERT_TRUE(listing.Open(CString::FromUtf8(root.Path().string())));
    // name -> {folder, link}
    std::map<std::wstring, std::pair<bool, bool>> entries;
    for (CDirectoryEntry entry; listing.Next(entry);)
        entries[entry.m_strName.Str()] = {entry.IsDirectory(), entry.IsSymbolicLink()};

    const std::map<std::wstring, std::pair<bool, bool>> expected{
        {L".", {true, false}},         {L"..", {true, false}},         {L"folder", {true, false}},
        {L"file.dat", {false, false}}, {L"pipe", {false, false}},      {L"to-file", {false, true}},
        {L"to-folder", {true, true}},  {L"to-nothing", {false, true}},
    };
    EXPECT_EQ(entries, expected);
}

}
