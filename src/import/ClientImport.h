#pragma once
#include "import/PendingFolders.h"
#include "platform/CString.h"

class CImportBatch;

// One client's changes, kept or undone together: its rows in the application
// database (a savepoint in the batch's transaction) and its folder in the
// data folder. Its files go into a pending folder that becomes the client's
// folder once the rows are committed; an overwritten client's old folder is
// set aside until then. When the client fails, its rows are undone, its new
// files go and the old folder comes back (PendingFolders.h).
class CClientImport {
public:
    // Begins the client's savepoint; a CADOException when it cannot.
    CClientImport(CImportBatch& batch, const CString& packageIdText);
    ~CClientImport();
    CClientImport(const CClientImport&) = delete;
    CClientImport& operator=(const CClientImport&) = delete;

    // The client is overwritten under this ID: the folder for its new files
    // is made, named for its rows as they are now, and its existing folder is
    // moved aside (nothing to move when it has none). False, with a run-log
    // line, when a folder cannot be made or moved.
    bool SetAsideFolder(const CString& idText);
    // A new client under this ID.
    void NoteNewClient(const CString& idText);
    // The folder that the client's files go into.
    CString FilesFolder() const;
    // The client is complete; it is kept when the batch is committed.
    void Complete();

private:
    void Undo();

    CImportBatch& m_batch;
    CPendingClient m_client;
    bool m_bFolderPending = false;
    bool m_bComplete = false;
};
