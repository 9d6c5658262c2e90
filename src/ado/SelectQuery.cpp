/*
 * Parses the one query form a recordset can open, SELECT * FROM table with optional WHERE and
 * ORDER BY, using the criteria lexer, and checks the table and the ORDER BY columns against the
 * connection's schema. Parse errors become DB_E_ERRORSINCOMMAND with the accepted form of the
 * query appended, while a missing table raises DB_E_NOTABLE through WholeTable.
 */
#include "ado/SelectQuery.h"

#include "ado/AdoErrors.h"

namespace ado {

namespace {

[[noreturn]] void FailQuery(const CString& detail)
{
    Fail(DB_E_ERRORSINCOMMAND, kRecordsetSource,
         L"The query cannot be run: " + detail +
             L" Queries have the form SELECT * FROM table [WHERE criteria] [ORDER BY column [ASC|DESC], ...].");
}

bool IsName(const Token& token)
{
    return token.kind == TokenKind::Name || token.kind == TokenKind::BracketedName;
}

void Expect(bool present, const wchar_t* what)
{
    if (!present)
        FailQuery(CString(what) + L" is missing.");
}

// Reads comma-separated columns, writing each with the table's quoted name, keeping DESC and
// dropping ASC; "Name DESC, Id" becomes the quoted Name, " DESC", ", " and the quoted Id.
std::string ParseOrderBy(CriteriaLexer& lexer, const TableInfo& table)
{
    std::string orderBy;
    for (;;) {
        const Token name = lexer.Take();
        Expect(IsName(name), L"a column name after ORDER BY");
        const auto column = table.FindColumn(name.text);
        if (!column)
            FailQuery(L"the table has no column " + CString(name.text) + L".");
        if (!orderBy.empty())
            orderBy += ", ";
        orderBy += table.columns[*column].quotedName;
        if (lexer.TakeKeyword(L"DESC"))
            orderBy += " DESC";
        else
            lexer.TakeKeyword(L"ASC");
        // Stops at anything but a comma and leaves that token for the caller to check.
        if (lexer.Peek().kind != TokenKind::Comma)
            return orderBy;
        lexer.Take();
    }
}

}

std::optional<CString> TableNameOf(std::wstring_view source)
{
    CriteriaLexer lexer(source);
    const Token name = lexer.Take();
    // Any token after the name, such as a second word, means the text is not a bare table name.
    if (!IsName(name) || lexer.Peek().kind != TokenKind::End)
        return std::nullopt;
    return CString(name.text);
}

SelectQuery WholeTable(const CString& name, Connection& connection)
{
    auto table = LoadTableInfo(connection, name);
    if (!table)
        Fail(DB_E_NOTABLE, kRecordsetSource, L"The table or query '" + name + L"' does not exist.");
    return SelectQuery{std::move(*table), {}, {}};
}

SelectQuery ParseSelectQuery(std::wstring_view text, Connection& connection)
{
    CriteriaLexer lexer(text);
    Expect(lexer.TakeKeyword(L"SELECT"), L"SELECT");
    Expect(lexer.Take().kind == TokenKind::Star, L"* after SELECT");
    Expect(lexer.TakeKeyword(L"FROM"), L"FROM");
    const Token name = lexer.Take();
    Expect(IsName(name), L"a table name after FROM");
    // Loading the table here fails with DB_E_NOTABLE before any WHERE is read, and gives
    // ConditionParser and ParseOrderBy the columns to check names against.
    SelectQuery query = WholeTable(name.text, connection);
    if (lexer.TakeKeyword(L"WHERE")) {
        // A criteria error is rewrapped so that it, too, reaches the caller as
        // DB_E_ERRORSINCOMMAND with the accepted query form.
        try {
            query.where = ConditionParser(lexer, query.table).Parse();
        } catch (const CComError& error) {
            FailQuery(error.Description());
        }
    }
    if (lexer.TakeKeyword(L"ORDER")) {
        Expect(lexer.TakeKeyword(L"BY"), L"BY after ORDER");
        query.orderBy = ParseOrderBy(lexer, query.table);
    }
    // One trailing semicolon is accepted; anything else left over fails.
    if (lexer.Peek().kind == TokenKind::Semicolon)
        lexer.Take();
    if (lexer.Peek().kind != TokenKind::End)
        FailQuery(L"unexpected text: " + CString(lexer.Peek().text));
    return query;
}

}
