#pragma once
#include "ado/Criteria.h"
#include "ado/TableInfo.h"

#include <optional>
#include <string>
#include <string_view>

namespace ado {

class Connection;

// A query the recordset can open as an updatable view of one table:
// SELECT * FROM table [WHERE criteria] [ORDER BY column [ASC|DESC], ...]
// with the criteria of ConditionParser.
struct SelectQuery {
    TableInfo table;
    SqlCondition where;
    std::string orderBy;  // the ORDER BY terms as SQL, empty for none
};

// The table a bare or bracketed name names; nullopt when the text is not one name.
std::optional<CString> TableNameOf(std::wstring_view source);

// Reads the query; text of another form, or naming a table or column that
// does not exist, fails with DB_E_ERRORSINCOMMAND or DB_E_NOTABLE.
SelectQuery ParseSelectQuery(std::wstring_view text, Connection& connection);

// The table of that name as a query without condition; DB_E_NOTABLE when missing.
SelectQuery WholeTable(const CString& name, Connection& connection);

}
