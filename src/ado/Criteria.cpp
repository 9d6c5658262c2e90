/*
 * Turns ADO filter-style criteria into a parameterised SQL WHERE condition. ConditionParser pulls
 * tokens from CriteriaLexer by recursive descent: OR over AND over terms. Each literal becomes a
 * '?' whose StoredValue is added to the parameters in the same order. Column names are resolved
 * through TableInfo to their quoted names, and parenthesis depth, group nesting and comparison
 * count are capped, each violation failing with adErrInvalidArgument.
 */
#include "ado/Criteria.h"

#include "ado/AdoErrors.h"
#include "ado/TableInfo.h"
#include "platform/OleDateTime.h"

#include <algorithm>
#include <charconv>

namespace ado {

namespace {

// kMaxNesting bounds the parenthesis recursion in ParseTerm, and kMaxComparisons bounds the total
// number of comparisons.
constexpr int kMaxNesting = 32;
constexpr int kMaxComparisons = 256;
// SQLite's parser keeps about three stack entries (of a hundred) per open
// group; the recordset's own statements wrap the condition in two more.
constexpr int kMaxGroupNesting = 16;

[[noreturn]] void FailCriteria(const CString& detail)
{
    FailInvalidArgument(kRecordsetSource, L"Criteria: " + detail);
}

std::string AsciiOf(const std::wstring& text)
{
    // Each wide character is narrowed by a cast, which keeps its meaning only for ASCII such as
    // digits, points and exponents.
    std::string ascii;
    for (wchar_t ch : text)
        ascii += static_cast<char>(ch);
    return ascii;
}

// The text is tried as int64 first, so 42 stays an integer. Text with a point or exponent, or an
// integer that overflows, falls to double: "1.5" gives 1.5 and 9223372036854775808 gives
// 9.223372036854776e18.
StoredValue NumberValue(const std::wstring& digits, bool negative)
{
    const std::string text = (negative ? "-" : "") + AsciiOf(digits);
    const char* end = text.data() + text.size();
    std::int64_t integer = 0;
    if (auto result = std::from_chars(text.data(), end, integer); result.ec == std::errc() && result.ptr == end)
        return integer;
    double real = 0;
    if (auto result = std::from_chars(text.data(), end, real); result.ec == std::errc() && result.ptr == end)
        return real;
    // Reached when even a double cannot hold the number, as with 1e999.
    FailCriteria(L"the number " + CString(digits) + L" is out of range.");
}

StoredValue DateValue(const std::wstring& text)
{
    DATE date = 0;
    // The date is read into a DATE and written back out, so the parameter takes the storage text
    // form rather than the user's spelling.
    if (!DateFromStorageText(CString(text).ToUtf8(), date))
        FailCriteria(L"#" + CString(text) + L"# is not a date (write #YYYY-MM-DD# or #YYYY-MM-DD HH:MM:SS#).");
    return DateToStorageText(date);
}

bool IsWildcard(wchar_t ch)
{
    return ch == L'*' || ch == L'%';
}

// ADO's LIKE pattern as SQL's, with '\' as the escape character: the
// wildcard may stand at the end or at both ends only.
std::string SqlLikePattern(const std::wstring& pattern)
{
    const bool leading = !pattern.empty() && IsWildcard(pattern.front());
    const bool trailing = pattern.size() > (leading ? 1u : 0u) && IsWildcard(pattern.back());
    // Example traces: "*ab*" gives "%ab%", "ab*" gives "ab%", and "*" alone gives "%%". "*ab"
    // fails here because it has a leading wildcard without a trailing one.
    if (leading && !trailing && pattern.size() > 1)
        FailCriteria(L"LIKE takes a wildcard at the end or at both ends only.");
    const std::size_t first = leading ? 1 : 0;
    const std::size_t last = pattern.size() - (trailing ? 1 : 0);
    std::wstring middle;
    for (std::size_t i = first; i < last; ++i) {
        const wchar_t ch = pattern[i];
        if (IsWildcard(ch))
            FailCriteria(L"LIKE takes a wildcard at the end or at both ends only.");
        // In SQL LIKE, '_' matches any single character, so it is escaped along with '\' to be
        // matched literally. A wildcard in the middle has already failed above.
        if (ch == L'\\' || ch == L'_')
            middle += L'\\';
        middle += ch;
    }
    return (leading ? "%" : "") + CString(middle).ToUtf8() + (trailing || leading ? "%" : "");
}

}

SqlCondition BothConditions(const SqlCondition& first, const SqlCondition& second)
{
    if (first.IsEmpty())
        return second;
    if (second.IsEmpty())
        return first;
    // The parameters follow the order of the '?' marks, first's then second's. The added
    // parentheses raise groupNesting by one over the deeper of the two.
    SqlCondition both{"(" + first.sql + ") AND (" + second.sql + ")", first.parameters,
                      std::max(first.groupNesting, second.groupNesting) + 1};
    both.parameters.insert(both.parameters.end(), second.parameters.begin(), second.parameters.end());
    return both;
}

SqlCondition ConditionParser::Parse()
{
    return ParseAnyOf(0);
}

SqlCondition ConditionParser::ParseAnyOf(int depth)
{
    return ParseJoined(L"OR", &ConditionParser::ParseAllOf, depth);
}

SqlCondition ConditionParser::ParseAllOf(int depth)
{
    return ParseJoined(L"AND", &ConditionParser::ParseTerm, depth);
}

// The parts form one flat group, (a OR b OR c), never a group inside the next,
// so that a long chain costs SQLite's parser no depth.
SqlCondition ConditionParser::ParseJoined(std::wstring_view keyword, Part part, int depth)
{
    // A single part is returned without parentheses, so a lone comparison adds no group.
    SqlCondition condition = (this->*part)(depth);
    if (!m_lexer.PeekKeyword(keyword))
        return condition;
    const std::string separator = " " + std::string(keyword.begin(), keyword.end()) + " ";
    // For example "A=1 OR B=2 OR C=3" becomes "(a = ? OR b = ? OR c = ?)" with three parameters,
    // where a, b and c are the columns' quoted names.
    condition.sql.insert(0, "(");
    while (m_lexer.TakeKeyword(keyword)) {
        const SqlCondition next = (this->*part)(depth);
        condition.sql += separator + next.sql;
        condition.parameters.insert(condition.parameters.end(), next.parameters.begin(), next.parameters.end());
        condition.groupNesting = std::max(condition.groupNesting, next.groupNesting);
    }
    condition.sql += ")";
    // Incremented once, after taking the deepest part, so groupNesting counts the deepest chain of
    // parentheses this SQL opens.
    if (++condition.groupNesting > kMaxGroupNesting)
        FailCriteria(L"groups are nested too deeply.");
    return condition;
}

SqlCondition ConditionParser::ParseTerm(int depth)
{
    if (m_lexer.Peek().kind != TokenKind::OpenParen)
        return ParseComparison();
    // Checked before the '(' is taken, which bounds the recursion depth whatever the input.
    if (depth >= kMaxNesting)
        FailCriteria(L"parentheses are nested too deeply.");
    m_lexer.Take();
    SqlCondition inner = ParseAnyOf(depth + 1);
    if (m_lexer.Take().kind != TokenKind::CloseParen)
        FailCriteria(L"a closing parenthesis is missing.");
    return inner;
}

SqlCondition ConditionParser::ParseComparison()
{
    // Counted before the comparison is parsed, so the cap also counts comparisons that later fail.
    if (++m_comparisons > kMaxComparisons)
        FailCriteria(L"too many comparisons.");
    const std::string column = TakeColumn();
    if (m_lexer.TakeKeyword(L"LIKE"))
        return SqlCondition{column + " LIKE ? ESCAPE '\\'", {TakeLikePattern()}};
    const Token op = m_lexer.Take();
    if (op.kind != TokenKind::Compare)
        FailCriteria(L"a comparison operator is missing after the column name.");
    bool isText = false;
    StoredValue value = TakeValue(isText);
    // A text value compares with COLLATE NOCASE, which ignores ASCII case only. The operator text
    // comes from a Compare token.
    return SqlCondition{column + " " + CString(op.text).ToUtf8() + " ?" + (isText ? " COLLATE NOCASE" : ""),
                        {std::move(value)}};
}

std::string ConditionParser::TakeColumn()
{
    const Token name = m_lexer.Take();
    if (name.kind != TokenKind::Name && name.kind != TokenKind::BracketedName)
        FailCriteria(L"a column name is missing.");
    const auto column = m_table.FindColumn(name.text);
    if (!column)
        FailCriteria(L"the table has no column " + CString(name.text) + L".");
    // The table's quoted name is returned, so the user's spelling of the column never reaches the
    // SQL.
    return m_table.columns[*column].quotedName;
}

StoredValue ConditionParser::TakeValue(bool& isText)
{
    // A minus is accepted only before a number; -'x' and -#date# fail below.
    const bool negative = m_lexer.Peek().kind == TokenKind::Minus;
    if (negative)
        m_lexer.Take();
    const Token value = m_lexer.Take();
    if (value.kind == TokenKind::Number)
        return NumberValue(value.text, negative);
    if (!negative && value.kind == TokenKind::Text) {
        isText = true;
        return CString(value.text).ToUtf8();
    }
    if (!negative && value.kind == TokenKind::Date)
        return DateValue(value.text);
    FailCriteria(L"a value (a number, 'text' or #date#) is missing.");
}

std::string ConditionParser::TakeLikePattern()
{
    const Token pattern = m_lexer.Take();
    if (pattern.kind != TokenKind::Text)
        FailCriteria(L"LIKE takes a 'text' pattern.");
    return SqlLikePattern(pattern.text);
}

SqlCondition ParseCriteria(std::wstring_view criteria, const TableInfo& table)
{
    CriteriaLexer lexer(criteria);
    SqlCondition condition = ConditionParser(lexer, table).Parse();
    // The parser stops at the first token it cannot use. Anything left over, as in "A = 1 B = 2",
    // fails here rather than being ignored.
    if (lexer.Peek().kind != TokenKind::End)
        FailCriteria(L"unexpected text after the criteria: " + CString(lexer.Peek().text));
    return condition;
}

}
