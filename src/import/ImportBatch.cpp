#include "import/ImportBatch.h"

#include "ado/ADODatabase.h"
#include "ado/ADOException.h"
#include "app/RunLog.h"
#include "import/ImportRecovery.h"
#include "platform/ComError.h"

#include <utility>

namespace {

// A commit costs a few flushes to disk; a client without one costs well under
// a millisecond. Past these, a larger batch gains little and keeps the main
// application waiting longer.
constexpr std::size_t kMaxClients = 200;
constexpr std::chrono::milliseconds kMaxHeld{500};

}

CImportBatch::CImportBatch(CADODatabase& db, CString clientsFolder)
    : m_db(db), m_strClientsFolder(std::move(clientsFolder))
{
}

CImportBatch::~CImportBatch()
{
    if (m_bOpen)
        RollBack();
}

void CImportBatch::BeginClient(const CString& packageIdText)
{
    if (m_bOpen)
        return;
    m_db.BeginTrans();
    m_bOpen = true;
    m_started = std::chrono::steady_clock::now();
    m_strFirstPackageId = packageIdText;
}

void CImportBatch::AddCompleteClient(const CPendingClient& client, bool bFolderPending)
{
    ++m_nComplete;
    if (bFolderPending)
        m_clients.push_back(client);
}

void CImportBatch::AddBrokenClient(const CPendingClient& client, bool bFolderPending)
{
    m_bBroken = true;
    if (bFolderPending)
        m_clients.push_back(client);
}

bool CImportBatch::IsFull() const
{
    return m_nComplete >= kMaxClients || std::chrono::steady_clock::now() - m_started >= kMaxHeld;
}

bool CImportBatch::Commit()
{
    if (!m_bOpen)
        return true;
    if (m_bBroken) {
        RollBack();
        return false;
    }
    // Nothing to keep: a commit would still change the file.
    if (m_nComplete == 0)
        return RollBack();
    try {
        m_db.CommitTrans();
    } catch (CADOException* e) {
        const CString failure = e->GetDescription();
        e->Delete();
        return GiveUp(failure);
    } catch (const CComError& error) {
        return GiveUp(error.Explanation());
    }
    m_bOpen = false;
    m_nComplete = 0;
    bool settled = true;
    for (const CPendingClient& client : m_clients)
        settled = SettleClientImport(m_strClientsFolder, client, true) && settled;
    m_clients.clear();
    return settled;
}

// None of the batch is kept: the import stops where the batch began.
bool CImportBatch::GiveUp(const CString& failure)
{
    WriteLog(L"Import stopped at client %s: %s\n", m_strFirstPackageId.GetString(), failure.GetString());
    RollBack();
    return false;
}

// When the rollback itself fails, what the database holds is not known here:
// the folders stay as they are, and their names let the next start decide.
bool CImportBatch::RollBack()
{
    m_bOpen = false;
    m_bBroken = false;
    m_nComplete = 0;
    const std::vector<CPendingClient> clients = std::exchange(m_clients, {});
    try {
        m_db.RollbackTrans();
    } catch (CADOException* e) {
        e->Delete();
        return false;
    } catch (const CComError&) {
        return false;
    }
    for (const CPendingClient& client : clients)
        SettleClientImport(m_strClientsFolder, client, false);
    return true;
}
