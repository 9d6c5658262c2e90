#pragma once
#include "platform/CString.h"

#include <cstdio>
#include <memory>

// The run log import.log: one line per failure of a run, nothing else.

struct CLogFileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The open log, null before it is opened, after it is closed and when it
// could not be opened.
extern std::unique_ptr<std::FILE, CLogFileClose> g_pLogFile;

// The last message, as formatted and written. It grows to fit, so a message
// with a long path is never cut.
extern CString g_szLogMsg;

// Opens the log in mode "wt", replacing an earlier one. A failure leaves
// g_pLogFile null; the run then goes on without a log.
void OpenRunLog(const CString& path);

// Formats one message and writes it to the log as UTF-8. "%s" takes a wide
// string and "%d" an int; the formatted text is written as it stands, never
// read as a format again. Every message counts as a failure of the run,
// also when there is no log to hold it.
void WriteLog(const wchar_t* format, ...);

// Closes the log; its buffered text reaches the file.
void CloseRunLog();
