#pragma once
#include "platform/HResult.h"

#include <string>

// The platform error code for an errno value of a call on `path`. A missing
// entry is "file not found" when its folder exists and "path not found"
// otherwise, as the platform tells the two apart.
DWORD ErrorCodeFromErrno(int error, const std::string& path);

// Records the error of a failed call on `path` as the last error; returns
// false so that a failing operation can end with it.
bool FailWithErrno(int error, const std::string& path);
bool FailWithCode(DWORD code);
