#pragma once
#include "platform/CString.h"

// What one client's import is about to do to the clients folder, written
// down and made durable before it does it, so that a run that dies half way
// can be settled at the next start. It names the client's ID alone: the
// folders it stands for are Clients/<id> and, for an overwrite, the old
// folder while it is set aside (ReplacedFolders.h).
struct CImportJournalRecord {
    CString m_strIdText;
    // Overwrite of an existing client under its ID; otherwise a new client.
    bool m_bOverwrite = false;
    // Clients/<id> was there before the import began: for an overwrite it is
    // set aside; for a new client it is not the import's to remove.
    bool m_bFolderExisted = false;
    // Overwrite: the client's rows before the change (ClientRows.h), to tell
    // after a crash whether the change was committed.
    CString m_strRowsBefore;

    friend bool operator==(const CImportJournalRecord&, const CImportJournalRecord&) = default;
};

enum class ImportJournalState {
    Absent,
    // Its writer died before finishing it, so nothing it names was begun.
    Unfinished,
    // Complete but not a journal this program writes, or it cannot be read.
    Unreadable,
    Pending,
};

// Clients/.import-journal: hidden, so the main application passes it by.
CString ImportJournalPath(const CString& clientsFolder);

// Writes the journal and makes it durable. A journal still pending is never
// replaced. False, with the reason in `failure`, when it cannot be written.
bool WriteImportJournal(const CString& clientsFolder, const CImportJournalRecord& record, CString& failure);

ImportJournalState ReadImportJournal(const CString& clientsFolder, CImportJournalRecord& record);

// True also when there is no journal.
bool RemoveImportJournal(const CString& clientsFolder);
