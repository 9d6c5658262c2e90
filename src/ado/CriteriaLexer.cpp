/*
 * Turns criteria text into tokens with one token of lookahead. The constructor scans the first
 * token into m_next, Peek shows it, and Take hands it over and scans the one after. Scan skips
 * blanks and picks a helper from the first character: names, numbers, bracketed, quoted and date
 * literals, or comparison operators. Each helper moves m_pos past the text it consumed. Keywords
 * match bare names only, case-insensitively in ASCII.
 */
#include "ado/CriteriaLexer.h"

#include <cwctype>

namespace ado {

namespace {

bool IsAsciiDigit(wchar_t ch)
{
    return ch >= L'0' && ch <= L'9';
}

bool IsNameStart(wchar_t ch)
{
    // Any code point from 0x80 up counts as a letter, so a name in a non-ASCII script lexes as one
    // Name without locale-dependent classification.
    return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z') || ch == L'_' || ch >= 0x80;
}

bool IsNamePart(wchar_t ch)
{
    return IsNameStart(ch) || IsAsciiDigit(ch);
}

bool IsBlank(wchar_t ch)
{
    return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n';
}

wchar_t AsciiUpper(wchar_t ch)
{
    // Only ASCII letters are folded, and only the word is folded, never the keyword, so keywords
    // must be given in upper case: "and" matches "AND", but no word matches a keyword written
    // "And".
    return ch >= L'a' && ch <= L'z' ? static_cast<wchar_t>(ch - L'a' + L'A') : ch;
}

bool EqualsKeyword(const std::wstring& word, std::wstring_view keyword)
{
    if (word.size() != keyword.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (AsciiUpper(word[i]) != keyword[i])
            return false;
    }
    return true;
}

}

CriteriaLexer::CriteriaLexer(std::wstring_view text) : m_text(text)
{
    // Scanning here lets Peek work at once; empty or all-blank text gives an End token straight
    // away.
    m_next = Scan();
}

Token CriteriaLexer::Take()
{
    Token taken = std::move(m_next);
    // End and Invalid are sticky: the taken token is copied back instead of scanning on, so every
    // later Take returns it again and text after an unterminated literal is never lexed.
    m_next = taken.kind == TokenKind::End || taken.kind == TokenKind::Invalid ? taken : Scan();
    return taken;
}

bool CriteriaLexer::PeekKeyword(std::wstring_view keyword) const
{
    return m_next.kind == TokenKind::Name && EqualsKeyword(m_next.text, keyword);
}

bool CriteriaLexer::TakeKeyword(std::wstring_view keyword)
{
    // Only a Name token can be a keyword, so a bracketed [AND] is always a name.
    if (!PeekKeyword(keyword))
        return false;
    Take();
    return true;
}

Token CriteriaLexer::Scan()
{
    while (m_pos < m_text.size() && IsBlank(m_text[m_pos]))
        ++m_pos;
    if (m_pos >= m_text.size())
        return Token{};
    const wchar_t ch = m_text[m_pos];
    if (IsNameStart(ch))
        return ScanName();
    // A leading dot starts a number only when a digit follows: ".5" is a Number, but a lone "."
    // falls through to Invalid.
    if (IsAsciiDigit(ch) || (ch == L'.' && m_pos + 1 < m_text.size() && IsAsciiDigit(m_text[m_pos + 1])))
        return ScanNumber();
    switch (ch) {
    case L'[': return ScanDelimited(TokenKind::BracketedName, L']', false);
    case L'\'': return ScanDelimited(TokenKind::Text, L'\'', true);
    case L'#': return ScanDelimited(TokenKind::Date, L'#', false);
    case L'=':
    case L'<':
    case L'>': return ScanCompare();
    default: break;
    }
    // The character is consumed before the token is built, so the default case's Invalid token
    // carries the offending character.
    ++m_pos;
    switch (ch) {
    case L'(': return Token{TokenKind::OpenParen, L"("};
    case L')': return Token{TokenKind::CloseParen, L")"};
    case L',': return Token{TokenKind::Comma, L","};
    case L'*': return Token{TokenKind::Star, L"*"};
    case L'-': return Token{TokenKind::Minus, L"-"};
    case L';': return Token{TokenKind::Semicolon, L";"};
    default: return Token{TokenKind::Invalid, std::wstring(1, ch)};
    }
}

Token CriteriaLexer::ScanDelimited(TokenKind kind, wchar_t close, bool doubledCloseIsLiteral)
{
    std::wstring content;
    // Starts one past the opening delimiter, which is never part of the content.
    for (++m_pos; m_pos < m_text.size(); ++m_pos) {
        const wchar_t ch = m_text[m_pos];
        if (ch != close) {
            content += ch;
            continue;
        }
        // Only text literals read a doubled close as one literal character: 'it''s' gives it's. In
        // brackets and dates the first close ends the token.
        if (doubledCloseIsLiteral && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == close) {
            content += ch;
            ++m_pos;
            continue;
        }
        ++m_pos;
        // Empty brackets "[]" give an Invalid token, never an empty BracketedName.
        if (kind == TokenKind::BracketedName && content.empty())
            return Token{TokenKind::Invalid, L"[]"};
        return Token{kind, std::move(content)};
    }
    // Reaching the end without the close gives Invalid holding the content read so far.
    return Token{TokenKind::Invalid, std::move(content)};
}

Token CriteriaLexer::ScanName()
{
    const std::size_t start = m_pos;
    while (m_pos < m_text.size() && IsNamePart(m_text[m_pos]))
        ++m_pos;
    return Token{TokenKind::Name, std::wstring(m_text.substr(start, m_pos - start))};
}

Token CriteriaLexer::ScanNumber()
{
    const std::size_t start = m_pos;
    const auto skipDigits = [this] {
        while (m_pos < m_text.size() && IsAsciiDigit(m_text[m_pos]))
            ++m_pos;
    };
    skipDigits();
    // The fraction is optional and may have no digits: "12." lexes as Number "12.".
    if (m_pos < m_text.size() && m_text[m_pos] == L'.') {
        ++m_pos;
        skipDigits();
    }
    if (m_pos < m_text.size() && (m_text[m_pos] == L'e' || m_text[m_pos] == L'E')) {
        std::size_t exponent = m_pos + 1;
        if (exponent < m_text.size() && (m_text[exponent] == L'+' || m_text[exponent] == L'-'))
            ++exponent;
        if (exponent < m_text.size() && IsAsciiDigit(m_text[exponent])) {
            m_pos = exponent;
            skipDigits();
        }
    }
    // A letter, underscore or digit right after the number makes the token Invalid, its text
    // including that character: "1e5x" gives Invalid "1e5x".
    if (m_pos < m_text.size() && IsNamePart(m_text[m_pos]))
        return Token{TokenKind::Invalid, std::wstring(m_text.substr(start, m_pos - start + 1))};
    return Token{TokenKind::Number, std::wstring(m_text.substr(start, m_pos - start))};
}

Token CriteriaLexer::ScanCompare()
{
    // The first character is always one of = < >; the second is peeked, with L'\0' past the end.
    const wchar_t first = m_text[m_pos++];
    const wchar_t second = m_pos < m_text.size() ? m_text[m_pos] : L'\0';
    // The only two-character operators are <>, <= and >=. "=<" lexes as "=" followed by a separate
    // "<" Compare token.
    if ((first == L'<' && (second == L'>' || second == L'=')) || (first == L'>' && second == L'=')) {
        ++m_pos;
        return Token{TokenKind::Compare, std::wstring{first, second}};
    }
    return Token{TokenKind::Compare, std::wstring(1, first)};
}

}
