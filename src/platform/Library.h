#pragma once
#include "platform/CString.h"
#include "platform/WinDef.h"

// Loads a shared library from a path (dlopen). A loaded library is never
// unloaded: it stays with the process until the process ends, so its handle
// may be kept anywhere without an owner. Null, with ERROR_MOD_NOT_FOUND as the
// last error, when it cannot be loaded.
HMODULE LoadLibrary(const CString& path);

// The address of an exported symbol of a loaded library; null when absent.
void* GetProcAddress(HMODULE module, const char* name);
