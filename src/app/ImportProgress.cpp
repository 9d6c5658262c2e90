/*
 * Draws a one-line progress counter on a terminal and rewrites it in place. Start arms it only
 * when the output is a terminal. ClientDone updates the counts and redraws at most every 100 ms,
 * except for the first and the last client. Hide erases the line, and Finish, also run by the
 * destructor, draws any counts not yet shown and ends the line once.
 */
#include "app/ImportProgress.h"

#include <cerrno>
#include <cstdio>

namespace {

// A terminal is redrawn at most this often; a large package would otherwise
// spend its time writing to it.
constexpr std::chrono::milliseconds kRedrawInterval{100};

// A carriage return followed by the terminal sequence that erases to the end of the line, so each
// draw overwrites the last one.
constexpr char kEraseLine[] = "\r\033[K";

}

CImportProgress::CImportProgress(int hOutput) : m_hOutput(hOutput), m_bTerminal(isatty(hOutput) == 1) {}

CImportProgress::~CImportProgress()
{
    Finish();
}

void CImportProgress::Start(long lTotalClients)
{
    // On a non-terminal nothing starts, so every later call returns at once.
    m_bStarted = m_bTerminal;
    m_lTotalClients = lTotalClients;
    m_lClientsDone = 0;
    m_lSessionsCopied = 0;
    Draw();
}

void CImportProgress::ClientDone(long lSessionsCopied)
{
    if (!m_bStarted)
        return;
    ++m_lClientsDone;
    m_lSessionsCopied += lSessionsCopied;
    m_bStale = true;
    // The last client is always drawn, so the final counts appear even within the interval.
    const bool last = m_lClientsDone >= m_lTotalClients;
    if (!m_bShown || last || std::chrono::steady_clock::now() - m_tLastDraw >= kRedrawInterval)
        Draw();
}

void CImportProgress::Hide()
{
    if (!m_bShown)
        return;
    Write(kEraseLine, sizeof kEraseLine - 1);
    m_bShown = false;
}

void CImportProgress::Finish()
{
    if (!m_bStarted)
        return;
    // After a Hide the line is drawn again before the newline, so the final counts stay on screen.
    if (m_bStale || !m_bShown)
        Draw();
    Write("\n", 1);
    m_bStarted = false;
    m_bShown = false;
}

void CImportProgress::Draw()
{
    if (!m_bStarted)
        return;
    char line[160];
    const int length = std::snprintf(line, sizeof line, "%sImporting clients: %ld of %ld, %ld sessions copied",
                                     kEraseLine, m_lClientsDone, m_lTotalClients, m_lSessionsCopied);
    // snprintf returns the length it needed; a longer line is cut to what the buffer holds,
    // without the terminator.
    Write(line, length < static_cast<int>(sizeof line) ? length : static_cast<int>(sizeof line) - 1);
    m_bShown = true;
    m_bStale = false;
    m_tLastDraw = std::chrono::steady_clock::now();
}

// Progress is a courtesy: a failed write is not worth reporting.
void CImportProgress::Write(const char* text, long length) const
{
    while (length > 0) {
        // Retries after a signal interrupt and carries on after partial writes; any other failure,
        // or a zero write, ends the attempt.
        const ssize_t written = ::write(m_hOutput, text, static_cast<size_t>(length));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        length -= written;
    }
}
