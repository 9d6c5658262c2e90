#pragma once
#include "platform/CString.h"

// Whether the entry named by `path`, with every symbolic link on the way
// resolved, lies inside `folder` (or is it). False when either cannot be
// resolved.
bool IsInsideFolder(const CString& path, const CString& folder);
