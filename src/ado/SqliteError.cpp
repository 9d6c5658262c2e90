/*
 * Translates SQLite result codes into the status codes and CComError that the layer above raises.
 */
#include "ado/SqliteError.h"

#include <sqlite3.h>

namespace ado {

HRESULT HResultOfSqlite(int resultCode, std::string_view message)
{
    // Extended result codes keep the primary code in the low byte, so masking maps
    // SQLITE_CONSTRAINT_UNIQUE the same as SQLITE_CONSTRAINT.
    switch (resultCode & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return JET_E_UNRECOGNIZED_FORMAT;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DB_E_TABLEINUSE;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return E_ACCESSDENIED;
    case SQLITE_NOMEM:
        return E_OUTOFMEMORY;
    case SQLITE_CONSTRAINT:
        return DB_E_INTEGRITYVIOLATION;
    case SQLITE_TOOBIG:
    case SQLITE_RANGE:
        return DB_E_DATAOVERFLOW;
    case SQLITE_MISMATCH:
        return DISP_E_TYPEMISMATCH;
    case SQLITE_ERROR:
        // The generic SQLITE_ERROR is told apart only by its message text, so that a missing table
        // maps to DB_E_NOTABLE.
        return message.starts_with("no such table") ? DB_E_NOTABLE : DB_E_ERRORSINCOMMAND;
    default:
        return E_FAIL;
    }
}

CComError SqliteFailure(sqlite3* db, int resultCode, std::string_view context)
{
    // Without a connection handle only the generic text for the result code is available.
    const std::string_view message = db ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
    std::string description(context);
    if (!description.empty())
        description += ": ";
    description += message;
    return CComError(HResultOfSqlite(resultCode, message), kEngineSource, CString::FromUtf8(description));
}

}
