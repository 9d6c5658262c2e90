/*
 * A RowView that lists the rowids of a query's rows once, when it is built, in the query's order.
 * Each row is then fetched by rowid when needed. m_keys keeps that order, m_positions maps a rowid
 * to its index, and a deletion only marks its key, so indexes stay stable. Rows added later go to
 * the end whatever the sort order. Moves skip marked keys and keys whose row the lookup no longer
 * finds.
 */
#include "ado/Connection.h"
#include "ado/RowView.h"

#include <unordered_map>

namespace ado {

namespace {

class KeyListView : public RowView {
public:
    KeyListView(std::shared_ptr<Connection> connection, std::shared_ptr<const TableInfo> table,
                const SqlCondition& condition, const std::string& orderBy)
        : m_connection(std::move(connection)), m_table(std::move(table)),
          m_findSql(RowSelectSql(*m_table) + " WHERE rowid = ?")
    {
        std::string keysSql = "SELECT rowid FROM " + m_table->quotedName;
        if (!condition.IsEmpty())
            keysSql += " WHERE " + condition.sql;
        // rowid is appended so rows that tie on orderBy always come back in the same order.
        keysSql += " ORDER BY " + orderBy + ", rowid";
        auto statement = m_connection->Prepare(keysSql);
        // The condition's parameters fill the ? marks in its SQL.
        statement->Bind(condition.parameters);
        while (statement->Step())
            AppendKey(statement->ColumnInt64(0));
    }

    std::optional<Row> First() override { return FirstFrom(0); }

    std::optional<Row> Last() override
    {
        // `i-- > 0` walks from the last index down to 0 without wrapping the unsigned counter.
        for (std::size_t i = m_keys.size(); i-- > 0;) {
            if (auto row = RowAt(i))
                return row;
        }
        return std::nullopt;
    }

    std::optional<Row> After(std::int64_t rowid) override
    {
        const auto found = m_positions.find(rowid);
        // An unknown rowid gives nullopt; the walk does not restart from the beginning.
        return found == m_positions.end() ? std::nullopt : FirstFrom(found->second + 1);
    }

    std::optional<Row> Find(std::int64_t rowid) override
    {
        const auto found = m_positions.find(rowid);
        return found == m_positions.end() ? std::nullopt : RowAt(found->second);
    }

    // Counts keys not marked deleted; a row removed by another connection still counts until
    // RowDeleted reports it.
    std::int64_t Count() override { return m_liveRows; }

    void RowAdded(std::int64_t rowid) override { AppendKey(rowid); }

    void RowDeleted(std::int64_t rowid) override
    {
        const auto found = m_positions.find(rowid);
        // A repeated report for the same rowid is ignored, so m_liveRows drops once per row.
        if (found == m_positions.end() || m_keys[found->second].deleted)
            return;
        m_keys[found->second].deleted = true;
        --m_liveRows;
    }

    void RowRenumbered(std::int64_t from, std::int64_t to) override
    {
        const auto found = m_positions.find(from);
        if (found == m_positions.end())
            return;
        const std::size_t index = found->second;
        m_positions.erase(found);
        // The key keeps its index, so the row stays in its place in the order under its new rowid.
        m_positions[to] = index;
        m_keys[index].rowid = to;
    }

private:
    struct Key {
        std::int64_t rowid;
        bool deleted;
    };

    void AppendKey(std::int64_t rowid)
    {
        m_positions[rowid] = m_keys.size();
        m_keys.push_back(Key{rowid, false});
        ++m_liveRows;
    }

    std::optional<Row> FirstFrom(std::size_t start)
    {
        for (std::size_t i = start; i < m_keys.size(); ++i) {
            if (auto row = RowAt(i))
                return row;
        }
        return std::nullopt;
    }

    // A row another connection removed since the view was made is passed over.
    std::optional<Row> RowAt(std::size_t index)
    {
        if (m_keys[index].deleted)
            return std::nullopt;
        return FetchRow(*m_connection, m_findSql, {m_keys[index].rowid});
    }

    std::shared_ptr<Connection> m_connection;
    std::shared_ptr<const TableInfo> m_table;
    std::string m_findSql;
    std::vector<Key> m_keys;
    std::unordered_map<std::int64_t, std::size_t> m_positions;
    std::int64_t m_liveRows = 0;
};

}

std::unique_ptr<RowView> MakeKeyListView(std::shared_ptr<Connection> connection,
                                         std::shared_ptr<const TableInfo> table, SqlCondition condition,
                                         const std::string& orderBy)
{
    return std::make_unique<KeyListView>(std::move(connection), std::move(table), condition, orderBy);
}

}
