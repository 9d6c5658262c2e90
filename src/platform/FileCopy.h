#pragma once
#include "platform/CString.h"

// Copies the content and the read-only state of `existing` to `target`, as
// the platform's copy does. The target appears complete or not at all: the
// copy is written to a temporary file in the target's folder and then moved
// into place. With bFailIfExists an existing target is never replaced
// (ERROR_FILE_EXISTS); without it an existing folder or read-only file is not
// replaced either (ERROR_ACCESS_DENIED). A missing source gives
// ERROR_FILE_NOT_FOUND; a source that is not a file, ERROR_ACCESS_DENIED.
// On failure the last error (LastError.h) holds the code.
bool CopyFile(const CString& existing, const CString& target, bool bFailIfExists);

// As CopyFile(existing, target, false), but the copy is left writable by its
// owner whatever the source's read-only state: for files that come from
// read-only media and are changed where they are copied to.
bool CopyFileWritable(const CString& existing, const CString& target);
