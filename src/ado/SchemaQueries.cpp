/*
 * Builds the tables and columns schema rowsets from sqlite_master and the loaded table info,
 * keeping a row only when it matches every given restriction by case-insensitive equality.
 * Restrictions are read by position from the caller's array, and a missing, Null or Empty entry
 * places no limit. Each function fills its SchemaRowset completely before returning it.
 */
#include "ado/SchemaQueries.h"

#include "ado/AdoErrors.h"
#include "ado/Connection.h"
#include "ado/DeclaredType.h"
#include "ado/SchemaRowset.h"
#include "ado/TableInfo.h"

#include <optional>
#include <string>

namespace ado {

namespace {

// Positions in the restrictions array; table type and column name share position 3 because the
// tables schema uses only the first and the columns schema only the second.
enum RestrictionIndex { kTableName = 2, kTableType = 3, kColumnName = 3 };

std::optional<CString> Restriction(const std::vector<VARIANT>& restrictions, std::size_t index)
{
    // An array too short to reach the index counts the same as a Null or Empty entry; any other
    // entry that is not text fails with E_INVALIDARG.
    if (index >= restrictions.size() || restrictions[index].IsNullOrEmpty())
        return std::nullopt;
    if (restrictions[index].vt != VT_BSTR)
        Fail(E_INVALIDARG, kConnectionSource, L"Schema restrictions must be text.");
    return restrictions[index].bstrVal;
}

bool Passes(const std::optional<CString>& restriction, const CString& value)
{
    // With no restriction every value passes.
    return !restriction || restriction->EqualsNoCase(value);
}

CString TableType(const std::string& name, const std::string& type)
{
    if (type == "view")
        return L"VIEW";
    // Any table whose name starts with sqlite_, such as sqlite_sequence, is reported as a system
    // table.
    return name.starts_with("sqlite_") ? L"SYSTEM TABLE" : L"TABLE";
}

std::vector<CString> UserTableNames(Connection& connection)
{
    std::vector<CString> names;
    // The backslash escapes the underscore, which LIKE otherwise takes as any one character, so a
    // table named sqliteXdata is kept and only names beginning with sqlite_ are left out.
    auto statement = connection.Prepare(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
    while (statement->Step())
        names.push_back(CString::FromUtf8(std::get<std::string>(statement->Column(0))));
    return names;
}

void AddColumnRows(SchemaRowset& rowset, const TableInfo& table, const std::optional<CString>& columnRestriction)
{
    // ORDINAL_POSITION counts from 1, so the first column reports 1.
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const ColumnInfo& column = table.columns[i];
        if (!Passes(columnRestriction, column.name))
            continue;
        // A declared length of zero or less leaves CHARACTER_MAXIMUM_LENGTH Null.
        const int length = DeclaredLength(column.declaredType);
        // Values follow the order of the rowset's field names; IS_NULLABLE is false for a NOT NULL
        // column and for the AutoNumber column.
        rowset.AddRow({
            VARIANT::Null(),
            VARIANT::Null(),
            VARIANT::FromText(CString::FromUtf8(table.name)),
            VARIANT::FromText(column.name),
            VARIANT::FromI4(static_cast<std::int32_t>(i + 1)),
            VARIANT::FromBool(column.defaultSql.has_value()),
            column.defaultSql ? VARIANT::FromText(CString::FromUtf8(*column.defaultSql)) : VARIANT::Null(),
            VARIANT::FromBool(!column.notNull && !column.autoNumber),
            VARIANT::FromI2(static_cast<std::int16_t>(AdoTypeOfDeclared(column.declaredType))),
            length > 0 ? VARIANT::FromI4(length) : VARIANT::Null(),
        });
    }
}

}

std::unique_ptr<SchemaRowset> TablesSchema(Connection& connection, const std::vector<VARIANT>& restrictions)
{
    const auto nameRestriction = Restriction(restrictions, kTableName);
    const auto typeRestriction = Restriction(restrictions, kTableType);
    auto rowset = std::make_unique<SchemaRowset>(
        std::vector<CString>{L"TABLE_CATALOG", L"TABLE_SCHEMA", L"TABLE_NAME", L"TABLE_TYPE"});
    // Views and system tables are read too and filtered afterwards, so a type restriction compares
    // against the mapped text, such as VIEW.
    auto statement =
        connection.Prepare("SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view') ORDER BY name");
    while (statement->Step()) {
        const std::string name = std::get<std::string>(statement->Column(0));
        const CString type = TableType(name, std::get<std::string>(statement->Column(1)));
        const CString wideName = CString::FromUtf8(name);
        if (Passes(nameRestriction, wideName) && Passes(typeRestriction, type))
            rowset->AddRow({VARIANT::Null(), VARIANT::Null(), VARIANT::FromText(wideName), VARIANT::FromText(type)});
    }
    return rowset;
}

std::unique_ptr<SchemaRowset> ColumnsSchema(Connection& connection, const std::vector<VARIANT>& restrictions)
{
    const auto tableRestriction = Restriction(restrictions, kTableName);
    const auto columnRestriction = Restriction(restrictions, kColumnName);
    auto rowset = std::make_unique<SchemaRowset>(std::vector<CString>{
        L"TABLE_CATALOG", L"TABLE_SCHEMA", L"TABLE_NAME", L"COLUMN_NAME", L"ORDINAL_POSITION", L"COLUMN_HASDEFAULT",
        L"COLUMN_DEFAULT", L"IS_NULLABLE", L"DATA_TYPE", L"CHARACTER_MAXIMUM_LENGTH"});
    // With a table restriction only that name is looked up, even a system table; without one only
    // user tables are listed, in name order.
    const std::vector<CString> tables = tableRestriction ? std::vector<CString>{*tableRestriction} : UserTableNames(connection);
    for (const CString& name : tables) {
        // A name for which LoadTableInfo gives nothing adds no rows.
        if (const auto table = LoadTableInfo(connection, name))
            AddColumnRows(*rowset, *table, columnRestriction);
    }
    return rowset;
}

}
