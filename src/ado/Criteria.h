#pragma once
#include "ado/CriteriaLexer.h"
#include "ado/StoredValue.h"

#include <string>
#include <string_view>
#include <vector>

namespace ado {

struct TableInfo;

// A WHERE condition with its values as parameters ('?' in order).
struct SqlCondition {
    std::string sql;  // empty: every row
    std::vector<StoredValue> parameters;
    int groupNesting = 0;  // depth of the parenthesised groups in sql

    bool IsEmpty() const { return sql.empty(); }
};

// Both conditions must hold.
SqlCondition BothConditions(const SqlCondition& first, const SqlCondition& second);

// Reads criteria "Column op value" (op = <> < > <= >= LIKE; numbers bare,
// 'text', #date#), joined by AND and OR (AND binding closer) and grouped by
// parentheses, into a condition on the table's columns. Stops before the
// first token that cannot continue the criteria. Criteria it cannot read, or
// that name a column the table lacks, fail with adErrInvalidArgument. Nesting
// and the number of comparisons are bounded, so any input costs linear work
// and any condition it gives fits SQLite's parser.
class ConditionParser {
public:
    ConditionParser(CriteriaLexer& lexer, const TableInfo& table) : m_lexer(lexer), m_table(table) {}
    SqlCondition Parse();

private:
    using Part = SqlCondition (ConditionParser::*)(int depth);

    SqlCondition ParseAnyOf(int depth);
    SqlCondition ParseAllOf(int depth);
    // Parts joined by the keyword, left to right.
    SqlCondition ParseJoined(std::wstring_view keyword, Part part, int depth);
    SqlCondition ParseTerm(int depth);
    SqlCondition ParseComparison();
    std::string TakeColumn();
    StoredValue TakeValue(bool& isText);
    std::string TakeLikePattern();

    CriteriaLexer& m_lexer;
    const TableInfo& m_table;
    int m_comparisons = 0;
};

// The whole text as criteria (see ConditionParser).
SqlCondition ParseCriteria(std::wstring_view criteria, const TableInfo& table);

}
