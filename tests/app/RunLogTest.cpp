/*
 * Tests the run log. OpenRunLog creates or empties the file, WriteLog formats printf-style wide
 * messages into it, and CloseRunLog closes it and clears g_pLogFile. The fixture closes the log in
 * TearDown, so a failed assertion cannot leave g_pLogFile open for the next test, and each test
 * writes into its own temporary folder.
 */
#include "app/RunLog.h"
#include "app/RunOutcome.h"
#include "FileHelpers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

class RunLogTest : public ::testing::Test {
protected:
    void TearDown() override { CloseRunLog(); }

    CString LogPath() const { return CString::FromUtf8(m_log.string()); }

    TempDir m_folder;
    std::filesystem::path m_log = m_folder / "import.log";
};

TEST_F(RunLogTest, MessagesReachTheFileExactlyWithLineFeeds)
{
    OpenRunLog(LogPath());
    WriteLog(L"Main Database file was lost or damaged. Restoring from the last saved backup file.\n");
    // The %d with 80 must arrive as the digits 80, which shows that WriteLog formats its arguments
    // and does not copy the format as it stands.
    WriteLog(L"Internal error number %d. Cannot copy file.\n", 80);
    CloseRunLog();

    EXPECT_EQ(ReadBytes(m_log),
              "Main Database file was lost or damaged. Restoring from the last saved backup file.\n"
              "Internal error number 80. Cannot copy file.\n");
    EXPECT_FALSE(g_pLogFile);
    // After two messages have been written, RunHadFailures reports the run as failed.
    EXPECT_TRUE(RunHadFailures());
}

TEST_F(RunLogTest, OpeningReplacesAnEarlierLog)
{
    // The file already holds a line, and after open and close it must be empty, so opening
    // truncates rather than appends.
    WriteBytes(m_log, "Cannot copy file Clients.dat from CD.\n");
    OpenRunLog(LogPath());
    CloseRunLog();

    EXPECT_TRUE(std::filesystem::exists(m_log));
    EXPECT_EQ(std::filesystem::file_size(m_log), 0u);
}

struct InsertedPathCase {
    const wchar_t* path;
    const char* expected;
};

void PrintTo(const InsertedPathCase& c, std::ostream* os)
{
    *os << CString(c.path).ToUtf8();
}

class RunLogInsertedPath : public RunLogTest, public ::testing::WithParamInterface<InsertedPathCase> {};

TEST_P(RunLogInsertedPath, IsWrittenAsItStands)
{
    OpenRunLog(LogPath());
    // The path is an argument to %s, not part of the format, so its percent signs must come
    // through literally instead of being read as further conversions.
    WriteLog(L"Cannot copy file %s\n", GetParam().path);
    CloseRunLog();

    EXPECT_EQ(ReadBytes(m_log), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, RunLogInsertedPath, ::testing::Values(
    InsertedPathCase{L"/media/cd/100%/1/a.wav", "Cannot copy file /media/cd/100%/1/a.wav\n"},
    InsertedPathCase{L"/media/%s%d%n%%/x", "Cannot copy file /media/%s%d%n%%/x\n"},
    InsertedPathCase{L"/media/Müller Ærø/日記.txt", "Cannot copy file /media/M\xC3\xBCller \xC3\x86r\xC3\xB8/\xE6\x97\xA5\xE8\xA8\x98.txt\n"}));

TEST_F(RunLogTest, MessageLongerThanTheFixedBufferIsNotCut)
{
    // 1000 'p' characters make the message far longer than a short line, and the file must still
    // get the whole path followed by the line feed.
    const std::string longPath = "/media/" + std::string(1000, 'p') + "/file.wav";
    OpenRunLog(LogPath());
    WriteLog(L"Cannot copy file %s\n", CString::FromUtf8(longPath).GetString());
    CloseRunLog();

    EXPECT_EQ(ReadBytes(m_log), "Cannot copy file " + longPath + "\n");
}

TEST_F(RunLogTest, WithoutAnOpenLogNothingIsWrittenButTheRunCountsAsFailed)
{
    // The folder "missing" is never created, so opening fails and g_pLogFile stays null.
    OpenRunLog(CString::FromUtf8((m_folder / "missing" / "import.log").string()));
    ASSERT_FALSE(g_pLogFile);

    WriteLog(L"Cannot open application database.\n");

    // With no open file, WriteLog still formats the message into g_szLogMsg.
    EXPECT_EQ(g_szLogMsg, L"Cannot open application database.\n");
    // A failed open must not create the missing parent folder.
    EXPECT_FALSE(std::filesystem::exists(m_folder / "missing"));
    EXPECT_TRUE(RunHadFailures());
}

}
