#pragma once
#include "platform/ComError.h"
#include "platform/CString.h"

// The diagnostic texts the database and the recordset record for a failure.
// A failure without an error record shows "(none)" as its source and description.
CString DatabaseErrorText(const CComError& error);
CString RecordsetErrorText(const CComError& error, const CString& table, const CString& otherInfo);

// Runs work; a COM failure goes to the object's RaiseComError with the extra
// arguments. A CADOException raised inside passes through unchanged.
template <typename Object, typename Work, typename... Extra>
decltype(auto) GuardComErrors(Object& object, Work&& work, const Extra&... extra)
{
    try {
        return work();
    } catch (const CComError& error) {
        object.RaiseComError(error, extra...);
    }
}
