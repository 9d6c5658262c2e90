/*
 * Tests CopyFileWritable and CopyFile on real files in a temporary folder. The copy must carry the
 * source's bytes and be writable by its owner, even when the source is read-only or the creation
 * mask strips write bits. It must replace an existing writable target and fail with
 * ERROR_ACCESS_DENIED on a read-only one. CopyFile must also copy a file whose reported size is
 * smaller than its content.
 */
#include "platform/FileCopy.h"

#include "platform/LastError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

CString Wide(const fs::path& path)
{
    return CString::FromUtf8(path.string());
}

bool OwnerMayWrite(const fs::path& path)
{
    return (fs::status(path).permissions() & fs::perms::owner_write) != fs::perms::none;
}

// Sets the process's file creation mask for the life of the object.
class UmaskScope {
public:
    // umask returns the mask it replaces, which the destructor puts back so that later tests
    // create files as before.
    explicit UmaskScope(mode_t mask) : m_previous(umask(mask)) {}
    ~UmaskScope() { umask(m_previous); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t m_previous;
};

TEST(WritableCopy, IsOwnerWritableWhateverTheSourceAndTheMask)
{
    // Mask 0222 alone would leave a newly created file with no write bit at all.
    for (const mode_t mask : {mode_t{022}, mode_t{0222}}) {
        SCOPED_TRACE(mask);
        TempDir root;
        std::ofstream(root / "a.wav") << "session";
        fs::permissions(root / "a.wav", fs::perms::owner_read | fs::perms::group_read, fs::perm_options::replace);
        {
            const UmaskScope scope(mask);
            ASSERT_TRUE(CopyFileWritable(Wide(root / "a.wav"), Wide(root / "copy.wav")));
        }
        EXPECT_EQ(ReadAll(root / "copy.wav"), "session");
        EXPECT_TRUE(OwnerMayWrite(root / "copy.wav"));
        EXPECT_FALSE(OwnerMayWrite(root / "a.wav"));
    }
}

TEST(WritableCopy, ReplacesAsCopyFileDoes)
{
    TempDir root;
    std::ofstream(root / "a.wav") << "new";
    std::ofstream(root / "old.wav") << "an older, longer copy";
    std::ofstream(root / "kept.wav") << "kept";
    // Removing the owner write bit makes this target refuse the copy.
    fs::permissions(root / "kept.wav", fs::perms::owner_write, fs::perm_options::remove);

    EXPECT_TRUE(CopyFileWritable(Wide(root / "a.wav"), Wide(root / "old.wav")));
    EXPECT_EQ(ReadAll(root / "old.wav"), "new");
    EXPECT_FALSE(CopyFileWritable(Wide(root / "a.wav"), Wide(root / "kept.wav")));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(ReadAll(root / "kept.wav"), "kept");
    // The refused copy leaves nothing extra behind: only the three files created above remain.
    EXPECT_EQ(std::distance(fs::directory_iterator(root.Path()), fs::directory_iterator()), 3);
}

// Files whose size says less than they hold are copied to their end: the
// size of /proc/self/cmdline is 0.
TEST(FileCopyContent, ASourceLongerThanItsSizeArrivesWhole)
{
    TempDir root;
    // The content is read directly first, because it depends on how the test process was started.
    const std::string expected = ReadAll("/proc/self/cmdline");
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(fs::file_size("/proc/self/cmdline"), 0u);

    ASSERT_TRUE(CopyFile(Wide("/proc/self/cmdline"), Wide(root / "cmdline"), false));
    EXPECT_EQ(ReadAll(root / "cmdline"), expected);
}

}
