// A client's folder of session files: copied from the package, two levels
// deep, and cleared before a client is overwritten.
#include "ado/ADOException.h"
#include "app/RunLog.h"
#include "app/TarnbyDlg.h"
#include "platform/DirectoryListing.h"
#include "platform/FileCopy.h"
#include "platform/FileSystem.h"
#include "platform/LastError.h"
#include "platform/MessageBox.h"
#include "platform/PathContainment.h"
#include "records/RecSessions.h"

#include <functional>

namespace {

bool IsDotEntry(const CString& name)
{
    return name == L"." || name == L"..";
}

// Calls `visit` for every entry of the folder but "." and ".."; false when
// the folder cannot be listed. The visit may stop the walk by returning false.
bool ForEachEntry(const CString& folder, const std::function<bool(const CDirectoryEntry&)>& visit)
{
    CDirectoryListing listing;
    if (!listing.Open(folder))
        return false;
    CDirectoryEntry entry;
    while (listing.Next(entry)) {
        if (!IsDotEntry(entry.m_strName) && !visit(entry))
            break;
    }
    return true;
}

bool CannotCopy(const CString& source)
{
    WriteLog(L"Cannot copy file %s\n", source.GetString());
    return false;
}

// A package is read from outside: a link in it that leads out of the package
// is never followed, so no file of this machine ends up in a client's folder.
// Only a link can lead out: a plain entry of a folder inside the package is
// inside it too.
bool StaysInPackage(const CDirectoryEntry& entry, const CString& path, const CFolderBoundary& package)
{
    return !entry.IsSymbolicLink() || package.Contains(path);
}

// Package files come from read-only media; the copies are changed later.
bool CopyOneFile(const CFolderBoundary& package, const CDirectoryEntry& entry, const CString& source,
                 const CString& destination)
{
    if (!StaysInPackage(entry, source, package) || !CopyFileWritable(source, destination))
        return CannotCopy(source);
    return true;
}

bool CopySubfolder(const CFolderBoundary& package, const CDirectoryEntry& subfolder, const CString& source,
                   const CString& destination)
{
    if (!StaysInPackage(subfolder, source, package))
        return CannotCopy(source);
    CreateDirectory(destination);
    bool copied = true;
    ForEachEntry(source, [&](const CDirectoryEntry& entry) {
        // Entries at this depth are copied as files; a folder here fails.
        copied = CopyOneFile(package, entry, source + L"/" + entry.m_strName, destination + L"/" + entry.m_strName);
        return copied;
    });
    return copied;
}

void DeleteFolderContent(const CString& folder)
{
    ForEachEntry(folder, [&](const CDirectoryEntry& entry) {
        const CString path = folder + L"/" + entry.m_strName;
        if (entry.IsDirectory()) {
            ForEachEntry(path, [&](const CDirectoryEntry& inner) {
                DeleteFile(path + L"/" + inner.m_strName);
                return true;
            });
            RemoveDirectory(path);
        } else {
            DeleteFile(path);
        }
        return true;
    });
}

void DeleteSessionRows(CRecSessions& sessions, const CString& idText)
{
    if (sessions.IsOpen())
        sessions.Close();
    sessions.Open(L"SELECT * FROM Sessions WHERE ClientID = " + idText, 0, false);
    if (sessions.GetRecordCount() > 0) {
        sessions.MoveFirst();
        while (!sessions.IsEOF()) {
            sessions.Delete();
            sessions.MoveNext();
        }
    }
    sessions.Close();
}

}

bool CTarnbyDlg::CopyClientFolder(const CString& source, const CString& destination)
{
    const CFolderBoundary package(m_strSourceFolder);
    // A client without a folder has no files; anything else in its place
    // cannot be taken for its files.
    const DWORD attributes = GetFileAttributes(source);
    if (attributes != INVALID_FILE_ATTRIBUTES
        && (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || !package.Contains(source)))
        return CannotCopy(source);
    CreateDirectory(destination);
    bool copied = true;
    ForEachEntry(source, [&](const CDirectoryEntry& entry) {
        const CString from = source + L"/" + entry.m_strName;
        const CString to = destination + L"/" + entry.m_strName;
        copied = entry.IsDirectory() ? CopySubfolder(package, entry, from, to) : CopyOneFile(package, entry, from, to);
        return copied;
    });
    return copied;
}

bool CTarnbyDlg::ClearClientData(const CString& clientsFolder, const CString& idText, CRecSessions& sessions)
{
    const CString folder = clientsFolder + L"/" + idText;
    DeleteFolderContent(folder);
    if (!RemoveDirectory(folder) && GetLastError() != ERROR_FILE_NOT_FOUND)
        return true;
    try {
        DeleteSessionRows(sessions, idText);
    } catch (CADOException* e) {
        AfxMessageBox(e->GetDescription(), MB_OK | MB_ICONERROR);
        e->Delete();
        return false;
    } catch (const CComError& error) {
        AfxMessageBox(error.Explanation(), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}
