// Brings the package's [Sessions] table up to the current layout, in the
// package database itself, before it is copied and imported.
#include "ado/ADOException.h"
#include "app/RunLog.h"
#include "app/TarnbyDlg.h"
#include "records/RecSessions.h"

#include <array>

namespace {

// Pairs a column added after older packages were made with the value its existing rows get.
struct CNewerColumn {
    CADOColumnDef definition;
    // Gives an existing row the column's value once the column was added.
    void (*fill)(CRecSessions& row);
};

CADOColumnDef ColumnDef(const wchar_t* name, std::int16_t type, std::int32_t size, const wchar_t* defaultText)
{
    CADOColumnDef column;
    column.m_strName = name;
    column.m_nType = type;
    column.m_lSize = size;
    column.m_strDefault = defaultText;
    // Every added column allows NULL, so adding it to a table that holds rows does not need a
    // value first.
    column.m_bNotNull = 0;
    return column;
}

const std::array<CNewerColumn, 4>& NewerSessionColumns()
{
    // Built once; the order of the columns fixes the indexes of `added` used below.
    static const std::array<CNewerColumn, 4> columns = {{
        {ColumnDef(L"FavouriteBased", adBoolean, 1, L"False"), [](CRecSessions& r) { r.m_bFavouriteBased = 0; }},
        {ColumnDef(L"FavouriteFileName", adVarWChar, 255, L""), [](CRecSessions& r) { r.m_strFavouriteFileName.Empty(); }},
        {ColumnDef(L"PrescriptionID", adInteger, 4, L"0"), [](CRecSessions& r) { r.m_lPrescriptionID = 0; }},
        {ColumnDef(L"IsReported", adBoolean, 1, L"False"), [](CRecSessions& r) { r.m_bIsReported = 0; }},
    }};
    return columns;
}

}

bool CTarnbyDlg::EnsureColumn(CADODatabase& db, const CString& table, CADOColumnDef column)
{
    // False for a column that is already there, so its stored values are never refilled.
    if (db.HasColumn(table, column.m_strName))
        return false;
    return db.AddColumn(table, column) == 1;
}

void CTarnbyDlg::PreparePackageDatabase(CString path)
{
    CADODatabase package;
    if (!OpenDatabase(package, path)) {
        WriteLog(L"Cannot open %s database\n", path.GetString());
        return;
    }
    try {
        // One transaction: thousands of rows are filled at the cost of one commit.
        package.BeginTrans();
        const auto& columns = NewerSessionColumns();
        // added[i] records whether columns[i] was created in this pass.
        std::array<bool, 4> added {};
        for (size_t i = 0; i < columns.size(); ++i)
            added[i] = EnsureColumn(package, L"Sessions", columns[i].definition);
        // With no column added there is nothing to fill, and the empty transaction is just
        // committed.
        if (added == std::array<bool, 4> {}) {
            package.CommitTrans();
            package.Close();
            return;
        }
        CRecSessions sessions(&package);
        if (!OpenRecordTable(sessions)) {
            package.CommitTrans();
            WriteLog(L"Cannot open Session table in %s database\n", path.GetString());
            return;
        }
        // The record count is checked before MoveFirst, so an empty table is never positioned.
        if (sessions.GetRecordCount() > 0) {
            sessions.MoveFirst();
            while (!sessions.IsEOF()) {
                for (size_t i = 0; i < columns.size(); ++i) {
                    // Only the columns added now are filled, so values in older columns stay as
                    // they were.
                    if (added[i])
                        columns[i].fill(sessions);
                }
                // Each row is written inside the one transaction and becomes lasting only at
                // CommitTrans.
                sessions.Update();
                sessions.MoveNext();
            }
        }
        sessions.Close();
        package.CommitTrans();
        package.Close();
    } catch (CADOException* e) {
        WriteLog(L"Cannot prepare %s database: %s\n", path.GetString(), e->GetDescription().GetString());
        e->Delete();
    } catch (const CComError& error) {
        WriteLog(L"Cannot prepare %s database: %s\n", path.GetString(), error.ErrorMessage().GetString());
    }
}
