#pragma once
#include "import/ImportJournal.h"
#include "platform/CString.h"

#include <optional>

class CADODatabase;

// One client's changes, kept or undone together: its rows in the application
// database (one transaction) and its folder in the data folder. An
// overwritten client's old folder is set aside until the client is committed;
// when the client fails, its new folder goes and the old one comes back.
// Before a folder is touched, the import journal says what is about to
// happen, so that a run killed at any moment is settled at the next start
// (ImportRecovery.h) as it would have been here.
class CClientImport {
public:
    // Begins the client's transaction; a CADOException when it cannot.
    CClientImport(CADODatabase& db, CString clientsFolder);
    ~CClientImport();
    CClientImport(const CClientImport&) = delete;
    CClientImport& operator=(const CClientImport&) = delete;

    // The client is overwritten under this ID: its existing folder is moved
    // aside (nothing to move when it has none). False, with a run-log line,
    // when the journal cannot be written or the folder cannot be moved.
    bool SetAsideFolder(const CString& idText);
    // Names the folder that the client's files go into, so that a failed
    // client does not leave it behind when this import made it. Raises
    // CComError when the journal cannot be written: without it no folder
    // may be made.
    void NoteTargetFolder(const CString& idText);
    // Commits the rows, then drops the set-aside folder.
    void Commit();

private:
    bool WriteJournal(const CImportJournalRecord& record, CString& failure);
    void Undo();

    CADODatabase& m_db;
    CString m_strClientsFolder;
    // What the journal holds while this client is unsettled.
    std::optional<CImportJournalRecord> m_journal;
    bool m_bCommitted = false;
};
