#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace ado {

enum class TokenKind {
    End,
    Name,           // bare name or keyword
    BracketedName,  // [any text]
    Text,           // 'text', '' inside for a quote
    Number,         // digits with an optional decimal point and exponent
    Date,           // #date#
    Compare,        // = <> < > <= >=
    OpenParen,
    CloseParen,
    Comma,
    Star,
    Minus,
    Semicolon,
    Invalid,        // anything else, or an unterminated literal
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::wstring text;  // the name, the literal's content or the operator
};

// Splits criteria and the queries the recordset opens into tokens. Works on
// any input in one pass; an unusable character becomes an Invalid token.
class CriteriaLexer {
public:
    explicit CriteriaLexer(std::wstring_view text);

    const Token& Peek() const { return m_next; }
    Token Take();
    // True, and the keyword taken, when the next token is this bare keyword.
    bool TakeKeyword(std::wstring_view keyword);
    bool PeekKeyword(std::wstring_view keyword) const;

private:
    Token Scan();
    Token ScanDelimited(TokenKind kind, wchar_t close, bool doubledCloseIsLiteral);
    Token ScanName();
    Token ScanNumber();
    Token ScanCompare();

    std::wstring_view m_text;
    std::size_t m_pos = 0;
    Token m_next;
};

}
