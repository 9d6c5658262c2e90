#pragma once
#include "platform/CString.h"

class CADODatabase;

// One client's changes, kept or undone together: its rows in the application
// database (one transaction) and its folder in the data folder. An
// overwritten client's old folder is set aside until the client is committed;
// when the client fails, its new folder goes and the old one comes back.
class CClientImport {
public:
    // Begins the client's transaction; a CADOException when it cannot.
    CClientImport(CADODatabase& db, CString clientsFolder);
    ~CClientImport();
    CClientImport(const CClientImport&) = delete;
    CClientImport& operator=(const CClientImport&) = delete;

    // Moves the existing folder of the client aside (nothing to do when it
    // has none). False, with a run-log line, when it cannot be moved.
    bool SetAsideFolder(const CString& idText);
    // Names the folder that the client's files go into, so that a failed
    // client does not leave it behind when this import made it.
    void NoteTargetFolder(const CString& idText);
    // Commits the rows, then drops the set-aside folder.
    void Commit();

    // The name under which an overwritten client's folder waits for the commit.
    static CString AsideFolderName(const CString& idText);

private:
    void Undo();

    CADODatabase& m_db;
    CString m_strClientsFolder;
    CString m_strTargetFolder;
    CString m_strAsideFolder;
    CString m_strAsideOrigin;
    bool m_bTargetFolderExisted = false;
    bool m_bCommitted = false;
};
