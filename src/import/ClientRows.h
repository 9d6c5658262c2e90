#pragma once
#include "platform/CString.h"

class CADODatabase;

// A client's rows as they stand in the application database, read on the
// connection as it sees them (inside its transaction, when one is open).
// Failures are raised as CComError.

// A digest of the client's [Clients] row and all its [Sessions] rows, every
// column with its stored type: 16 hex digits. Rows rolled back read the same
// again; a committed change of them reads differently.
CString FingerprintClientRows(CADODatabase& db, const CString& idText);

bool ClientRowExists(CADODatabase& db, const CString& idText);
