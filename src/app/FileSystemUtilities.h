#pragma once
#include "platform/CString.h"

// True when the entry named by the path exists and is a folder.
bool IsDirectory(const CString& path);

// True when an entry (file or folder) named by the path exists.
bool EntryExists(const CString& path);
