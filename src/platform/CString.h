/*
 * Holds one std::wstring and exposes a minimal CString-style interface. Conversions, formatting
 * and the substring helpers are defined in CString.cpp.
 */
#pragma once
#include <cstdarg>
#include <string>
#include <string_view>

// Wide text of the system. Converted to UTF-8 only at the edges (file system,
// SQLite, the run log).
class CString {
public:
    CString() = default;
    // A null pointer gives empty text.
    CString(const wchar_t* text) : m_text(text ? text : L"") {}
    CString(std::wstring text) : m_text(std::move(text)) {}
    CString(std::wstring_view text) : m_text(text) {}
    // Copies exactly length characters, embedded NULs included.
    CString(const wchar_t* text, size_t length) : m_text(text, length) {}

    static CString FromUtf8(std::string_view utf8);
    std::string ToUtf8() const;

    // printf-style formatting with the wide rules: %s and %c take wide text,
    // %S and %C narrow text.
    static CString Formatted(const wchar_t* format, ...);
    static CString FormattedV(const wchar_t* format, va_list args);
    void Format(const wchar_t* format, ...);

    // The length narrows to int.
    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    const wchar_t* GetString() const { return m_text.c_str(); }
    // The pointer stays valid only until the text is changed or destroyed.
    operator const wchar_t*() const { return m_text.c_str(); }
    const std::wstring& Str() const { return m_text; }
    wchar_t operator[](int index) const { return m_text[static_cast<size_t>(index)]; }

    int CompareNoCase(const CString& other) const;
    // Equality here means the case-blind comparison returns 0.
    bool EqualsNoCase(const CString& other) const { return CompareNoCase(other) == 0; }
    int Find(wchar_t ch, int start = 0) const;
    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString& TrimLeft();

    CString& operator+=(const CString& other) { m_text += other.m_text; return *this; }
    CString& operator+=(const wchar_t* other) { m_text += other; return *this; }
    CString& operator+=(wchar_t ch) { m_text += ch; return *this; }
    // a is taken by value, so the copy is the one appended to.
    friend CString operator+(CString a, const CString& b) { return a += b; }
    friend CString operator+(CString a, const wchar_t* b) { return a += b; }
    friend CString operator+(const wchar_t* a, const CString& b) { return CString(a) += b; }
    // This comparison is exact and case-sensitive, unlike EqualsNoCase.
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, const wchar_t* b) { return a.m_text == b; }

private:
    std::wstring m_text;
};
