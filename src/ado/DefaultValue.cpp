/*
 * Reads a DEFAULT clause's SQL text into a StoredValue when the clause is a plain literal.
 * LiteralDefault trims the text and strips any number of enclosing parenthesis pairs. It then
 * tries quoted text, then the words NULL, TRUE and FALSE in any case, and last a number. Anything
 * unrecognised is nullopt.
 */
#include "ado/DefaultValue.h"

#include <cctype>
#include <charconv>
#include <string>

namespace ado {

namespace {

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool EqualsWord(std::string_view text, std::string_view word)
{
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != word[i])
            return false;
    }
    return true;
}

std::optional<StoredValue> QuotedText(std::string_view text)
{
    // Callers pass non-empty text whose first character is the quote; either ' or " works the same
    // way.
    const char quote = text.front();
    std::string value;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] != quote) {
            value += text[i];
            continue;
        }
        // The closing quote must be the last character. "'a' || 'b'" stops at the space after 'a'
        // and gives nullopt.
        if (i + 1 == text.size())
            return value;
        if (text[i + 1] != quote)
            return std::nullopt;
        value += quote;
        ++i;
    }
    // Text that ends inside the quotes gives nullopt.
    return std::nullopt;
}

std::optional<StoredValue> Number(std::string_view text)
{
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // A leading '+' is skipped because from_chars does not accept it; a '-' passes through to it.
    if (!text.empty() && text.front() == '+')
        ++begin;
    std::int64_t integer = 0;
    // The integer is tried first so "42" stays an exact int64. "4.5", "1e3" or an integer too big
    // for int64 falls through to double.
    if (auto result = std::from_chars(begin, end, integer); result.ec == std::errc() && result.ptr == end)
        return integer;
    double real = 0;
    if (auto result = std::from_chars(begin, end, real); result.ec == std::errc() && result.ptr == end)
        return real;
    return std::nullopt;
}

}

std::optional<StoredValue> LiteralDefault(std::string_view sqlText)
{
    std::string_view text = Trimmed(sqlText);
    // "((3))" reduces to "3". "(1) + (2)" strips to "1) + (2", which no parser accepts, so it is
    // nullopt.
    while (text.size() >= 2 && text.front() == '(' && text.back() == ')')
        text = Trimmed(text.substr(1, text.size() - 2));
    if (text.empty())
        return std::nullopt;
    if (text.front() == '\'' || text.front() == '"')
        return QuotedText(text);
    if (EqualsWord(text, "NULL"))
        return NullValue{};
    if (EqualsWord(text, "TRUE"))
        return std::int64_t{1};
    if (EqualsWord(text, "FALSE"))
        return std::int64_t{0};
    return Number(text);
}

}
