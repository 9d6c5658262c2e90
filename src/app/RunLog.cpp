/*
 * Keeps the run log and the last message as globals. WriteLog formats into g_szLogMsg and marks
 * the run as failed before writing, so the failure is noted even when there is no log.
 */
#include "app/RunLog.h"

#include "app/RunOutcome.h"

#include <cstdarg>

std::unique_ptr<std::FILE, CLogFileClose> g_pLogFile;
CString g_szLogMsg;

void OpenRunLog(const CString& path)
{
    // A failed fopen resets the log to null.
    g_pLogFile.reset(std::fopen(path.ToUtf8().c_str(), "wt"));
}

void WriteLog(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    g_szLogMsg = CString::FormattedV(format, args);
    va_end(args);
    NoteRunFailure();
    if (g_pLogFile)
        std::fputs(g_szLogMsg.ToUtf8().c_str(), g_pLogFile.get());
}

void CloseRunLog()
{
    g_pLogFile.reset();
}
