// The progress line, drawn on a pseudo-terminal as on a user's terminal.
#include "app/ImportProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// Owns one file descriptor and closes it on destruction; -1 marks none, as when opening failed.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { if (m_fd >= 0) close(m_fd); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// A pseudo-terminal in raw mode, so that what is written arrives unchanged.
// Writes to it never block: a flood fails the test instead of hanging it.
class Terminal {
public:
    // m_master is declared before m_slave, so it is opened first and OpenSlave receives a valid
    // master descriptor or -1.
    Terminal() : m_master(posix_openpt(O_RDWR | O_NOCTTY)), m_slave(OpenSlave(m_master.Get())) {}

    int Output() const { return m_slave.Get(); }

    // Drains everything sent to the master side, waiting up to 50 ms for more each time. One call
    // returns all output written so far, and the next call returns only what came after.
    std::string Screen() const
    {
        std::string text;
        char buffer[4096];
        pollfd ready{m_master.Get(), POLLIN, 0};
        while (poll(&ready, 1, 50) > 0) {
            const ssize_t n = read(m_master.Get(), buffer, sizeof buffer);
            if (n <= 0)
                break;
            text.append(buffer, static_cast<size_t>(n));
        }
        return text;
    }

private:
    static int OpenSlave(int master)
    {
        // Any failure yields -1, which callers can check through Output.
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return -1;
        const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
        termios mode{};
        if (slave >= 0 && tcgetattr(slave, &mode) == 0) {
            // Raw mode stops the terminal from turning \n into \r\n and from echoing, so the bytes
            // read match what the progress line wrote.
            cfmakeraw(&mode);
            tcsetattr(slave, TCSANOW, &mode);
            // Nonblocking writes make a flood fail instead of filling the pseudo-terminal buffer
            // and stalling the test.
            fcntl(slave, F_SETFL, O_NONBLOCK);
        }
        return slave;
    }

    Descriptor m_master;
    Descriptor m_slave;
};

// A carriage return followed by erase-to-end-of-line, so each drawing starts at the left margin on
// a cleared line.
const std::string kErase = "\r\033[K";

// The expected text of one drawing. For example, Line(1, 50, 2) is the erase sequence followed by
// "Importing clients: 1 of 50, 2 sessions copied".
std::string Line(long done, long total, long sessions)
{
    return kErase + "Importing clients: " + std::to_string(done) + " of " + std::to_string(total) + ", "
        + std::to_string(sessions) + " sessions copied";
}

TEST(ImportProgress, DrawsOneLineOnATerminalThatEndsWithTheTotals)
{
    Terminal terminal;
    ASSERT_GE(terminal.Output(), 0);
    CImportProgress progress(terminal.Output());
    progress.Start(3);
    progress.ClientDone(20);
    progress.ClientDone(0);
    progress.ClientDone(5);
    progress.Finish();
    const std::string screen = terminal.Screen();
    // Start draws 0 of 3 at once. After clients with 20, 0 and 5 sessions, Finish leaves 3 of 3
    // with 25 sessions, ending in the only newline.
    EXPECT_TRUE(screen.starts_with(Line(0, 3, 0))) << screen;
    EXPECT_TRUE(screen.ends_with(Line(3, 3, 25) + "\n")) << screen;
    // find equal to rfind means "3 of 3" occurs once, so Finish does not repeat a line already
    // drawn.
    EXPECT_EQ(screen.find("3 of 3"), screen.rfind("3 of 3")) << "the last line drawn twice";
    EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 1);
}

TEST(ImportProgress, WritesNothingWhenTheOutputIsNoTerminal)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // progress is destroyed at the end of the inner block, so anything its destructor writes is
    // already in the pipe before the read.
    const Descriptor reader(ends[0]), writer(ends[1]);
    {
        CImportProgress progress(writer.Get());
        progress.Start(2);
        progress.ClientDone(4);
        progress.Hide();
        progress.ClientDone(4);
        progress.Finish();
    }
    fcntl(reader.Get(), F_SETFL, O_NONBLOCK);
    char byte;
    // With the reader nonblocking, an empty pipe makes read return -1 instead of waiting.
    EXPECT_EQ(read(reader.Get(), &byte, 1), -1) << "something was written to a pipe";
}

TEST(ImportProgress, StepsAsideForAPromptAndComesBack)
{
    Terminal terminal;
    CImportProgress progress(terminal.Output());
    progress.Start(1000);
    progress.ClientDone(7);
    // Discards what Start and the first client drew.
    terminal.Screen();
    progress.Hide();
    EXPECT_EQ(terminal.Screen(), kErase);
    // The second client gives 2 of 1000 and 7 + 3 = 10 sessions. It is drawn straight after the
    // Hide, just after the previous drawing.
    progress.ClientDone(3);
    EXPECT_EQ(terminal.Screen(), Line(2, 1000, 10)) << "drawn again at once, whenever it was last drawn";
}

TEST(ImportProgress, EndsItsLineWhenTheImportStopsEarly)
{
    Terminal terminal;
    {
        CImportProgress progress(terminal.Output());
        progress.Start(50);
        // Leaving the block destroys progress without Finish; the last line drawn, 1 of 50 with 2
        // sessions, must still get its newline.
        progress.ClientDone(2);
    }
    EXPECT_TRUE(terminal.Screen().ends_with(Line(1, 50, 2) + "\n"));
}

TEST(ImportProgress, DoesNotFloodTheTerminalOnALargePackage)
{
    Terminal terminal;
    CImportProgress progress(terminal.Output());
    progress.Start(100000);
    for (int i = 0; i < 100000; ++i)
        progress.ClientDone(20);
    progress.Finish();
    const std::string screen = terminal.Screen();
    // 100000 clients must yield fewer than 200 drawings, each starting with \r. The final totals
    // must still appear: 100000 clients times 20 sessions = 2000000.
    EXPECT_LT(std::count(screen.begin(), screen.end(), '\r'), 200);
    EXPECT_TRUE(screen.ends_with(Line(100000, 100000, 2000000) + "\n"));
}

}
