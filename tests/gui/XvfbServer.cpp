/*
 * Starts Xvfb with -displayfd 3, passing the write end of a close-on-exec pipe in the child's
 * options, then reads the number the server announces on that pipe and keeps ":N" as the display.
 * A pipe that cannot be made, or a server that closes the pipe without a full line, leaves the
 * display empty. SharedXServer builds one such server on its first call and returns that same
 * server after.
 */
#include "gui/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int kStartLimitMs = 20000;

class Pipe {
public:
    Pipe()
    {
        if (pipe2(m_fds, O_CLOEXEC) != 0)
            m_fds[0] = m_fds[1] = -1;
    }
    ~Pipe()
    {
        CloseWriteEnd();
        if (m_fds[0] >= 0)
            close(m_fds[0]);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int ReadEnd() const { return m_fds[0]; }
    int WriteEnd() const { return m_fds[1]; }
    void CloseWriteEnd()
    {
        if (m_fds[1] >= 0)
            close(m_fds[1]);
        m_fds[1] = -1;
    }

private:
    int m_fds[2];
};

// The server writes its display number, then a line end, once it takes
// connections; it closes the pipe without a word when it cannot start.
std::string ReadDisplayNumber(int fd)
{
    std::string number;
    char ch = 0;
    pollfd wait{fd, POLLIN, 0};
    while (poll(&wait, 1, kStartLimitMs) == 1 && read(fd, &ch, 1) == 1 && ch != '\n')
        number += ch;
    return ch == '\n' && !number.empty() ? number : "";
}

}

XvfbServer::XvfbServer()
{
    Pipe announcement;
    if (announcement.ReadEnd() < 0)
        return;
    m_process = std::make_unique<ChildProcess>(ChildProcess::Options{
        {"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, "", announcement.WriteEnd()});
    // Closing the parent's copy of the write end lets poll and read see end of file once the
    // server's end closes, instead of waiting out the limit on every character.
    announcement.CloseWriteEnd();
    const std::string number = ReadDisplayNumber(announcement.ReadEnd());
    if (!number.empty())
        m_display = ":" + number;
}

const XvfbServer& SharedXServer()
{
    static const XvfbServer s_server;
    return s_server;
}
