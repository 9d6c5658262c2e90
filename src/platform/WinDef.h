#pragma once
#include "platform/HResult.h"

#include <cstdint>

// The basic types and limits of the desktop platform that the shell code is
// written against.
using UINT = unsigned int;
using UINT_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// Opaque handles. A module handle names a loaded library (or the program
// itself); icons and cursors are drawn by nobody in this headless shell.
using HMODULE = void*;
using HINSTANCE = HMODULE;
using HICON = const void*;
using HCURSOR = const void*;

// The fixed path buffer of the platform, in characters, terminator included.
constexpr int MAX_PATH = 260;
