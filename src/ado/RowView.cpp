/*
 * Builds the SELECT that the row views share and reads one result row into a Row, with the rowid
 * as result column 0 and the values after it in table order.
 */
#include "ado/RowView.h"

#include "ado/Connection.h"

namespace ado {

std::string RowSelectSql(const TableInfo& table)
{
    std::string sql = "SELECT rowid";
    for (const ColumnInfo& column : table.columns)
        sql += ", " + column.quotedName;
    return sql + " FROM " + table.quotedName;
}

std::optional<Row> FetchRow(Connection& connection, const std::string& sql, const std::vector<StoredValue>& parameters)
{
    auto statement = connection.Prepare(sql);
    statement->Bind(parameters);
    if (!statement->Step())
        return std::nullopt;
    Row row;
    row.rowid = statement->ColumnInt64(0);
    const int columns = statement->ColumnCount();
    // Column 0 is the rowid, so a table of three columns gives four result columns and three
    // values.
    row.values.reserve(static_cast<std::size_t>(columns - 1));
    for (int i = 1; i < columns; ++i)
        row.values.push_back(statement->Column(i));
    return row;
}

}
