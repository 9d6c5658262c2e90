/*
 * Resolves the program's data folder below the local or common application-data folder and
 * prepares its access. BuildDataFolder gets the base folder, builds the company and product paths,
 * and creates each folder when it is missing. It then runs EnsureFolderAccess on each: without
 * inheritable entries for the company folder, and with them for the product folder. The result
 * codes tell the caller how far it got, and DescribeDataFolderFailure turns the failing ones into
 * text.
 */
#include "app/DataFolder.h"

#include "app/FileSystemUtilities.h"
#include "app/FolderAccess.h"
#include "platform/FileSystem.h"
#include "platform/KnownFolders.h"
#include "platform/WinDef.h"

#include <cwchar>

namespace {

int NotFoundResult(bool bPerUser)
{
    return bPerUser ? LOCAL_APPDATA_NOT_FOUND : COMMON_APPDATA_NOT_FOUND;
}

// The creation's result is not looked at: a folder that could not be made
// shows when its access is ensured.
void CreateMissingFolder(const CString& folder)
{
    if (!IsDirectory(folder))
        CreateDirectory(folder);
}

}

int BuildDataFolder(int nBufferSize, wchar_t* buffer, bool bPerUser)
{
    wchar_t base[MAX_PATH];
    if (FAILED(SHGetFolderPath(bPerUser ? CSIDL_LOCAL_APPDATA : CSIDL_COMMON_APPDATA, base)))
        return NotFoundResult(bPerUser);
    const CString company = CString(base) + L"/Quillmere";
    const CString product = company + L"/Lumivex";
    // The product path is the longer of the two, so this check covers both, and >= leaves room for
    // the terminator: a buffer of 256 holds a path of 255 characters.
    if (product.GetLength() >= nBufferSize)
        return NotFoundResult(bPerUser);

    // The company folder must be accessible before the product folder is made inside it; a failure
    // here returns before the buffer is written.
    CreateMissingFolder(company);
    if (!EnsureFolderAccess(company, false))
        return COMPANY_FOLDER_ACCESS_FAILED;

    // The terminator is copied too. The path is written before the product folder's access is
    // checked, so the caller has it even on PRODUCT_FOLDER_ACCESS_FAILED.
    std::wmemcpy(buffer, product.GetString(), static_cast<size_t>(product.GetLength()) + 1);
    CreateMissingFolder(product);
    return EnsureFolderAccess(product, true) ? DATA_FOLDER_READY : PRODUCT_FOLDER_ACCESS_FAILED;
}

int GetCommonDataFolder(int nBufferSize, wchar_t* buffer)
{
    return BuildDataFolder(nBufferSize, buffer, false);
}

bool IsDataFolderResolved(int result)
{
    // PRODUCT_FOLDER_ACCESS_FAILED counts as resolved because the path is already in the buffer by
    // then.
    return result == DATA_FOLDER_READY || result == PRODUCT_FOLDER_ACCESS_FAILED;
}

CString DescribeDataFolderFailure(int result)
{
    // PRODUCT_FOLDER_ACCESS_FAILED has no text of its own, since it counts as resolved; it falls
    // to the default line.
    switch (result) {
    case LOCAL_APPDATA_NOT_FOUND:
        return L"the user's data folder (TARNBY_LOCAL_APPDATA, XDG_DATA_HOME or ~/.local/share) "
               L"does not exist, or the data folder's path below it is too long";
    case COMMON_APPDATA_NOT_FOUND:
        return L"the common data folder (TARNBY_COMMON_APPDATA, or /var/lib) does not exist, "
               L"or the data folder's path below it is too long";
    case COMPANY_FOLDER_ACCESS_FAILED:
        return L"the folder Quillmere cannot be created, or its access list cannot be read or set";
    default:
        return CString::Formatted(L"unexpected result %d", result);
    }
}
