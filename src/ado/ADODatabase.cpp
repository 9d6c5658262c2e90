/*
 * Wraps one shared ado::Connection for a database file. OpenFile checks and prepares the file,
 * builds a connection string and hands it to Open, which replaces any earlier connection and reads
 * the table names from a tables schema rowset. Connection calls run inside GuardComErrors against
 * this object, and RaiseComError records the error texts and throws a heap CADOException.
 * HasColumn keeps the column names of one table at a time. Open and Close forget which table that
 * is, so names are read again after a reconnect.
 */
#include "ado/ADODatabase.h"

#include "ado/ADOException.h"
#include "ado/Connection.h"
#include "ado/ErrorTexts.h"
#include "ado/SchemaRowset.h"

#include <filesystem>
#include <new>

namespace {

// A name read from a schema row; the rows carry names as text.
CString TextOfField(const VARIANT& value)
{
    // A null or non-text name column fails with DISP_E_TYPEMISMATCH instead of yielding an empty
    // name.
    if (value.vt != VT_BSTR)
        ThrowComError(DISP_E_TYPEMISMATCH);
    return value.bstrVal;
}

CString ColumnTypeText(const CADOColumnDef& column)
{
    // Types with no case here, such as adCurrency, adDecimal, adBSTR and adWChar, give an empty
    // text, which AddColumn takes as a reason to add nothing. For adVarWChar with m_lSize 50 the
    // result is VARCHAR(50).
    switch (column.m_nType) {
    case adSmallInt: return L"SMALLINT";
    case adInteger: return L"INTEGER";
    case adSingle: return L"SINGLE";
    case adDouble: return L"DOUBLE";
    case adDate: return L"DATETIME";
    case adBoolean: return L"YESNO";
    case adUnsignedTinyInt: return L"TINYINT";
    case adVarWChar: return CString::Formatted(L"VARCHAR(%d)", static_cast<int>(column.m_lSize));
    case adLongVarWChar: return L"TEXT";
    default: return CString();
    }
}

// A default clause with nothing after DEFAULT is not SQL; an empty default
// text means the empty text, so that existing rows read ''.
CString DefaultClauseValue(const CString& defaultText)
{
    // Any other default is inserted as it stands, so a text default must carry its own quotes.
    return defaultText.IsEmpty() ? CString(L"''") : defaultText;
}

void MakeOwnerWritable(const std::filesystem::path& path)
{
    // Only a missing owner write bit is added. If the status cannot be read or the change fails,
    // the error is ignored and opening goes on.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!error && (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none)
        std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add, error);
}

}

CString BuildConnectionString(const CString& path, bool bDefaultServices)
{
    // The path goes between double quotes without any escaping.
    CString connection = L"Provider='Microsoft.Jet.OLEDB.4.0'; Data Source=\"" + path + L"\";";
    if (!bDefaultServices)
        connection += L"OLE DB Services = -2;";
    return connection;
}

CADODatabase::CADODatabase() = default;

CADODatabase::~CADODatabase()
{
    Close();
    m_pConnection.reset();
    m_strConnection.Empty();
    m_strLastError.Empty();
    m_dwLastError = 0;
}

bool CADODatabase::OpenFile(const CString& path, bool bDefaultServices)
{
    const std::filesystem::path file(path.ToUtf8());
    std::error_code error;
    // A missing file, or one whose existence cannot be checked, returns false before any
    // connection is made.
    if (!std::filesystem::exists(file, error))
        return false;
    MakeOwnerWritable(file);
    try {
        return Open(BuildConnectionString(path, bDefaultServices), CString(), CString());
    } catch (CADOException* exception) {
        exception->Delete();
        return false;
    }
}

bool CADODatabase::Open(const CString& connection, const CString& userId, const CString& password)
{
    // Forgetting the cached column table first makes HasColumn read names from the new connection.
    m_strColumnsTable.Empty();
    if (IsOpen())
        Close();
    m_strConnection = connection;
    try {
        // Each Open makes a new Connection object, so a recordset holding the previous one must
        // fetch it again. On allocation failure the pointer stays empty, and Connection() below
        // then throws E_POINTER inside the guard.
        m_pConnection = std::make_shared<ado::Connection>();
    } catch (const std::bad_alloc&) {
        m_pConnection.reset();
    }
    return GuardComErrors(*this, [&] {
        Connection().Open(m_strConnection, userId, password, 0);
        RefreshTableNames();
        return true;
    });
}

void CADODatabase::Close()
{
    m_strColumnsTable.Empty();
    if (IsOpen()) {
        m_pConnection->Close();
        m_pConnection.reset();
    }
}

