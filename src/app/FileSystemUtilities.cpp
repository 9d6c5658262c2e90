/*
 * Answers whether a path names an entry, or a folder, from its file attributes, where
 * INVALID_FILE_ATTRIBUTES counts as no entry.
 */
#include "app/FileSystemUtilities.h"

#include "platform/FileSystem.h"

bool IsDirectory(const CString& path)
{
    const DWORD attributes = GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool EntryExists(const CString& path)
{
    return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}
