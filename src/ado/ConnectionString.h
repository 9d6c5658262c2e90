#pragma once
#include "platform/CString.h"

#include <optional>

namespace ado {

// The value of one key of a connection string ("Key=value;Key='value';..."),
// keys compared without regard to case, values without their quotes. A value
// in double or single quotes runs to its closing quote, so it may hold ';'.
std::optional<CString> ConnectionStringValue(const CString& connectionString, const CString& key);

}
