#pragma once
#include <string>
#include <string_view>

namespace ado {

// An identifier in double quotes, inner quotes doubled: safe in SQL text
// whatever the name holds.
std::string QuoteIdentifier(std::string_view name);

}
