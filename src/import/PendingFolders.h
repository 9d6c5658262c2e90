#pragma once
#include "platform/CString.h"

#include <optional>

// The folders of a client whose import is not settled yet. They are named
// after the client's ID and say by their names alone what is under way, so
// that a run killed at any moment is settled at the next start
// (ImportRecovery.h) as it would have been here:
//   .<id>.incoming           the files of a new client, until its row is committed
//   .<id>.incoming.<digest>  the files of an overwritten client; the digest is
//                            of its rows before the change (ClientRows.h)
//   .<id>.replaced           an overwritten client's old folder, until the commit
//   .<id>.discarded          the same once the change is committed, being removed
// They are hidden, so the main application passes them by. Only the folders
// named by the client's ID are ever touched; every step may be cut short and
// run again.
struct CPendingClient {
    CString m_strIdText;
    // Overwrite of an existing client under its ID; otherwise a new client.
    bool m_bOverwrite = false;
    // Overwrite: the digest of the client's rows before the change.
    CString m_strRowsBefore;
};

CString IncomingFolderName(const CPendingClient& client);
CString AsideFolderName(const CString& idText);
CString DiscardedFolderName(const CString& idText);

// What the name of an entry of the clients folder says, when it is one of
// the names above.
struct CPendingFolderName {
    enum class Kind { Incoming, Replaced, Discarded };
    Kind m_kind = Kind::Incoming;
    // For Incoming, the client it holds the files of.
    CPendingClient m_client;
};
std::optional<CPendingFolderName> ParsePendingFolderName(const CString& name);

// The rows are committed: the new files become the client's folder, the old
// folder goes.
bool SettleCommittedFolders(const CString& clientsFolder, const CPendingClient& client);
// The rows were rolled back: the new files go, the old folder comes back.
bool SettleRolledBackFolders(const CString& clientsFolder, const CPendingClient& client);
