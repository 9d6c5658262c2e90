#include "import/ImportRecovery.h"

#include "app/RunLog.h"
#include "import/ClientRows.h"
#include "import/PendingFolders.h"
#include "platform/ComError.h"

#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <utility>

namespace {

// The pending folders of one client ID.
struct CPendingFolders {
    std::optional<CPendingClient> m_incoming;
    bool m_bDiscarded = false;
    bool m_bAmbiguous = false;
};

using PendingById = std::map<std::wstring, CPendingFolders>;

bool ListPendingFolders(const CString& clientsFolder, PendingById& pending)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(clientsFolder.ToUtf8(), error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const auto parsed = ParsePendingFolderName(CString::FromUtf8(entries->path().filename().string()));
        if (!parsed)
            continue;
        CPendingFolders& folders = pending[parsed->m_client.m_strIdText.Str()];
        if (parsed->m_kind == CPendingFolderName::Kind::Discarded)
            folders.m_bDiscarded = true;
        else if (parsed->m_kind == CPendingFolderName::Kind::Incoming)
            folders.m_bAmbiguous |= std::exchange(folders.m_incoming, parsed->m_client).has_value();
    }
    return !error || error == std::errc::no_such_file_or_directory;
}

// Once the old folder is discarded the change was committed. Otherwise a new
// client's row exists only once committed, and an overwritten client's rows
// differ from what they were once committed, unless the package held them
// exactly as they were: then the old folder comes back, which matches them
// as well as the new files would. A set-aside folder alone was never
// committed.
bool WasCommitted(CADODatabase& db, const CPendingFolders& folders)
{
    if (folders.m_bDiscarded)
        return true;
    if (!folders.m_incoming)
        return false;
    const CPendingClient& client = *folders.m_incoming;
    if (!client.m_bOverwrite)
        return ClientRowExists(db, client.m_strIdText);
    return FingerprintClientRows(db, client.m_strIdText) != client.m_strRowsBefore;
}

bool SettleFolders(CADODatabase& db, const CString& clientsFolder, const CString& idText,
                   const CPendingFolders& folders)
{
    if (folders.m_bAmbiguous) {
        WriteLog(L"Cannot put the folders of client %s in order\n", idText.GetString());
        return false;
    }
    bool committed = false;
    try {
        committed = WasCommitted(db, folders);
    } catch (const CComError& error) {
        WriteLog(L"Cannot read client %s to finish an interrupted import: %s\n", idText.GetString(),
                 error.Explanation().GetString());
        return false;
    }
    CPendingClient client = folders.m_incoming.value_or(CPendingClient{});
    client.m_strIdText = idText;
    return SettleClientImport(clientsFolder, client, committed);
}

}

bool RecoverInterruptedImport(CADODatabase& db, const CString& clientsFolder)
{
    PendingById pending;
    if (!ListPendingFolders(clientsFolder, pending)) {
        WriteLog(L"Cannot read the clients folder %s\n", clientsFolder.GetString());
        return false;
    }
    for (const auto& [idText, folders] : pending) {
        if (!SettleFolders(db, clientsFolder, CString(idText), folders))
            return false;
    }
    return true;
}

bool SettleClientImport(const CString& clientsFolder, const CPendingClient& client, bool bCommitted)
{
    if (bCommitted ? SettleCommittedFolders(clientsFolder, client) : SettleRolledBackFolders(clientsFolder, client))
        return true;
    WriteLog(L"Cannot put the folders of client %s in order\n", client.m_strIdText.GetString());
    return false;
}
