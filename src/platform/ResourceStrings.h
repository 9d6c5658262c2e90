#pragma once
#include "platform/CString.h"
#include "platform/WinDef.h"

#include <map>

// The program's own module, where its resources live.
HINSTANCE AfxGetInstanceHandle();

// The module that string loads read from: the program itself until the
// application makes a loaded language library current.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);

// The program's own string table, supplied by the application at start.
void SetProgramStrings(std::map<UINT, CString> strings);

// Copies string `id` of a module into the buffer, terminated and cut to fit,
// and returns its length; 0 when the module has no such string. A language
// library supplies its strings through its exported
// extern "C" int LoadLangString(unsigned int id, wchar_t* buffer, int cchBufferMax);
int LoadString(HINSTANCE module, UINT id, wchar_t* buffer, int cchBufferMax);

// String `id` of the current resource module; empty when it has none.
CString LoadResourceString(UINT id);
