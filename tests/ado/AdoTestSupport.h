#pragma once
#include "ado/ADODatabase.h"
#include "ado/ADOException.h"
#include "ado/ADORecordset.h"
#include "platform/ComError.h"
#include "support/Sqlite.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

// The client and session tables in the declared types of the application's
// layout, with the defaults the data-access layer must show for new rows.
inline const std::string kClientsTableSql =
    "CREATE TABLE [Clients] ([ClientID] INTEGER PRIMARY KEY AUTOINCREMENT, [FirstName] VARCHAR(50), "
    "[LastName] VARCHAR(50), [BirthDate] DATETIME, [LastSessionID] INTEGER DEFAULT 0, "
    "[Archived] YESNO DEFAULT 0, [Notes] MEMO DEFAULT '');";
inline const std::string kSessionsTableSql =
    "CREATE TABLE [Sessions] ([ClientID] INTEGER NOT NULL, [SessionID] INTEGER NOT NULL, "
    "[Duration] SINGLE DEFAULT 0, [FullSaving] YESNO DEFAULT 1, [TemporaryMarkerVChannel] SMALLINT DEFAULT 0, "
    "[FileName] VARCHAR(255));"
    "CREATE INDEX [SessionsByClient] ON [Sessions] ([ClientID], [SessionID]);";

// A database file with the two tables in a temporary folder, open in m_db.
class AdoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RunSql(m_path, kClientsTableSql + kSessionsTableSql);
        ASSERT_TRUE(m_db.OpenFile(Path(), false));
    }

    CString Path() const { return CString::FromUtf8(m_path); }

    // Clients 1..count named "First<n>" / "Last<n>".
    void AddClients(int count) const;
    // Sessions 1..count of the client, inserted in descending SessionID.
    void AddSessions(int clientId, int count) const;
    std::string Query(const std::string& sql) const { return QueryText(m_path, sql); }

    TempDir m_dir;
    std::string m_path = (m_dir / "csdb.qmr").string();
    CADODatabase m_db;
};

// A record that counts the loads and stores its recordset asks for.
class CountingRecordset : public CADORecordset {
public:
    CountingRecordset(CADODatabase* database, CString source) : CADORecordset(database), m_source(std::move(source)) {}
    CString GetDefaultSource() const override { return m_source; }
    void ExchangeFields(bool& bLoad) override { ++(bLoad ? loads : stores); }

    int loads = 0;
    int stores = 0;

private:
    CString m_source;
};

struct AdoFailure {
    long code = 0;
    CString description;
    bool raised = false;
};

// What the CADOException the call raises carries; the exception is freed.
template <typename Call>
AdoFailure CatchAdoException(Call&& call)
{
    try {
        call();
    } catch (CADOException* exception) {
        AdoFailure failure{exception->GetErrorCode(), exception->GetDescription(), true};
        exception->Delete();
        return failure;
    }
    return AdoFailure{};
}

// The code of the COM error the call raises; S_OK when it raises none.
template <typename Call>
HRESULT CatchComError(Call&& call)
{
    try {
        call();
    } catch (const CComError& error) {
        return error.Error();
    }
    return S_OK;
}

inline bool Contains(const CString& text, const std::wstring& part)
{
    return text.Str().find(part) != std::wstring::npos;
}
