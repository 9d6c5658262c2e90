/*
 * One flag, set by NoteRunFailure and never cleared, records whether the run met any failure.
 */
#include "app/RunOutcome.h"

namespace {
bool s_bFailed = false;
}

void NoteRunFailure()
{
    s_bFailed = true;
}

bool RunHadFailures()
{
    return s_bFailed;
}
