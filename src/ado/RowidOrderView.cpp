/*
 * Walks a table, optionally narrowed by a condition, in rowid order by running one LIMIT 1 query
 * per move. The constructor builds all the SQL once, and First, Last, After and Find each fetch a
 * single row through FetchRow, binding the condition's parameters each time. Count asks the
 * connection for an unconditioned table, or otherwise runs count(*) with the condition.
 */
#include "ado/Connection.h"
#include "ado/RowView.h"

namespace ado {

namespace {

class RowidOrderView : public RowView {
public:
    RowidOrderView(std::shared_ptr<Connection> connection, std::shared_ptr<const TableInfo> table, SqlCondition condition)
        : m_connection(std::move(connection)), m_table(std::move(table)), m_condition(std::move(condition))
    {
        const std::string select = RowSelectSql(*m_table);
        // Starting with " WHERE 1" lets the condition be appended with AND in the same way after
        // the rowid tests; its parameters bind after any rowid parameter.
        const std::string also = m_condition.IsEmpty() ? "" : " AND (" + m_condition.sql + ")";
        m_firstSql = select + " WHERE 1" + also + " ORDER BY rowid LIMIT 1";
        m_lastSql = select + " WHERE 1" + also + " ORDER BY rowid DESC LIMIT 1";
        // After works from a rowid rather than a position, so a row that was deleted still has a
        // successor: the first larger rowid that passes the condition.
        m_afterSql = select + " WHERE rowid > ?" + also + " ORDER BY rowid LIMIT 1";
        m_findSql = select + " WHERE rowid = ?" + also;
        // m_countSql stays empty without a condition, because Count then takes the connection's
        // count and never runs it.
        if (!m_condition.IsEmpty())
            m_countSql = "SELECT count(*) FROM " + m_table->quotedName + " WHERE " + m_condition.sql;
    }

    std::optional<Row> First() override { return FetchRow(*m_connection, m_firstSql, m_condition.parameters); }
    std::optional<Row> Last() override { return FetchRow(*m_connection, m_lastSql, m_condition.parameters); }
    std::optional<Row> After(std::int64_t rowid) override { return FetchRow(*m_connection, m_afterSql, WithRowid(rowid)); }
    std::optional<Row> Find(std::int64_t rowid) override { return FetchRow(*m_connection, m_findSql, WithRowid(rowid)); }

    std::int64_t Count() override
    {
        if (m_condition.IsEmpty())
            return m_connection->TableRowCount(m_table->quotedName);
        auto statement = m_connection->Prepare(m_countSql);
        statement->Bind(m_condition.parameters);
        // count(*) always yields exactly one row, so the result of Step is not checked.
        statement->Step();
        return statement->ColumnInt64(0);
    }

    // Rows are found by rowid, and the connection keeps the table's count.
    void RowAdded(std::int64_t) override {}
    void RowDeleted(std::int64_t) override {}
    void RowRenumbered(std::int64_t, std::int64_t) override {}

private:
    std::vector<StoredValue> WithRowid(std::int64_t rowid) const
    {
        // The rowid takes parameter 1, matching the ? that precedes the condition text, and the
        // condition's own parameters follow; for example rowid 7 with condition parameters {"a"}
        // binds {7, "a"}.
        std::vector<StoredValue> parameters{rowid};
        parameters.insert(parameters.end(), m_condition.parameters.begin(), m_condition.parameters.end());
        return parameters;
    }

    std::shared_ptr<Connection> m_connection;
    std::shared_ptr<const TableInfo> m_table;
    SqlCondition m_condition;
    std::string m_firstSql;
    std::string m_lastSql;
    std::string m_afterSql;
    std::string m_findSql;
    std::string m_countSql;
};

}

std::unique_ptr<RowView> MakeRowidOrderView(std::shared_ptr<Connection> connection,
                                            std::shared_ptr<const TableInfo> table, SqlCondition condition)
{
    return std::make_unique<RowidOrderView>(std::move(connection), std::move(table), std::move(condition));
}

}
