#pragma once
#include "platform/CString.h"

// Results of BuildDataFolder.
constexpr int DATA_FOLDER_READY = 1;
constexpr int LOCAL_APPDATA_NOT_FOUND = 2;
constexpr int COMMON_APPDATA_NOT_FOUND = 3;
constexpr int COMPANY_FOLDER_ACCESS_FAILED = 4;
constexpr int PRODUCT_FOLDER_ACCESS_FAILED = 5;

// Finds or creates the data folder Quillmere/Lumivex below the user's local
// (bPerUser) or the machine's common application-data folder, ensures its
// access and writes its path into the buffer of nBufferSize characters. A
// path that does not fit is never cut: the folder then counts as not found.
// The buffer is written with the results DATA_FOLDER_READY and
// PRODUCT_FOLDER_ACCESS_FAILED only.
int BuildDataFolder(int nBufferSize, wchar_t* buffer, bool bPerUser);

// The machine's data folder: BuildDataFolder below the common folder.
int GetCommonDataFolder(int nBufferSize, wchar_t* buffer);

// Whether a result leaves a data folder to work in.
bool IsDataFolderResolved(int result);

// What went wrong, for a result that leaves no data folder.
CString DescribeDataFolderFailure(int result);
