#pragma once
#include "platform/CString.h"

class CADODatabase;
struct CImportJournalRecord;

// Settles the client whose import a killed or failed run left unsettled, as
// the journal of the clients folder tells, before anything else is imported:
// whether the client's rows were committed decides whether its new folder or
// its old one stays. Silent when there is nothing to settle or all went
// well. False, with a run-log line, when the journal cannot be read or the
// folders cannot be put in order; nothing may be imported then, since a new
// client could be given the ID whose dead folder is still there.
bool RecoverInterruptedImport(CADODatabase& db, const CString& clientsFolder);

// Puts one client's folders in order for rows committed or rolled back, then
// drops the journal. False, with a run-log line, when it cannot: the journal
// then stays for the next start.
bool SettleClientImport(const CString& clientsFolder, const CImportJournalRecord& record, bool bCommitted);
