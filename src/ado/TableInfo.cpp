#include "ado/TableInfo.h"

#include "ado/Connection.h"
#include "ado/DeclaredType.h"
#include "ado/DefaultValue.h"
#include "ado/Identifier.h"

#include <cctype>
#include <cwctype>

namespace ado {

namespace {

std::optional<std::string> CanonicalTableName(Connection& connection, const std::string& table)
{
    // The match ignores case, but "name = ?" is 1 only for the exact spelling, so ORDER BY ...
    // DESC puts an exact match ahead of one that differs only in case.
    auto statement = connection.Prepare(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE ORDER BY name = ? DESC");
    statement->Bind({table, table});
    if (!statement->Step())
        return std::nullopt;
    return std::get<std::string>(statement->Column(0));
}

// A value that is not text, NULL included, gives an empty string, so a column with no declared
// type gets an empty declaredType.
std::string TextOf(const StoredValue& value)
{
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

// Only the single word INTEGER counts, in any case. "INT" or "BIGINT" does not, in line with
// SQLite's rule that only an INTEGER PRIMARY KEY aliases the rowid.
bool IsIntegerKeyword(const std::string& declaredType)
{
    std::string upper;
    for (char ch : declaredType)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return upper == "INTEGER";
}

// A column the database numbers starts with no value until the row is saved. Otherwise a default
// that LiteralDefault turns into a value is used. A default it gives nothing for, or no default at
// all, gives NULL.
StoredValue NewRowValue(const ColumnInfo& column)
{
    if (column.autoNumber)
        return std::monostate{};
    if (column.defaultSql) {
        if (auto literal = LiteralDefault(*column.defaultSql))
            return *literal;
    }
    return NullValue{};
}

// Folded as CString::CompareNoCase compares, character by character.
std::wstring FoldedName(const std::wstring& name)
{
    // towlower works one wchar_t at a time under the current C locale, so the result keeps the
    // input's length, and a locale change can change how a name folds.
    std::wstring folded(name.size(), L'\0');
    for (std::size_t i = 0; i < name.size(); ++i)
        folded[i] = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(name[i])));
    return folded;
}

}

// Folding happens only when the exact spelling misses. For example, "OrderID" asked of a column
// named "OrderId" misses the first map and is found under the folded key "orderid".
std::optional<std::size_t> TableInfo::FindColumn(const CString& column) const
{
    if (const auto spelled = m_columnBySpelling.find(column.Str()); spelled != m_columnBySpelling.end())
        return spelled->second;
    if (const auto folded = m_columnByFoldedName.find(FoldedName(column.Str())); folded != m_columnByFoldedName.end())
        return folded->second;
    return std::nullopt;
}

// The folded map is filled first, and emplace keeps the first index for a repeated key, so two
// columns that fold alike resolve to the earlier one. The spelling map then stores that same first
// index for every spelling, so even the later column's exact spelling answers with the earlier
// column.
void TableInfo::IndexColumnNames()
{
    m_columnBySpelling.clear();
    m_columnByFoldedName.clear();
    for (std::size_t i = 0; i < columns.size(); ++i)
        m_columnByFoldedName.emplace(FoldedName(columns[i].name.Str()), i);
    for (const ColumnInfo& column : columns)
        m_columnBySpelling.emplace(column.name.Str(), m_columnByFoldedName.at(FoldedName(column.name.Str())));
}

namespace {

std::optional<TableInfo> ReadTableInfo(Connection& connection, const std::string& table)
{
    auto name = CanonicalTableName(connection, table);
    if (!name)
        return std::nullopt;
    TableInfo info;
    info.name = *name;
    info.quotedName = QuoteIdentifier(info.name);
    // Counts the primary-key columns. autoNumber survives only when there is exactly one, since a
    // composite key does not alias the rowid.
    int keyColumns = 0;
    auto statement = connection.Prepare("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)");
    // Bound to the canonical name found above, not to the caller's spelling.
    statement->Bind(1, info.name);
    while (statement->Step()) {
        ColumnInfo column;
        const std::string columnName = TextOf(statement->Column(0));
        column.name = CString::FromUtf8(columnName);
        column.quotedName = QuoteIdentifier(columnName);
        column.declaredType = TextOf(statement->Column(1));
        column.type = VariantTypeOfDeclared(column.declaredType);
        column.affinity = AffinityOfDeclared(column.declaredType);
        column.notNull = statement->ColumnInt64(2) != 0;
        // dflt_value is NULL when the column has no DEFAULT clause, and defaultSql then stays
        // empty.
        if (const StoredValue dflt = statement->Column(3); std::holds_alternative<std::string>(dflt))
            column.defaultSql = std::get<std::string>(dflt);
        // pk is the column's position in the primary key and 0 for a column outside it.
        if (statement->ColumnInt64(4) != 0) {
            ++keyColumns;
            column.autoNumber = IsIntegerKeyword(column.declaredType);
        }
        info.columns.push_back(std::move(column));
    }
    // Runs after every row is read, because keyColumns is only final then, and newRowValue depends
    // on the final autoNumber.
    for (ColumnInfo& column : info.columns) {
        column.autoNumber = column.autoNumber && keyColumns == 1;
        column.newRowValue = NewRowValue(column);
    }
    info.IndexColumnNames();
    return info;
}

}

std::optional<TableInfo> LoadTableInfo(Connection& connection, const CString& table)
{
    const std::string name = table.ToUtf8();
    if (const auto known = connection.KnownTableLayout(name)) {
        // The layout is copied, so the caller may change its own TableInfo without touching the
        // one the connection keeps.
        TableInfo info = *known;
        // Names are folded as the locale in force now folds them.
        info.IndexColumnNames();
        return info;
    }
    auto info = ReadTableInfo(connection, name);
    // Only found tables are kept; a missing table is looked up again on the next call.
    if (info)
        connection.KeepTableLayout(name, std::make_shared<const TableInfo>(*info));
    return info;
}

}
