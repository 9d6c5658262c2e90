#pragma once
#include "platform/Variant.h"

#include <memory>
#include <vector>

namespace ado {

class Connection;
class SchemaRowset;

// The tables schema: TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME and TABLE_TYPE
// ("TABLE", "VIEW" or "SYSTEM TABLE"), by name.
std::unique_ptr<SchemaRowset> TablesSchema(Connection& connection, const std::vector<VARIANT>& restrictions);

// The columns schema: TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME,
// ORDINAL_POSITION, COLUMN_HASDEFAULT, COLUMN_DEFAULT, IS_NULLABLE,
// DATA_TYPE and CHARACTER_MAXIMUM_LENGTH, in column order. A table that does
// not exist has no rows.
std::unique_ptr<SchemaRowset> ColumnsSchema(Connection& connection, const std::vector<VARIANT>& restrictions);

}
