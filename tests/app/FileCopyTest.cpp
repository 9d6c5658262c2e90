/*
 * Tests CopyFile between paths below a temporary root. It must refuse an existing target when
 * asked, replace one otherwise, carry the owner's write bit over and refuse a read-only target. It
 * must also set the expected Win32-style codes for GetLastError. After every failure the target
 * folder is checked for new entries, so no partial or temporary file may survive. A large
 * pseudo-random file checks that content arrives whole.
 */
#include "FileHelpers.h"
#include "platform/FileCopy.h"
#include "platform/LastError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class FileCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory(m_target);
        WriteBytes(m_source, "package");
    }

    // Paths pass through UTF-8 into CString, the string type CopyFile takes.
    static CString Wide(const fs::path& path) { return CString::FromUtf8(path.string()); }

    bool Copy(const fs::path& from, const fs::path& to, bool bFailIfExists)
    {
        // Clearing the code first means a later GetLastError check sees only what this copy set.
        SetLastError(ERROR_SUCCESS);
        return CopyFile(Wide(from), Wide(to), bFailIfExists);
    }

    // The target folder's entries: a failed copy leaves no temporary file.
    std::set<std::string> TargetEntries() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_target))
            names.insert(entry.path().filename().string());
        return names;
    }

    static bool OwnerMayWrite(const fs::path& path)
    {
        return (fs::status(path).permissions() & fs::perms::owner_write) != fs::perms::none;
    }

    TempDir m_root;
    fs::path m_source = m_root / "Clients.dat";
    fs::path m_target = m_root / "data";
};

TEST_F(FileCopyTest, FailIfExistsNeverReplacesTheTarget)
{
    WriteBytes(m_target / "csdb.qmr", "damaged");

    EXPECT_FALSE(Copy(m_source, m_target / "csdb.qmr", true));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(ReadBytes(m_target / "csdb.qmr"), "damaged");
    // The set holds only the file that was already there, so the refused copy left nothing behind.
    EXPECT_EQ(TargetEntries(), std::set<std::string>{"csdb.qmr"});
}

TEST_F(FileCopyTest, CopiesToANewTargetEitherWay)
{
    EXPECT_TRUE(Copy(m_source, m_target / "csdb.qmr", true));
    EXPECT_TRUE(Copy(m_source, m_target / "Clients.imp", false));

    EXPECT_EQ(ReadBytes(m_target / "csdb.qmr"), "package");
    EXPECT_EQ(ReadBytes(m_target / "Clients.imp"), "package");
    EXPECT_EQ(TargetEntries(), (std::set<std::string>{"csdb.qmr", "Clients.imp"}));
}

TEST_F(FileCopyTest, ReplacesAnExistingTargetWhenAsked)
{
    // The old content is longer than the source, so a copy that only overwrote in place would
    // leave a tail. Equality with "package" shows the file was cut to the new length.
    WriteBytes(m_target / "Clients.imp", "an earlier, longer working copy");

    EXPECT_TRUE(Copy(m_source, m_target / "Clients.imp", false));
    EXPECT_EQ(ReadBytes(m_target / "Clients.imp"), "package");
}

TEST_F(FileCopyTest, CopiesTheReadOnlyState)
{
    // Only the owner's write bit is removed here; the two copies must then differ in that bit, off
    // for the read-only source and on for the writable one.
    fs::permissions(m_source, fs::perms::owner_write, fs::perm_options::remove);
    WriteBytes(m_root / "writable", "w");

    ASSERT_TRUE(Copy(m_source, m_target / "readonly", false));
    ASSERT_TRUE(Copy(m_root / "writable", m_target / "writable", false));

    EXPECT_FALSE(OwnerMayWrite(m_target / "readonly"));
    EXPECT_TRUE(OwnerMayWrite(m_target / "writable"));
}

TEST_F(FileCopyTest, ReadOnlyTargetIsNotReplaced)
{
    WriteBytes(m_target / "a.wav", "old");
    fs::permissions(m_target / "a.wav", fs::perms::owner_write, fs::perm_options::remove);

    // A read-only target fails with access denied even when replacing is allowed, and its content
    // stays "old".
    EXPECT_FALSE(Copy(m_source, m_target / "a.wav", false));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(ReadBytes(m_target / "a.wav"), "old");
}

struct FailureCase {
    const char* name;
    const char* source;  // below the test's root
    const char* target;
    DWORD expectedError;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class FileCopyFailure : public FileCopyTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FileCopyFailure, ReportsThePlatformCodeAndLeavesNothing)
{
    // The folder gives the two folder cases something to name. The target folder data, made in
    // SetUp, must stay empty in every case.
    fs::create_directory(m_root / "folder");

    EXPECT_FALSE(Copy(m_root / GetParam().source, m_root / GetParam().target, false));
    EXPECT_EQ(GetLastError(), GetParam().expectedError);
    EXPECT_TRUE(TargetEntries().empty());
}

// Sources and targets are relative to the root. A missing file gives file-not-found, and a missing
// folder on either side gives path-not-found. A folder on either side gives access denied.
INSTANTIATE_TEST_SUITE_P(Cases, FileCopyFailure, ::testing::Values(
    FailureCase{"MissingSource", "Main.emp", "data/csdb.qmr", ERROR_FILE_NOT_FOUND},
    FailureCase{"MissingSourceFolder", "app/Main.emp", "data/csdb.qmr", ERROR_PATH_NOT_FOUND},
    FailureCase{"MissingTargetFolder", "Clients.dat", "data/absent/csdb.qmr", ERROR_PATH_NOT_FOUND},
    FailureCase{"SourceIsAFolder", "folder", "data/folder", ERROR_ACCESS_DENIED},
    FailureCase{"TargetIsAFolder", "Clients.dat", "data", ERROR_ACCESS_DENIED}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileCopyTest, SourceThatFailsWhileReadLeavesNoPartialTarget)
{
    // Reading a process's memory at offset 0 fails after the open succeeded.
    EXPECT_FALSE(Copy("/proc/self/mem", m_target / "csdb.qmr", false));
    // Any code other than ERROR_SUCCESS is accepted; what matters is that no target is left.
    EXPECT_NE(GetLastError(), ERROR_SUCCESS);
    EXPECT_TRUE(TargetEntries().empty());
}

TEST_F(FileCopyTest, LargeFileArrivesWhole)
{
    // The fixed seed makes the content the same on each run. The extra 17 bytes leave a final
    // piece shorter than any power-of-two buffer, so losing the last chunk would show.
    std::mt19937 random(42);
    std::string content(5 * 1024 * 1024 + 17, '\0');
    for (char& byte : content)
        byte = static_cast<char>(random());
    WriteBytes(m_source, content);

    ASSERT_TRUE(Copy(m_source, m_target / "Clients.imp", false));
    EXPECT_EQ(ReadBytes(m_target / "Clients.imp"), content);
}

}
