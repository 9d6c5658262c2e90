#pragma once
#include <chrono>
#include <unistd.h>

// One updating line that tells how far the import is: clients done of all,
// sessions copied. It is drawn only when its output is a terminal, so a run
// started by the main application, without one, writes nothing more.
class CImportProgress {
public:
    explicit CImportProgress(int hOutput = STDERR_FILENO);
    // Ends the line, so that what follows starts on a new one.
    ~CImportProgress();
    CImportProgress(const CImportProgress&) = delete;
    CImportProgress& operator=(const CImportProgress&) = delete;

    void Start(long lTotalClients);
    void ClientDone(long lSessionsCopied);
    // Takes the line off the screen before other text goes there, such as
    // the duplicate-ID prompt; the next client done draws it again.
    void Hide();
    void Finish();

private:
    void Draw();
    void Write(const char* text, long length) const;

    int m_hOutput;
    bool m_bTerminal;
    bool m_bStarted = false;
    bool m_bShown = false;
    bool m_bStale = false;  // counts changed since the line was drawn
    long m_lTotalClients = 0;
    long m_lClientsDone = 0;
    long m_lSessionsCopied = 0;
    std::chrono::steady_clock::time_point m_tLastDraw;
};
