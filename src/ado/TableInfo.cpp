#include "ado/TableInfo.h"

#include "ado/Connection.h"
#include "ado/DeclaredType.h"
#include "ado/DefaultValue.h"
#include "ado/Identifier.h"

#include <algorithm>
#include <cctype>

namespace ado {

namespace {

std::optional<std::string> CanonicalTableName(Connection& connection, const std::string& table)
{
    auto statement = connection.Prepare(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE ORDER BY name = ? DESC");
    statement->Bind({table, table});
    if (!statement->Step())
        return std::nullopt;
    return std::get<std::string>(statement->Column(0));
}

std::string TextOf(const StoredValue& value)
{
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

bool IsIntegerKeyword(const std::string& declaredType)
{
    std::string upper;
    for (char ch : declaredType)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return upper == "INTEGER";
}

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

}

std::optional<std::size_t> TableInfo::FindColumn(const CString& column) const
{
    const auto found = std::find_if(columns.begin(), columns.end(),
                                    [&column](const ColumnInfo& info) { return info.name.EqualsNoCase(column); });
    if (found == columns.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - columns.begin());
}

std::optional<TableInfo> LoadTableInfo(Connection& connection, const CString& table)
{
    auto name = CanonicalTableName(connection, table.ToUtf8());
    if (!name)
        return std::nullopt;
    TableInfo info;
    info.name = *name;
    info.quotedName = QuoteIdentifier(info.name);
    int keyColumns = 0;
    auto statement = connection.Prepare("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)");
    statement->Bind(1, info.name);
    while (statement->Step()) {
        ColumnInfo column;
        const std::string columnName = TextOf(statement->Column(0));
        column.name = CString::FromUtf8(columnName);
        column.quotedName = QuoteIdentifier(columnName);
        column.declaredType = TextOf(statement->Column(1));
        column.type = VariantTypeOfDeclared(column.declaredType);
        column.notNull = statement->ColumnInt64(2) != 0;
        if (const StoredValue dflt = statement->Column(3); std::holds_alternative<std::string>(dflt))
            column.defaultSql = std::get<std::string>(dflt);
        if (statement->ColumnInt64(4) != 0) {
            ++keyColumns;
            column.autoNumber = IsIntegerKeyword(column.declaredType);
        }
        info.columns.push_back(std::move(column));
    }
    for (ColumnInfo& column : info.columns) {
        column.autoNumber = column.autoNumber && keyColumns == 1;
        column.newRowValue = NewRowValue(column);
    }
    return info;
}

}
