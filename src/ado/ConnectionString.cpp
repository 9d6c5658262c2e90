/*
 * Finds the value of one key in a semicolon-separated connection string. It scans the pairs left
 * to right and returns the first whose key matches without regard to case, or nullopt.
 */
#include "ado/ConnectionString.h"

#include <string>

namespace ado {

namespace {

std::wstring Trimmed(const std::wstring& text)
{
    // Only spaces and tabs are trimmed, and all-blank text gives an empty string.
    const auto first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return std::wstring();
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

}

std::optional<CString> ConnectionStringValue(const CString& connectionString, const CString& key)
{
    const std::wstring& text = connectionString.Str();
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t equals = text.find(L'=', pos);
        if (equals == std::wstring::npos)
            return std::nullopt;
        const std::wstring name = Trimmed(text.substr(pos, equals - pos));
        std::size_t valueStart = text.find_first_not_of(L" \t", equals + 1);
        if (valueStart == std::wstring::npos)
            valueStart = text.size();
        std::wstring value;
        std::size_t next = 0;
        const wchar_t first = valueStart < text.size() ? text[valueStart] : L'\0';
        // For Data Source='a;b';Mode=1 the value is a;b, and the scan resumes after the ';' that
        // follows the closing quote.
        if (first == L'"' || first == L'\'') {
            const std::size_t close = text.find(first, valueStart + 1);
            // An unclosed quote runs to the end of the text.
            const std::size_t end = close == std::wstring::npos ? text.size() : close;
            value = text.substr(valueStart + 1, end - valueStart - 1);
            next = text.find(L';', end);
        } else {
            next = text.find(L';', valueStart);
            // An unquoted value ends at the next ';' and is trimmed of spaces and tabs.
            value = Trimmed(text.substr(valueStart, next == std::wstring::npos ? std::wstring::npos : next - valueStart));
        }
        if (CString(name).EqualsNoCase(key))
            return CString(value);
        if (next == std::wstring::npos)
            return std::nullopt;
        pos = next + 1;
    }
    return std::nullopt;
}

}
