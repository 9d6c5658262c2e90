#pragma once
#include "platform/WinDef.h"

// The working folder, captured at the first call of GetWorkingFolder.
extern wchar_t g_szWorkingFolder[MAX_PATH];

// Writes the working folder into a buffer of MAX_PATH characters: the
// current directory at the time of the first call, whatever it is later.
// Leaves the buffer untouched when the current directory cannot be found or
// does not fit.
void GetWorkingFolder(wchar_t* buffer);
