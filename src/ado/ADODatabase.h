#pragma once
#include "ado/ADOColumnDef.h"
#include "platform/ComError.h"
#include "platform/CString.h"
#include "platform/HResult.h"

#include <memory>
#include <vector>

namespace ado { class Connection; }

// The connection string of a database file: the path inserted as it stands,
// followed by "OLE DB Services = -2;" unless default services are asked for.
CString BuildConnectionString(const CString& path, bool bDefaultServices);

// The one connection object of the data-access layer.
class CADODatabase {
public:
    CADODatabase();
    virtual ~CADODatabase();
    CADODatabase(const CADODatabase&) = delete;
    CADODatabase& operator=(const CADODatabase&) = delete;

    bool OpenFile(const CString& path, bool bDefaultServices);
    bool Open(const CString& connection, const CString& userId, const CString& password);
    void Close();
    bool IsOpen() const;
    bool Execute(const CString& sql);
    void RefreshTableNames();
    std::shared_ptr<ado::Connection> GetConnection() const { return m_pConnection; }

    // One client's changes commit together or not at all; several clients
    // may share a transaction, each in a savepoint of its own.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    void BeginSavepoint();
    void ReleaseSavepoint();
    void RollbackToSavepoint();

    bool HasColumn(const CString& table, const CString& column);
    int AddColumn(const CString& table, const CADOColumnDef& column);

    [[noreturn]] void RaiseComError(const CComError& error);

    const std::vector<CString>& GetTableNames() const { return m_aTableNames; }
    const CString& GetConnectionString() const { return m_strConnection; }
    const CString& GetLastErrorText() const { return m_strLastError; }
    const CString& GetErrorDescription() const { return m_strErrorDescription; }
    DWORD GetLastError() const { return m_dwLastError; }

private:
    // The Connection object; E_POINTER when there is none.
    ado::Connection& Connection();
    void ReadColumnNames(const CString& table);

    std::vector<CString> m_aTableNames;
    CString m_strColumnsTable;
    std::vector<CString> m_aColumnNames;
    std::shared_ptr<ado::Connection> m_pConnection;
    CString m_strConnection;
    CString m_strLastError;
    CString m_strErrorDescription;
    DWORD m_dwLastError = 0;
};
