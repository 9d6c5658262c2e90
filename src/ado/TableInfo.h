#pragma once
#include "ado/StoredValue.h"
#include "platform/CString.h"
#include "platform/Variant.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ado {

class Connection;

struct ColumnInfo {
    CString name;
    std::string quotedName;
    std::string declaredType;
    VARTYPE type = VT_EMPTY;  // VariantTypeOfDeclared of the declared type
    bool notNull = false;
    bool autoNumber = false;  // the INTEGER PRIMARY KEY: the database numbers new rows
    std::optional<std::string> defaultSql;  // the DEFAULT clause as written
    StoredValue newRowValue;  // what a new row holds before it is saved
};

// The layout of one table as the database reports it.
struct TableInfo {
    std::string name;  // as the database spells it
    std::string quotedName;
    std::vector<ColumnInfo> columns;

    // The column of that name, compared without regard to case.
    std::optional<std::size_t> FindColumn(const CString& column) const;
};

// The table of that name (case does not matter); nullopt when there is none.
std::optional<TableInfo> LoadTableInfo(Connection& connection, const CString& table);

}
