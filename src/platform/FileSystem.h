#pragma once
#include "platform/CString.h"
#include "platform/HResult.h"

// File and folder operations of the platform. Each returns false (or the
// stated failure value) and sets the last error (LastError.h) on failure.

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// A read-only entry is one its owner may not write; "normal" gives the owner
// write permission back. Attributes follow symbolic links.
DWORD GetFileAttributes(const CString& path);
bool SetFileAttributes(const CString& path, DWORD attributes);

// Fails on a folder and, as the platform does, on a read-only file.
bool DeleteFile(const CString& path);
// Fails with ERROR_ALREADY_EXISTS when the entry exists.
bool CreateDirectory(const CString& path);
// Removes an empty folder only.
bool RemoveDirectory(const CString& path);

// Writes the current directory, terminated, when it fits `bufferLength`
// characters and returns its length; returns the length it needs, terminator
// included, when it does not fit; 0 on failure.
DWORD GetCurrentDirectory(DWORD bufferLength, wchar_t* buffer);
