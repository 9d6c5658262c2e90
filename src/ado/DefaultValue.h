#pragma once
#include "ado/StoredValue.h"

#include <optional>
#include <string_view>

namespace ado {

// The value a column's DEFAULT clause gives a new row, read from the clause's
// SQL text as SQLite keeps it: numbers, 'text', TRUE and FALSE, NULL, each
// possibly in parentheses. Any other expression (CURRENT_TIMESTAMP, ...) is
// nullopt: the database works it out when the row is saved.
std::optional<StoredValue> LiteralDefault(std::string_view sqlText);

}
