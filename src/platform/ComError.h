#pragma once
#include "platform/CString.h"
#include "platform/HResult.h"

// A failed component call: the status code and, when the failing object
// supplied one, its error record (source and description).
class CComError {
public:
    explicit CComError(HRESULT code) : m_code(code) {}
    CComError(HRESULT code, CString source, CString description)
        : m_code(code), m_source(std::move(source)), m_description(std::move(description)), m_hasErrorInfo(true) {}

    HRESULT Error() const { return m_code; }
    bool HasErrorInfo() const { return m_hasErrorInfo; }
    const CString& Source() const { return m_source; }
    const CString& Description() const { return m_description; }
    // The system's text for the code, as ErrorMessageText gives it.
    CString ErrorMessage() const;
    // What to tell a person: the description when the error carries one,
    // otherwise the system's text for the code.
    CString Explanation() const { return m_hasErrorInfo ? m_description : ErrorMessage(); }

private:
    HRESULT m_code;
    CString m_source;
    CString m_description;
    bool m_hasErrorInfo = false;
};

// Raises a failure that has no error record.
[[noreturn]] void ThrowComError(HRESULT code);

// The system's message text for a status code, without trailing line end;
// "IDispatch error #N" for interface codes without text, "Unknown error 0x..."
// otherwise.
CString ErrorMessageText(HRESULT code);
