/*
 * Converts between wide text and UTF-8, replacing anything that is not a valid code point with
 * U+FFFD rather than failing. It translates this system's printf conventions into the runtime's
 * before formatting. It also supplies the bounded substring, search, trim and case-blind compare
 * helpers that CString declares.
 */
#include "platform/CString.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace {

// The code point's range picks one to four bytes. For example, U+00E9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at text[i]; malformed input becomes U+FFFD so
// that text from any package is read without failing.
char32_t DecodeUtf8(std::string_view text, size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    // A stray continuation byte (0x80 to 0xBF) gets -1. Lead bytes above 0xF4 could only start
    // values past 0x10FFFF.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead > 0xF4)
        return kReplacement;
    // 0x3F >> extra keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes.
    char32_t cp = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // i stays on the offending byte. The bytes read so far become one U+FFFD, and that byte is
        // decoded again on the next call.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return kReplacement;
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    // kMin rejects overlong forms. For example, C0 80 decodes to 0, which is below 0x80, so it
    // becomes U+FFFD.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    return cp;
}

// The runtime's wide printf reads %s and %c as narrow text and %S and %C as
// wide text; in this system's formats it is the other way round, so
// conversions without a size are rewritten: %s to %ls, %S to %s.
std::wstring WithWideTextConversions(const wchar_t* format)
{
    std::wstring out;
    for (const wchar_t* p = format; *p != L'\0';) {
        out += *p;
        if (*p++ != L'%')
            continue;
        // Flags, width, precision and positional markers are copied unchanged. This keeps "%-5s"
        // intact while its conversion is rewritten to "%-5ls".
        while (*p != L'\0' && std::wcschr(L"0123456789$-+ #'I.*", *p) != nullptr)
            out += *p++;
        bool sized = false;
        while (*p != L'\0' && std::wcschr(L"hlLqjzZt", *p) != nullptr) {
            out += *p++;
            sized = true;
        }
        // A format that ends inside a conversion keeps what was copied and stops.
        if (*p == L'\0')
            break;
        const wchar_t conversion = *p++;
        // A conversion with a size such as "%hs" or "%ls" already states its width and is kept.
        // "%%" passes through as itself.
        if (sized)
            out += conversion;
        else if (conversion == L's' || conversion == L'c')
            out += {L'l', conversion};
        else
            out += conversion == L'S' ? L's' : conversion == L'C' ? L'c' : conversion;
    }
    return out;
}

}

CString CString::FromUtf8(std::string_view utf8)
{
    std::wstring out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();)
        out += static_cast<wchar_t>(DecodeUtf8(utf8, i));
    return CString(std::move(out));
}

std::string CString::ToUtf8() const
{
    std::string out;
    out.reserve(m_text.size());
    for (wchar_t ch : m_text) {
        auto cp = static_cast<char32_t>(ch);
        // A signed wchar_t that is negative casts to a value above 0x10FFFF, so it becomes U+FFFD
        // as well.
        AppendUtf8(out, (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) ? kReplacement : cp);
    }
    return out;
}

CString CString::FormattedV(const wchar_t* format, va_list args)
{
    const std::wstring wideFormat = WithWideTextConversions(format);
    std::vector<wchar_t> buffer(256);
    for (;;) {
        va_list copy;
        va_copy(copy, args);
        // Each try gets its own va_copy, because vswprintf uses up the list it is given.
        int written = std::vswprintf(buffer.data(), buffer.size(), wideFormat.c_str(), copy);
        va_end(copy);
        // vswprintf returns a negative value when the output does not fit, so only a result below
        // the buffer size has room for the terminator.
        if (written >= 0 && static_cast<size_t>(written) < buffer.size())
            return CString(buffer.data(), static_cast<size_t>(written));
        // Sizes run 256, 1024 and so on, up to a last try of 1 << 28. After that the result is an
        // empty string.
        if (buffer.size() > (1u << 26))
            return CString();
        buffer.resize(buffer.size() * 4);
    }
}

CString CString::Formatted(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    CString result = FormattedV(format, args);
    va_end(args);
    return result;
}

void CString::Format(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    *this = FormattedV(format, args);
    va_end(args);
}

int CString::CompareNoCase(const CString& other) const
{
    // Characters are lowercased by the current locale one by one. On an equal prefix the shorter
    // text sorts first: "ab" comes before "ABC".
    const size_t n = std::min(m_text.size(), other.m_text.size());
    for (size_t i = 0; i < n; ++i) {
        const auto a = std::towlower(static_cast<wint_t>(m_text[i]));
        const auto b = std::towlower(static_cast<wint_t>(other.m_text[i]));
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (m_text.size() == other.m_text.size())
        return 0;
    return m_text.size() < other.m_text.size() ? -1 : 1;
}

int CString::Find(wchar_t ch, int start) const
{
    // A negative start counts as 0. A start past the end finds nothing and gives -1.
    const auto pos = m_text.find(ch, static_cast<size_t>(start < 0 ? 0 : start));
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

CString CString::Left(int count) const
{
    return CString(m_text.substr(0, static_cast<size_t>(count < 0 ? 0 : count)));
}

CString CString::Mid(int first) const
{
    const auto from = static_cast<size_t>(first < 0 ? 0 : first);
    // A start at or past the end gives empty text instead of letting substr throw.
    return from >= m_text.size() ? CString() : CString(m_text.substr(from));
}

CString CString::Mid(int first, int count) const
{
    const auto from = static_cast<size_t>(first < 0 ? 0 : first);
    if (from >= m_text.size() || count <= 0)
        return CString();
    // A count past the end is cut to the rest of the text.
    return CString(m_text.substr(from, static_cast<size_t>(count)));
}

CString& CString::TrimLeft()
{
    size_t i = 0;
    while (i < m_text.size() && std::iswspace(static_cast<wint_t>(m_text[i])))
        ++i;
    m_text.erase(0, i);
    return *this;
}
