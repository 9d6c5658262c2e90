#pragma once
#include "platform/HResult.h"

// Folder identifiers of the platform's shell folder lookup.
constexpr int CSIDL_LOCAL_APPDATA = 0x1C;
constexpr int CSIDL_COMMON_APPDATA = 0x23;

// Writes the current path of a shell folder, terminated, into a buffer of
// MAX_PATH characters. The common application-data folder is
// $TARNBY_COMMON_APPDATA, else /var/lib; the user's local one is
// $TARNBY_LOCAL_APPDATA, else $XDG_DATA_HOME, else ~/.local/share (an empty
// variable counts as unset). Fails (E_FAIL, buffer untouched) when the folder
// is not an existing folder or its path does not fit; E_INVALIDARG for an
// unknown identifier.
HRESULT SHGetFolderPath(int csidl, wchar_t* path);