bool CADODatabase::IsOpen() const
{
    // An existing Connection object whose state is closed also counts as not open.
    return m_pConnection && m_pConnection->State() != ado::adStateClosed;
}

bool CADODatabase::Execute(const CString& sql)
{
    return GuardComErrors(*this, [&] {
        Connection().Execute(sql);
        return true;
    });
}

void CADODatabase::RefreshTableNames()
{
    GuardComErrors(*this, [&] {
        // The fourth restriction is the table type, which limits the rows to tables.
        const std::vector<VARIANT> restrictions{VARIANT(), VARIANT(), VARIANT(), VARIANT::FromText(L"TABLE")};
        // The list is emptied before the schema is read, so a failure leaves it empty rather than
        // stale.
        m_aTableNames.clear();
        auto schema = Connection().OpenSchema(ado::adSchemaTables, restrictions);
        for (; !schema->IsEOF(); schema->MoveNext())
            m_aTableNames.push_back(TextOfField(schema->GetCollect(L"TABLE_NAME")));
        schema->Close();
    });
}

void CADODatabase::BeginTrans()
{
    GuardComErrors(*this, [&] { Connection().BeginTrans(); });
}

void CADODatabase::CommitTrans()
{
    GuardComErrors(*this, [&] { Connection().CommitTrans(); });
}

void CADODatabase::RollbackTrans()
{
    GuardComErrors(*this, [&] { Connection().RollbackTrans(); });
}

void CADODatabase::BeginSavepoint()
{
    GuardComErrors(*this, [&] { Connection().BeginSavepoint(); });
}

void CADODatabase::ReleaseSavepoint()
{
    GuardComErrors(*this, [&] { Connection().ReleaseSavepoint(); });
}

void CADODatabase::RollbackToSavepoint()
{
    GuardComErrors(*this, [&] { Connection().RollbackToSavepoint(); });
}

bool CADODatabase::HasColumn(const CString& table, const CString& column)
{
    // Names are read only when the table differs, ignoring case, from the cached one, so asking
    // about several columns of one table reads the schema once.
    if (!table.EqualsNoCase(m_strColumnsTable))
        GuardComErrors(*this, [&] { ReadColumnNames(table); });
    for (const CString& name : m_aColumnNames) {
        if (name.EqualsNoCase(column))
            return true;
    }
    return false;
}

void CADODatabase::ReadColumnNames(const CString& table)
{
    // The cached table name is cleared first and set only after every name is read, so a failure
    // part way leaves no table marked as cached.
    m_strColumnsTable.Empty();
    m_aColumnNames.clear();
    // The third restriction is the table name.
    const std::vector<VARIANT> restrictions{VARIANT(), VARIANT(), VARIANT::FromText(table), VARIANT()};
    auto schema = Connection().OpenSchema(ado::adSchemaColumns, restrictions);
    for (; !schema->IsEOF(); schema->MoveNext())
        m_aColumnNames.push_back(TextOfField(schema->GetCollect(L"COLUMN_NAME")));
    schema->Close();
    m_strColumnsTable = table;
}

ado::Connection& CADODatabase::Connection()
{
    if (!m_pConnection)
        ThrowComError(E_POINTER);
    return *m_pConnection;
}

int CADODatabase::AddColumn(const CString& table, const CADOColumnDef& column)
{
    CString sql = CString::Formatted(L"ALTER TABLE [%s] ADD COLUMN [%s] ", table.GetString(), column.m_strName.GetString());
    const CString type = ColumnTypeText(column);
    // An unmapped type returns 0 without running any SQL.
    if (type.IsEmpty())
        return 0;
    sql += type;
    if (column.m_bNotNull)
        sql += L" NOT NULL";
    // Example: column Notes2, adVarWChar, size 50, not null, empty default gives ALTER TABLE
    // [Clients] ADD COLUMN [Notes2] VARCHAR(50) NOT NULL DEFAULT ''.
    sql += L" DEFAULT " + DefaultClauseValue(column.m_strDefault);
    Execute(sql);
    return 1;
}

void CADODatabase::RaiseComError(const CComError& error)
{
    m_strErrorDescription = error.Description();
    // The text starts with the connection string, then the database error text. The thrown
    // exception belongs to whoever catches it, who frees it with Delete().
    m_strLastError = L"Connection String = " + m_strConnection + L"\n" + DatabaseErrorText(error);
    m_dwLastError = static_cast<DWORD>(error.Error());
    throw new CADOException(error.Error(), error.Description());
}
