/*
 * Bulk inserts for the fixture's tables: each method builds one SQL script wrapped in BEGIN/COMMIT
 * and runs it on the fixture's file through RunSql.
 */
#include "AdoTestSupport.h"

void AdoTest::AddClients(int count) const
{
    std::string sql = "BEGIN;";
    for (int n = 1; n <= count; ++n)
        sql += "INSERT INTO Clients (FirstName, LastName) VALUES ('First" + std::to_string(n) + "', 'Last" +
               std::to_string(n) + "');";
    RunSql(m_path, sql + "COMMIT;");
}

void AdoTest::AddSessions(int clientId, int count) const
{
    std::string sql = "BEGIN;";
    // Counting down inserts the highest SessionID first, so a count of 3 gives rows 3, 2, 1 in
    // insert order.
    for (int n = count; n >= 1; --n)
        sql += "INSERT INTO Sessions (ClientID, SessionID) VALUES (" + std::to_string(clientId) + ", " +
               std::to_string(n) + ");";
    RunSql(m_path, sql + "COMMIT;");
}
