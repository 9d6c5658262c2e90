#pragma once
#include "ado/ColumnAffinity.h"
#include "ado/StoredValue.h"
#include "platform/CString.h"
#include "platform/Variant.h"

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ado {

class Connection;

struct ColumnInfo {
    CString name;
    std::string quotedName;
    std::string declaredType;
    VARTYPE type = VT_EMPTY;  // VariantTypeOfDeclared of the declared type
    ColumnAffinity affinity = ColumnAffinity::Blob;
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
    // Makes FindColumn answer for the columns as they are now; called once
    // the columns are in place.
    void IndexColumnNames();

private:
    // A record names every column on every row, so a name is found by hash:
    // first as spelled (the usual case, which needs no case folding), then
    // folded. Both give the first column that matches without regard to case.
    std::unordered_map<std::wstring, std::size_t> m_columnBySpelling;
    std::unordered_map<std::wstring, std::size_t> m_columnByFoldedName;
};

// The table of that name (case does not matter); nullopt when there is none.
std::optional<TableInfo> LoadTableInfo(Connection& connection, const CString& table);

}
