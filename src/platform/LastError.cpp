/*
 * Keeps one last error code per thread, starting at ERROR_SUCCESS.
 */
#include "platform/LastError.h"

namespace {
thread_local DWORD t_dwLastError = ERROR_SUCCESS;
}

DWORD GetLastError()
{
    return t_dwLastError;
}

void SetLastError(DWORD code)
{
    t_dwLastError = code;
}
