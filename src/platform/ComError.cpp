/*
 * Turns status codes into text in three steps: the fixed table first, then interface-facility
 * errors numbered after 0x200, then a hex fallback. ThrowComError raises a CComError that carries
 * only the code, so its Explanation falls back to this text.
 */
#include "platform/ComError.h"

#include <map>

namespace {

const std::map<std::uint32_t, const wchar_t*>& SystemMessages()
{
    static const std::map<std::uint32_t, const wchar_t*> messages = {
        {0x80004001, L"Not implemented"},
        {0x80004003, L"Invalid pointer"},
        {0x80004005, L"Unspecified error"},
        {0x8000FFFF, L"Catastrophic failure"},
        {0x80070005, L"Access is denied."},
        {0x8007000E, L"Not enough storage is available to complete this operation."},
        {0x80070057, L"The parameter is incorrect."},
        {0x80020005, L"Type mismatch."},
        {0x8002000A, L"Out of present range."},
    };
    return messages;
}

constexpr std::uint32_t kSeverityError = 0x80000000u;
constexpr std::uint32_t kFacilityItf = 4;

}

CString ErrorMessageText(HRESULT code)
{
    const auto value = static_cast<std::uint32_t>(code);
    const auto& messages = SystemMessages();
    if (auto it = messages.find(value); it != messages.end())
        return CString(it->second);
    // The facility is read from bits 16 to 28 and the code from the low 16 bits. For example,
    // 0x80040205 has facility 4 and low 0x205, which gives "IDispatch error #5".
    const std::uint32_t facility = (value >> 16) & 0x1FFF;
    const std::uint32_t low = value & 0xFFFF;
    if ((value & kSeverityError) && facility == kFacilityItf && low > 0x200)
        return CString::Formatted(L"IDispatch error #%d", static_cast<int>(low - 0x200));
    // Codes outside both cases print in uppercase hex, such as "Unknown error 0x80040001".
    return CString::Formatted(L"Unknown error 0x%0lX", static_cast<unsigned long>(value));
}

CString CComError::ErrorMessage() const
{
    return ErrorMessageText(m_code);
}

void ThrowComError(HRESULT code)
{
    throw CComError(code);
}
