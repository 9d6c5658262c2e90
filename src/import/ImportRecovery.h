#pragma once
#include "platform/CString.h"

class CADODatabase;
struct CPendingClient;

// Settles the clients whose import a killed run left unsettled, as the
// pending folders of the clients folder tell (PendingFolders.h), before
// anything else is imported: whether a client's rows were committed decides
// whether its new files or its old folder stay. Silent when there is nothing
// to settle. False, with a run-log line, when the folders cannot be read or
// put in order; nothing may be imported then, since a new client could be
// given an ID whose dead folder is still there.
bool RecoverInterruptedImport(CADODatabase& db, const CString& clientsFolder);

// Puts one client's folders in order for rows committed or rolled back.
// False, with a run-log line, when it cannot: the folders then stay for the
// next start.
bool SettleClientImport(const CString& clientsFolder, const CPendingClient& client, bool bCommitted);
