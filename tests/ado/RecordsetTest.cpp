/*
 * Exercises CADORecordset through CountingRecordset on the fixture's Clients and Sessions tables;
 * its loads and stores counters show how often row data was loaded and stored. The checks cover
 * where opening leaves the cursor, how table names and queries become the source, and deleting,
 * adding and updating rows. They also cover the error text a recordset records and the behaviour
 * of LocateRecord, SetFilter and SetBookmark. Rows are added with AddClients and AddSessions
 * before the recordset opens. RowsToEnd walks with MoveNext to count what remains, and that walk
 * itself causes further loads.
 */
#include "AdoTestSupport.h"

namespace {

// Rows from the current one to the end, the current one included.
int RowsToEnd(CADORecordset& recordset)
{
    int rows = 0;
    // The walk leaves the recordset at EOF, so callers must move back before reading rows again.
    for (; !recordset.IsEOF(); recordset.MoveNext())
        ++rows;
    return rows;
}

TEST_F(AdoTest, OpeningATableMovesToTheFirstRowAndLoadsIt)
{
    AddClients(3);
    // A bracketed name, a bare name and an upper-case name must each open the same table and keep
    // the source exactly as given.
    for (const wchar_t* source : {L"[Clients]", L"Clients", L"CLIENTS"}) {
        CountingRecordset clients(&m_db, source);
        ASSERT_TRUE(clients.Open()) << CString(source).ToUtf8();
        EXPECT_EQ(clients.GetSource(), CString(source));
        // Opening a non-empty result moves to the first row and loads it once.
        EXPECT_EQ(clients.loads, 1);
        EXPECT_EQ(clients.GetRecordCount(), 3);
        EXPECT_EQ(RowsToEnd(clients), 3);
        // The open loaded row 1 and the MoveNext calls to rows 2 and 3 loaded one each, giving 3;
        // the third MoveNext reaches EOF and loads nothing.
        EXPECT_EQ(clients.loads, 3) << "a move past the last row loads nothing";
    }
}

TEST_F(AdoTest, OpeningAnEmptyResultNeitherMovesNorLoads)
{
    CountingRecordset clients(&m_db, L"[Clients]");
    ASSERT_TRUE(clients.Open());
    // On an empty table the open neither moves nor loads, so the cursor is at both BOF and EOF.
    EXPECT_EQ(clients.loads, 0);
    EXPECT_TRUE(clients.IsEOF());
    EXPECT_TRUE(clients.IsBOF());
    // MoveNext at EOF raises the raw COM code rather than an ADO exception and leaves GetLastError
    // at 0.
    EXPECT_EQ(CatchComError([&] { clients.MoveNext(); }), adErrNoCurrentRecord) << "not translated";
    EXPECT_EQ(clients.GetLastError(), 0u);
}

TEST_F(AdoTest, AQueryWithLeadingBlanksIsTrimmedAndOpenedAsAQuery)
{
    // The counts checked below show that this gives client 1 two rows and client 2 three.
    AddSessions(1, 2);
    AddSessions(2, 3);
    CountingRecordset sessions(&m_db, L"[Sessions]");
    // A leading blank and tab are cut off, and the query text replaces the table given at
    // construction as the source.
    ASSERT_TRUE(sessions.Open(L" \t SELECT * FROM Sessions WHERE ClientID = 2 ORDER BY SessionID ASC"));
    EXPECT_EQ(sessions.GetSource(), CString(L"SELECT * FROM Sessions WHERE ClientID = 2 ORDER BY SessionID ASC"));
    // Only the three rows of client 2 are counted.
    EXPECT_EQ(sessions.GetRecordCount(), 3);
}

TEST_F(AdoTest, DeletingEveryRowOfAQueryRemovesOnlyThatClientsRows)
{
    AddSessions(1, 2);
    AddSessions(2, 3);
    CountingRecordset sessions(&m_db, L"[Sessions]");
    ASSERT_TRUE(sessions.Open(L"SELECT * FROM Sessions WHERE ClientID = 2"));
    ASSERT_GT(sessions.GetRecordCount(), 0);
    // The loop deletes the current row and then moves; the count of zero afterwards requires that
    // every row of client 2 was reached this way.
    sessions.MoveFirst();
    for (; !sessions.IsEOF(); sessions.MoveNext())
        EXPECT_TRUE(sessions.Delete());
    EXPECT_EQ(sessions.GetRecordCount(), 0);
    EXPECT_EQ(Query("SELECT count(*) FROM Sessions WHERE ClientID = 2"), "0");
    // Client 1's two rows are untouched, so the deletes reached only rows of the query.
    EXPECT_EQ(Query("SELECT count(*) FROM Sessions WHERE ClientID = 1"), "2");
}

TEST_F(AdoTest, AddNewLoadsTheNewRowAndUpdateStoresIt)
{
    AddClients(2);
    CountingRecordset clients(&m_db, L"[Clients]");
    ASSERT_TRUE(clients.Open());
    // The open loaded row 1 and AddNew loads the new blank row, which gives two loads.
    ASSERT_TRUE(clients.AddNew());
    EXPECT_EQ(clients.loads, 2);
    // Update stores the row once, and the count becomes 3 in both the recordset and the file.
    ASSERT_TRUE(clients.Update());
    EXPECT_EQ(clients.stores, 1);
    EXPECT_EQ(clients.GetRecordCount(), 3);
    EXPECT_EQ(Query("SELECT count(*) FROM Clients"), "3");
    // The new row is last, so exactly one row remains from there to the end.
    clients.MoveLast();
    EXPECT_EQ(RowsToEnd(clients), 1);
}

TEST_F(AdoTest, ClosingDropsANewRowThatWasNeverSaved)
{
    CountingRecordset clients(&m_db, L"[Clients]");
    ASSERT_TRUE(clients.Open());
    // The new row is never updated, so Close must drop it and nothing reaches the table.
    ASSERT_TRUE(clients.AddNew());
    clients.Close();
    EXPECT_FALSE(clients.IsOpen());
    EXPECT_EQ(Query("SELECT count(*) FROM Clients"), "0");
}

TEST_F(AdoTest, AFailedUpdateIsRaisedWithTheTableInTheDiagnostic)
{
    CountingRecordset sessions(&m_db, L"[Sessions]");
    ASSERT_TRUE(sessions.Open());
    // A new Sessions row with nothing set leaves ClientID NULL, which its NOT NULL constraint
    // rejects at Update.
    ASSERT_TRUE(sessions.AddNew());
    const AdoFailure failure = CatchAdoException([&] { sessions.Update(); });
    EXPECT_EQ(failure.code, static_cast<long>(DB_E_INTEGRITYVIOLATION));
    EXPECT_EQ(sessions.GetLastError(), 0x80040E2Fu);
    // The recordset text has a different layout from the database's: lines separated by colons, a
    // Table line with the source, and an Other Info line that is empty here.
    EXPECT_EQ(sessions.GetLastErrorText(),
              CString(L"CADORecordset Error!\nCode = 80040e2f\nCode meaning: IDispatch error #3119\nSource: SQLite\n"
                      L"Description: NOT NULL constraint failed: Sessions.ClientID\nTable: [Sessions]\nOther Info: "));
    // The rejected row is not kept.
    EXPECT_EQ(Query("SELECT count(*) FROM Sessions"), "0");
}

TEST_F(AdoTest, OpeningAMissingTableIsRaised)
{
    CountingRecordset missing(&m_db, L"[Nope]");
    // Opening a table that does not exist raises, puts the source in the Table line and leaves the
    // recordset closed.
    const AdoFailure failure = CatchAdoException([&] { missing.Open(); });
    EXPECT_EQ(failure.code, static_cast<long>(DB_E_NOTABLE));
    EXPECT_TRUE(Contains(missing.GetLastErrorText(), L"\nTable: [Nope]\nOther Info: "));
    EXPECT_FALSE(missing.IsOpen());
}

TEST_F(AdoTest, OpeningOnAClosedDatabaseIsRaised)
{
    // With the fixture's database closed, opening a recordset on it raises rather than returning
    // false.
    m_db.Close();
    CountingRecordset clients(&m_db, L"[Clients]");
    EXPECT_TRUE(CatchAdoException([&] { clients.Open(); }).raised);
    EXPECT_FALSE(clients.IsOpen());
}

TEST_F(AdoTest, RecordsetDiagnosticTextHasTheTableAndTheOtherInfo)
{
    CountingRecordset sessions(&m_db, L"[Sessions]");
    ASSERT_TRUE(sessions.Open());
    // RaiseComError records the given extra text under Other Info and then raises; for E_POINTER
    // the source and description read (none).
    const AdoFailure failure = CatchAdoException(
        [&] { sessions.RaiseComError(CComError(E_POINTER), L"Column: TemporaryMarkerVChannel"); });
    EXPECT_EQ(failure.code, static_cast<long>(E_POINTER));
    EXPECT_TRUE(failure.description.IsEmpty());
    EXPECT_EQ(sessions.GetLastErrorText(),
              CString(L"CADORecordset Error!\nCode = 80004003\nCode meaning: Invalid pointer\nSource: (none)\n"
                      L"Description: (none)\nTable: [Sessions]\nOther Info: Column: TemporaryMarkerVChannel"));
}

TEST_F(AdoTest, LocateRecordMakesTheFoundRowCurrentWithoutAFilter)
{
    AddClients(10);
    CountingRecordset clients(&m_db, L"[Clients]");
    ASSERT_TRUE(clients.Open());
    // With clients 1 to 10, ClientID 7 leaves rows 7, 8, 9 and 10, four in all, up to the end; the
    // count of 10 shows the search left no filter behind.
    ASSERT_TRUE(clients.LocateRecord(L"ClientID = 7"));
    EXPECT_EQ(clients.GetRecordCount(), 10) << "no filter stays active";
    EXPECT_EQ(RowsToEnd(clients), 4) << "the walk goes on from client 7 through the whole table";
}

TEST_F(AdoTest, LocateRecordOfNoRowClearsTheFilterAndLoadsNothing)
{
    AddClients(3);
    CountingRecordset clients(&m_db, L"[Clients]");
    ASSERT_TRUE(clients.Open());
    // The load count before the search, so a failed search can be shown to load no row.
    const int loads = clients.loads;
    EXPECT_FALSE(clients.LocateRecord(L"ClientID = 99"));
    EXPECT_EQ(clients.loads, loads);
    // The count of 3 shows no filter from the search stays in place.
    EXPECT_EQ(clients.GetRecordCount(), 3);
    EXPECT_EQ(clients.GetLastError(), 0u);
}

TEST_F(AdoTest, LocateRecordOnRejectedCriteriaIsFalseAndRecordsNothing)
{
    AddClients(3);
    CountingRecordset clients(&m_db, L"[Clients]");
    ASSERT_TRUE(clients.Open());
    // The criteria have a missing value, an unknown column, a second statement, a wrong operator,
    // the column on the right, a dangling AND or an open parenthesis; LocateRecord and SetFilter
    // must each refuse them with false.
    for (const wchar_t* criteria : {L"ClientID = ", L"Nope = 1", L"ClientID = 1; DROP TABLE Clients", L"ClientID == 1",
                                    L"1 = ClientID", L"ClientID = 1 AND", L"(ClientID = 1"}) {
        EXPECT_FALSE(clients.LocateRecord(criteria)) << CString(criteria).ToUtf8();
        EXPECT_FALSE(clients.SetFilter(criteria)) << CString(criteria).ToUtf8();
    }
    // Refusals record no error, the table keeps its three rows so the DROP never ran, and the
    // recordset is left unfiltered.
    EXPECT_TRUE(clients.GetLastErrorText().IsEmpty());
    EXPECT_EQ(clients.GetLastError(), 0u);
    EXPECT_EQ(Query("SELECT count(*) FROM Clients"), "3");
    EXPECT_EQ(clients.GetRecordCount(), 3);
}

TEST_F(AdoTest, SetBookmarkOfNothingIsFalse)
{
    AddClients(1);
    CountingRecordset clients(&m_db, L"[Clients]");
    ASSERT_TRUE(clients.Open());
    // An empty VARIANT holds no bookmark, so SetBookmark answers false.
    EXPECT_FALSE(clients.SetBookmark(VARIANT()));
}

}
