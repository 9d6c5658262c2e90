#pragma once
#include "platform/CString.h"

// Makes sure that the users of the machine may work in the folder. A folder
// whose access list names any user or group is left as it is; otherwise the
// users group gets read, write and search, and with bInheritable the same
// as default entries, which new files and folders inside inherit. Nothing is
// granted to others. False on any failure.
bool EnsureFolderAccess(const CString& folder, bool bInheritable);
