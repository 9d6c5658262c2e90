/*
 * Every helper here ends in Fail, which throws a CComError carrying an HRESULT, the ADO source
 * name and a description. Each specific helper fixes the code and message for one kind of failure,
 * so a caller's failure reads the way the layer above expects.
 */
#include "ado/AdoErrors.h"

namespace ado {

void Fail(HRESULT code, const wchar_t* source, const CString& description)
{
    // Nothing follows the throw, so a caller can end a value-returning function with one of these
    // calls, as OpenSchema does.
    throw CComError(code, source, description);
}

void FailNoCurrentRecord()
{
    // The source is always the recordset's name, whatever object made the call.
    Fail(adErrNoCurrentRecord, kRecordsetSource,
         L"Either BOF or EOF is True, or the current record has been deleted. "
         L"Requested operation requires a current record.");
}

void FailItemNotFound(const CString& name)
{
    // The name is added so that a missing column is named in the run log.
    Fail(adErrItemNotFound, kFieldsSource,
         L"Item cannot be found in the collection corresponding to the requested name or ordinal: " + name + L".");
}

void FailObjectClosed(const wchar_t* source)
{
    Fail(adErrObjectClosed, source, L"Operation is not allowed when the object is closed.");
}

void FailObjectOpen(const wchar_t* source)
{
    Fail(adErrObjectOpen, source, L"Operation is not allowed when the object is open.");
}

void FailInvalidArgument(const wchar_t* source, const CString& detail)
{
    // The fixed sentence ends with a space, so the caller's detail is appended as it is. Criteria
    // passes "Criteria: " followed by its reason.
    Fail(adErrInvalidArgument, source,
         L"Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another. " +
             detail);
}

}
