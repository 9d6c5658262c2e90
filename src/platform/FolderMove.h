#pragma once
#include "platform/CString.h"

// Renames a file or folder within one file system. Fails, with the last error
// set, when the new name exists already (ERROR_ALREADY_EXISTS) or the entry
// is missing.
bool MoveFile(const CString& existing, const CString& newName);

// Removes a folder with everything below it, read-only entries included.
// Symbolic links are removed, never followed. True when nothing is left.
bool RemoveFolderTree(const CString& path);
