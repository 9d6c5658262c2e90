#pragma once
#include "platform/ComError.h"

#include <string_view>

struct sqlite3;

namespace ado {

inline constexpr const wchar_t* kEngineSource = L"SQLite";

// The status code the layer above expects for an SQLite result code.
HRESULT HResultOfSqlite(int resultCode, std::string_view message);

// A failed SQLite call on db as a COM error: the mapped code and the engine's
// message, after the context when one is given.
CComError SqliteFailure(sqlite3* db, int resultCode, std::string_view context = {});

}
