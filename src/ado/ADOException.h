#pragma once
#include "platform/CString.h"

// A database failure raised by the data-access layer. Created on the heap and
// thrown by pointer; whoever catches it owns it and frees it with Delete().
class CADOException {
public:
    CADOException(long errorCode, CString description)
        : m_strErrorDescription(std::move(description)), m_lErrorCode(errorCode) {}
    virtual ~CADOException() = default;
    virtual void Delete() { delete this; }

    CString GetDescription() const { return m_strErrorDescription; }
    long GetErrorCode() const { return m_lErrorCode; }

    CString m_strErrorDescription;
    long m_lErrorCode;
};
