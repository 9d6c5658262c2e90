/*
 * Tests CFolderBoundary::Contains, which decides whether a path lies inside a folder once the
 * links along it are followed. The fixture builds a package folder whose links either resolve
 * within it or lead elsewhere: to a file above it, to another folder, to a sibling whose name
 * starts with the package's, or to nothing. Every case is checked three times, with the folder
 * named directly, through a link and with a trailing slash, and must give the same answer each
 * time. Paths that do not exist count as outside.
 */
#include "platform/PathContainment.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A package with links that stay in it and links that lead out of it, next to
// a folder whose name begins with the package's.
class FolderBoundaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* folder : {"package/sub", "package-2", "elsewhere"})
            fs::create_directories(m_root / folder);
        for (const char* file : {"package/a.dat", "package/sub/b.dat", "package-2/c.dat", "secret.txt", "elsewhere/x.dat"})
            std::ofstream(m_root / file) << file;
        fs::create_directory_symlink("sub", m_root / "package/inner");
        fs::create_symlink("../sub/b.dat", m_root / "package/sub/again.dat");
        fs::create_symlink("../secret.txt", m_root / "package/out.dat");
        fs::create_symlink("../../secret.txt", m_root / "package/sub/up.dat");
        fs::create_directory_symlink("../elsewhere", m_root / "package/outdir");
        // The target folder package-2 begins with the text "package", so a plain prefix comparison
        // of the two paths would accept it; the expected result is outside.
        fs::create_symlink("../package-2/c.dat", m_root / "package/sibling.dat");
        fs::create_symlink("nowhere", m_root / "package/dangling.dat");
        fs::create_directory_symlink("package", m_root / "package-link");
    }

    bool Contains(const std::string& folder, const std::string& path) const
    {
        const CFolderBoundary boundary(CString::FromUtf8((m_root / folder).string()));
        // The path is joined as text rather than through fs::path, so doubled slashes and "."
        // segments reach Contains exactly as written.
        return boundary.Contains(CString::FromUtf8(m_root.Path().string() + "/" + path));
    }

    TempDir m_root;
};

TEST_F(FolderBoundaryTest, OnlyPathsThatStayInTheFolderAreInside)
{
    struct Case {
        const char* path;
        bool inside;
    };
    const Case cases[] = {
        {"package", true},
        {"package/a.dat", true},
        {"package/sub", true},
        {"package/sub/b.dat", true},
        {"package/inner", true},
        {"package/inner/b.dat", true},
        {"package/sub/again.dat", true},
        {"package/out.dat", false},
        {"package/sub/up.dat", false},
        {"package/outdir", false},
        {"package/outdir/x.dat", false},
        {"package/sibling.dat", false},
        {"package-2/c.dat", false},
        {"package/dangling.dat", false},
        {"package/absent.dat", false},
        {"package/..", false},
        {"package/sub/../../secret.txt", false},
        {"secret.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Contains("package", c.path), c.inside);
        // The same folder named through a link, or with a trailing slash.
        EXPECT_EQ(Contains("package-link", c.path), c.inside);
        EXPECT_EQ(Contains("package/", c.path), c.inside);
    }
}

TEST_F(FolderBoundaryTest, EntriesNamedThroughTheFoldersOwnNameAreJudgedLikeAnyPath)
{
    EXPECT_TRUE(Contains("package-link", "package-link/a.dat"));
    EXPECT_FALSE(Contains("package-link", "package-link/out.dat"));
    EXPECT_TRUE(Contains("package/", "package//a.dat"));
    EXPECT_FALSE(Contains("package/", "package//out.dat"));
    // The "." segment does not change the fact that out.dat leads to ../secret.txt.
    EXPECT_FALSE(Contains("package", "package/./out.dat"));
}

TEST_F(FolderBoundaryTest, NothingIsInsideAFolderThatIsNotThere)
{
    EXPECT_FALSE(Contains("absent", "absent"));
    // A file is not a folder, so a path beneath it is outside.
    EXPECT_FALSE(Contains("package/a.dat", "package/a.dat/x"));
    // An unnamed folder has no entries, not even "/" + name.
    const std::string topFolder = "/" + std::next(m_root.Path().begin())->string();
    EXPECT_FALSE(CFolderBoundary(CString{}).Contains(CString::FromUtf8(topFolder)));
}

}
