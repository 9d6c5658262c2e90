#pragma once
#include "import/PendingFolders.h"
#include "platform/CString.h"

#include <chrono>
#include <vector>

class CADODatabase;

// Several clients' imports in one transaction of the application database,
// so that a commit, with its flushes to disk, is paid once for many clients.
// Each client is still kept or undone whole (ClientImport.h); the ones
// complete when the batch is committed are kept, their folders settled.
// A batch left without a commit is rolled back and its folders put back.
class CImportBatch {
public:
    CImportBatch(CADODatabase& db, CString clientsFolder);
    ~CImportBatch();
    CImportBatch(const CImportBatch&) = delete;
    CImportBatch& operator=(const CImportBatch&) = delete;

    CADODatabase& Database() { return m_db; }
    const CString& ClientsFolder() const { return m_strClientsFolder; }

    // Opens the transaction when none is open; a CADOException when it cannot.
    void BeginClient(const CString& packageIdText);
    // The client is complete: it is kept at the next commit, and its pending
    // folders, if it has any, are settled then.
    void AddCompleteClient(const CPendingClient& client, bool bFolderPending);
    // The client's changes could not be undone alone: the whole batch must
    // be, its pending folders with it.
    void AddBrokenClient(const CPendingClient& client, bool bFolderPending);
    // Time to commit: enough clients, or held long enough for the main
    // application, which may want the database too.
    bool IsFull() const;
    // Commits the complete clients and settles their folders. False, with a
    // run-log line, when they could not be kept or their folders settled.
    bool Commit();

private:
    bool GiveUp(const CString& failure);
    bool RollBack();

    CADODatabase& m_db;
    CString m_strClientsFolder;
    // The clients whose folders are settled when the batch ends.
    std::vector<CPendingClient> m_clients;
    std::size_t m_nComplete = 0;
    CString m_strFirstPackageId;
    std::chrono::steady_clock::time_point m_started;
    bool m_bOpen = false;
    bool m_bBroken = false;
};
