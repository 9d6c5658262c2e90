#pragma once
#include "platform/CString.h"

struct CImportJournalRecord;

// The folders of one client's import, put in order once its rows are settled.
// An overwritten client's old folder waits as Clients/.<id>.replaced until the
// commit; after it, it is renamed Clients/.<id>.discarded before it is
// removed, so that a half-removed folder is never taken for the old one.
// Both steps may be cut short and run again. Only the folders named by the
// record's ID are touched. False when a folder cannot be moved or removed.

CString AsideFolderName(const CString& idText);
CString DiscardedFolderName(const CString& idText);

// The rows are committed: the new folder stays, the old one goes.
bool SettleCommittedFolders(const CString& clientsFolder, const CImportJournalRecord& record);
// The rows were rolled back: the new folder goes, the old one comes back.
bool SettleRolledBackFolders(const CString& clientsFolder, const CImportJournalRecord& record);
