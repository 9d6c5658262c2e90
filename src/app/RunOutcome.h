#pragma once

// Whether the run met a failure, for the program's exit status: the run log
// says which, or standard error when there was no log to say it.
void NoteRunFailure();
bool RunHadFailures();
