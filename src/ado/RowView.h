#pragma once
#include "ado/Criteria.h"
#include "ado/StoredValue.h"
#include "ado/TableInfo.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ado {

class Connection;

// One row of a table: its rowid and its column values in table order.
struct Row {
    std::int64_t rowid = 0;
    std::vector<StoredValue> values;
};

// The ordered rows a recordset walks. Rows are named by rowid and fetched one
// at a time, so no operation reads more of the table than it returns.
class RowView {
public:
    virtual ~RowView() = default;
    virtual std::optional<Row> First() = 0;
    virtual std::optional<Row> Last() = 0;
    // The row after the one with this rowid (which may have been deleted).
    virtual std::optional<Row> After(std::int64_t rowid) = 0;
    // The row with this rowid when it belongs to the view.
    virtual std::optional<Row> Find(std::int64_t rowid) = 0;
    virtual std::int64_t Count() = 0;
    // Changes made through the recordset that owns the view.
    virtual void RowAdded(std::int64_t rowid) = 0;
    virtual void RowDeleted(std::int64_t rowid) = 0;
    virtual void RowRenumbered(std::int64_t from, std::int64_t to) = 0;
};

// "SELECT rowid, <every column> FROM <table>".
std::string RowSelectSql(const TableInfo& table);

// The first row the statement gives, read as a Row.
std::optional<Row> FetchRow(Connection& connection, const std::string& sql, const std::vector<StoredValue>& parameters);

// The view of a table in rowid order, optionally filtered: every move is one
// query, and the count of a whole table comes from the connection.
std::unique_ptr<RowView> MakeRowidOrderView(std::shared_ptr<Connection> connection,
                                            std::shared_ptr<const TableInfo> table, SqlCondition condition);

// The view of a query: the rowids of the matching rows are read in the order
// given when the view is made, each row's values as the cursor reaches it.
std::unique_ptr<RowView> MakeKeyListView(std::shared_ptr<Connection> connection,
                                         std::shared_ptr<const TableInfo> table, SqlCondition condition,
                                         const std::string& orderBy);

}
