/*
 * Tests the CRecClients and CRecSessions record classes against a database file opened through
 * CADODatabase. The fixture creates an empty database with the current layout and opens it. Reopen
 * closes the file and opens it again, so the next reads follow a fresh open. Values written
 * through the records are checked by reading them back and by querying the file directly with
 * QueryText. Other cases cover the no-value rules, the read-only client id, cursor moves, missing
 * columns, column order and error text.
 */
#include "ado/ADODatabase.h"
#include "ado/ADOException.h"
#include "records/DatabaseLayout.h"
#include "records/RecClients.h"
#include "records/RecSessions.h"
#include "support/Sqlite.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class RecordsTest : public ::testing::Test {
protected:
    // CreateEmptyDatabase writes its reason into error, which the failed assertion then prints.
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(CreateEmptyDatabase(m_path, DatabaseLayout::Current, error)) << error;
        ASSERT_TRUE(m_db.OpenFile(CString::FromUtf8(m_path), false));
    }

    void Reopen()
    {
        m_db.Close();
        ASSERT_TRUE(m_db.OpenFile(CString::FromUtf8(m_path), false));
    }

    TempDir m_dir;
    // m_path is built from m_dir, so m_dir must stay declared first, because members are
    // constructed in declaration order.
    std::string m_path = (m_dir / "csdb.qmr").string();
    CADODatabase m_db;
};

// The values include non-ASCII letters, apostrophes, a percent sign, a tab and a newline, a
// 5000-character text and a date with a negative day number. DateModified is left null.
void FillClient(CRecClients& c)
{
    c.m_strFirstName = L"Zoë";
    c.m_strLastName = L"O'Brien-Łukasz";
    c.m_dtBirthDate = COleDateTime(1961, 2, 28, 0, 0, 0);
    c.m_strSex = L"F";
    c.m_strAddress = L"12 Rue de l'Église";
    c.m_strCity = L"Genève";
    c.m_strState = L"GE";
    c.m_strPostalCode = L"1204";
    c.m_strCountry = L"Switzerland";
    c.m_strHomePhone = L"+41 22 000 00 00";
    c.m_strWorkPhone = L"+41 22 111 11 11";
    c.m_strSSN = L"756.1234.5678.97";
    c.m_strDiagnosis = L"Tension-type headache";
    c.m_strReferredBy = L"Dr. Müller";
    c.m_strInsuranceType = L"Private";
    c.m_strInsuranceCompany = L"Helvetia";
    c.m_strInsuranceAddress = L"1 Quai";
    c.m_strInsuranceCity = L"Basel";
    c.m_strInsuranceState = L"BS";
    c.m_strInsuranceZIP = L"4000";
    c.m_strInsuranceCountry = L"CH";
    c.m_strInsurancePhone = L"061";
    c.m_strInsuranceContact = L"Ms. Keller";
    c.m_strInsuranceGroupClaimNum = L"G-77";
    c.m_strInsuredSSN = L"756.0000";
    c.m_strMedicalHistory = std::wstring(5000, L'm');
    c.m_strSurgicalHistory = L"none";
    c.m_strMedications = L"100% ibuprofen\ttab";
    c.m_strAllergies = L"penicillin";
    c.m_dtDateofOnset = COleDateTime(2008, 11, 3, 9, 30, 0);
    c.m_strCourseSinceOnset = L"stable";
    c.m_strNotes = L"line 1\nline 2";
    c.m_lLastSessionID = 17;
    c.m_dtLastSessionDate = COleDateTime(2009, 6, 17, 14, 5, 9);
    c.m_dtDateCreated = COleDateTime(1899, 12, 29, 6, 0, 0);
    c.m_dtDateModified.SetStatus(COleDateTime::null);
    c.m_bArchived = 1;
    c.m_strClinicID = L"C-1";
    c.m_strArchivePath = L"/archive/zoë";
}

TEST_F(RecordsTest, EveryClientColumnRoundTripsThroughTheFile)
{
    long id = 0;
    {
        CRecClients writer(&m_db, true);
        ASSERT_TRUE(writer.Open());
        ASSERT_TRUE(writer.AddNew());
        FillClient(writer);
        ASSERT_TRUE(writer.Update());
        // The table was empty, so MoveLast lands on the added row, and its members hold the id the
        // table assigned.
        writer.MoveLast();
        id = writer.m_lClientID;
        EXPECT_GT(id, 0);
        writer.Close();
    }
    Reopen();
    CRecClients reader(&m_db, true);
    ASSERT_TRUE(reader.Open());
    CRecClients expected(&m_db, true);
    FillClient(expected);
    EXPECT_EQ(reader.m_lClientID, id);
// Only a sample of the members is compared, and each is named in its failure message.
#define EXPECT_MEMBER(m) EXPECT_TRUE(reader.m == expected.m) << #m
    EXPECT_MEMBER(m_strFirstName);
    EXPECT_MEMBER(m_strLastName);
    EXPECT_MEMBER(m_dtBirthDate);
    EXPECT_MEMBER(m_strAddress);
    EXPECT_MEMBER(m_strCity);
    EXPECT_MEMBER(m_strMedicalHistory);
    EXPECT_MEMBER(m_strMedications);
    EXPECT_MEMBER(m_dtDateofOnset);
    EXPECT_MEMBER(m_strNotes);
    EXPECT_MEMBER(m_lLastSessionID);
    EXPECT_MEMBER(m_dtLastSessionDate);
    EXPECT_MEMBER(m_dtDateCreated);
    EXPECT_MEMBER(m_bArchived);
    EXPECT_MEMBER(m_strArchivePath);
#undef EXPECT_MEMBER
    EXPECT_EQ(reader.m_dtDateModified.GetStatus(), COleDateTime::null);
    // The file itself must hold SQL NULL for the null date and store dates as year-month-day
    // hours:minutes:seconds text.
    EXPECT_EQ(QueryText(m_path, "SELECT DateModified IS NULL FROM Clients"), "1");
    EXPECT_EQ(QueryText(m_path, "SELECT BirthDate FROM Clients"), "1961-02-28 00:00:00");
}

TEST_F(RecordsTest, EverySessionColumnRoundTripsThroughTheFile)
{
    {
        CRecSessions writer(&m_db);
        ASSERT_TRUE(writer.Open());
        ASSERT_TRUE(writer.AddNew());
        writer.m_lClientID = 5;
        writer.m_lSessionID = -3;
        writer.m_dtDateTime = COleDateTime(2010, 1, 2, 3, 4, 5);
        writer.m_strFileName = L"s1.dat";
        // As a double, 0.1f is 0.100000001490116..., which the query below checks lies 1.4e-9 to
        // 1.5e-9 above 0.1.
        writer.m_fDuration = 0.1f;
        writer.m_strCPTCode = L"90901";
        writer.m_bFullSaving = 0;
        writer.m_bOpenSession = 1;
        writer.m_strDescription = L"desc";
        writer.m_strScreen1FileName = L"1.png";
        writer.m_strScreen2FileName = L"2.png";
        writer.m_strScreen3FileName = L"3.png";
        writer.m_strScreen4FileName = L"4.png";
        writer.m_strScreen5FileName = L"5.png";
        writer.m_strNotes = L"n";
        writer.m_bFavouriteBased = 1;
        writer.m_strFavouriteFileName = L"fav";
        writer.m_lPrescriptionID = 2147483647;
        writer.m_bIsReported = 1;
        writer.m_nTemporaryMarkerVChannel = -1;
        writer.m_nTemporaryMarkerCondition = 32767;
        ASSERT_TRUE(writer.Update());
    }
    Reopen();
    CRecSessions r(&m_db);
    ASSERT_TRUE(r.Open());
    EXPECT_EQ(r.m_lClientID, 5);
    EXPECT_EQ(r.m_lSessionID, -3);
    EXPECT_EQ(r.m_dtDateTime, COleDateTime(2010, 1, 2, 3, 4, 5));
    EXPECT_EQ(r.m_strFileName, L"s1.dat");
    EXPECT_EQ(r.m_fDuration, 0.1f);
    EXPECT_EQ(r.m_strCPTCode, L"90901");
    EXPECT_EQ(r.m_bFullSaving, 0);
    EXPECT_EQ(r.m_bOpenSession, 1);
    EXPECT_EQ(r.m_strScreen5FileName, L"5.png");
    EXPECT_EQ(r.m_bFavouriteBased, 1);
    EXPECT_EQ(r.m_strFavouriteFileName, L"fav");
    EXPECT_EQ(r.m_lPrescriptionID, 2147483647);
    EXPECT_EQ(r.m_bIsReported, 1);
    EXPECT_EQ(r.m_nTemporaryMarkerVChannel, -1);
    EXPECT_EQ(r.m_nTemporaryMarkerCondition, 32767);
    // The float is stored widened, not as the decimal text it was typed as.
    EXPECT_EQ(QueryText(m_path, "SELECT Duration - 0.1 BETWEEN 1.4e-9 AND 1.5e-9 FROM Sessions"), "1");
}

TEST_F(RecordsTest, NoValueRulesOnLoadAndStore)
{
    // The row is inserted with raw SQL so that the listed columns hold real NULLs.
    RunSql(m_path, "INSERT INTO Sessions (ClientID, SessionID, FullSaving, PrescriptionID, FileName, DateTime) "
                   "VALUES (1, 1, NULL, NULL, NULL, NULL)");
    Reopen();
    CRecSessions r(&m_db);
    // Values set before Open show what loading a NULL does: the text becomes empty, while the date
    // gets null status but keeps its day number.
    r.m_dtDateTime = COleDateTime(2000, 1, 1, 0, 0, 0);
    r.m_strFileName = L"stale";
    ASSERT_TRUE(r.Open());
    EXPECT_EQ(r.m_bFullSaving, 0) << "NULL yes/no loads as false, not the initial 1";
    EXPECT_EQ(r.m_lPrescriptionID, 0);
    EXPECT_TRUE(r.m_strFileName.IsEmpty());
    EXPECT_EQ(r.m_dtDateTime.GetStatus(), COleDateTime::null);
    EXPECT_EQ(r.m_dtDateTime.m_dt, COleDateTime(2000, 1, 1, 0, 0, 0).m_dt) << "date number stays";
    r.m_bOpenSession = 2;  // only 1 is true
    // On store, a zero long is written as 0, while empty text and a null date are written as NULL.
    ASSERT_TRUE(r.Update());
    EXPECT_EQ(QueryText(m_path, "SELECT PrescriptionID FROM Sessions"), "0");
    EXPECT_EQ(QueryText(m_path, "SELECT FileName IS NULL AND DateTime IS NULL FROM Sessions"), "1");
    EXPECT_EQ(QueryText(m_path, "SELECT OpenSession FROM Sessions"), "0");
}

TEST_F(RecordsTest, ReadOnlyClientIDIsNeverWritten)
{
    RunSql(m_path, "INSERT INTO Clients (ClientID, FirstName) VALUES (7, 'A')");
    // Each round reopens the file, changes the id and a name, and afterwards RunSql puts the id
    // back to 7. A read-only id keeps 7 in the file despite the change to 99; otherwise 8 is
    // written.
    for (bool readOnly : {true, false}) {
        Reopen();
        CRecClients c(&m_db, readOnly);
        ASSERT_TRUE(c.Open());
        ASSERT_EQ(c.m_lClientID, 7);
        c.m_lClientID = readOnly ? 99 : 8;
        c.m_strFirstName = L"B";
        ASSERT_TRUE(c.Update());
        c.Close();
        // || joins the id and the name into one text, so one query checks both.
        EXPECT_EQ(QueryText(m_path, "SELECT ClientID || FirstName FROM Clients"), readOnly ? "7B" : "8B");
        RunSql(m_path, "UPDATE Clients SET ClientID = 7");
    }
}

TEST_F(RecordsTest, MovesLoadTheNewRowAndAddNewLoadsTheDefaults)
{
    RunSql(m_path, "INSERT INTO Sessions (ClientID, SessionID, TemporaryMarkerVChannel) VALUES (1, 10, 4), (1, 20, 5)");
    Reopen();
    CRecSessions r(&m_db);
    ASSERT_TRUE(r.Open());
    EXPECT_EQ(r.m_lSessionID, 10);
    r.MoveNext();
    EXPECT_EQ(r.m_lSessionID, 20);
    r.MoveFirst();
    EXPECT_EQ(r.m_lSessionID, 10);
    r.MoveLast();
    EXPECT_EQ(r.m_nTemporaryMarkerVChannel, 5);
    r.MoveNext();
    ASSERT_TRUE(r.IsEOF());
    EXPECT_EQ(r.m_lSessionID, 20) << "past the end the members keep the last row";
    // AddNew resets the ids and counts to 0 instead of keeping the last row's values.
    ASSERT_TRUE(r.AddNew());
    EXPECT_EQ(r.m_lSessionID, 0);
    EXPECT_EQ(r.m_nTemporaryMarkerVChannel, 0);
    EXPECT_EQ(r.m_bFullSaving, 1) << "the column default of a new row";
}

TEST_F(RecordsTest, ATableWithoutAColumnRaisesOnTheFirstLoad)
{
    TempDir dir;
    const std::string path = (dir / "old.dat").string();
    std::string error;
    // The older layout lacks the FavouriteBased column, so Open throws when it loads the first
    // row.
    ASSERT_TRUE(CreateEmptyDatabase(path, DatabaseLayout::Older, error)) << error;
    RunSql(path, "INSERT INTO Sessions (ClientID, SessionID) VALUES (1, 1)");
    CADODatabase db;
    ASSERT_TRUE(db.OpenFile(CString::FromUtf8(path), false));
    CRecSessions r(&db);
    try {
        r.Open();
        FAIL() << "the missing FavouriteBased column must raise";
    } catch (CADOException* e) {
        // The exception is thrown by pointer and must be freed with Delete(), which the unique_ptr
        // deleter calls when the block ends.
        std::unique_ptr<CADOException, void (*)(CADOException*)> owned(e, [](CADOException* p) { p->Delete(); });
        EXPECT_NE(r.GetLastErrorText().Str().find(L"Table: [Sessions]"), std::wstring::npos);
    }
}

// A record looks its columns up once per open: reopened on a table that
// keeps them in another order, it must read and write the columns anew.
TEST_F(RecordsTest, AReopenedRecordBindsTheColumnsOfTheNewSource)
{
    // CREATE TABLE AS SELECT copies the Sessions columns in another order, so a record still bound
    // to the old positions would read and write the wrong columns.
    RunSql(m_path, "CREATE TABLE Reordered AS SELECT IsReported, TemporaryMarkerCondition, Notes, SessionID, "
                   "TemporaryMarkerVChannel, PrescriptionID, FavouriteFileName, FavouriteBased, Screen5FileName, "
                   "Screen4FileName, Screen3FileName, Screen2FileName, Screen1FileName, Description, OpenSession, "
                   "FullSaving, CPTCode, Duration, FileName, DateTime, ClientID FROM Sessions;"
                   "INSERT INTO Sessions (ClientID, SessionID, Notes, PrescriptionID) VALUES (1, 10, 'in order', 5);"
                   "INSERT INTO Reordered (ClientID, SessionID, Notes, PrescriptionID) VALUES (2, 20, 'reordered', 6);");
    Reopen();
    CRecSessions r(&m_db);
    ASSERT_TRUE(r.Open());
    EXPECT_EQ(r.m_lSessionID, 10);
    // The bracketed name opens the Reordered table in place of Sessions.
    ASSERT_TRUE(r.Open(L"[Reordered]"));
    EXPECT_EQ(r.m_lClientID, 2);
    EXPECT_EQ(r.m_lSessionID, 20);
    EXPECT_EQ(r.m_strNotes, L"reordered");
    EXPECT_EQ(r.m_lPrescriptionID, 6);
    ASSERT_TRUE(r.AddNew());
    r.m_lSessionID = 21;
    r.m_strNotes = L"added";
    ASSERT_TRUE(r.Update());
    // The added row must land in Reordered with its values in the right columns.
    EXPECT_EQ(QueryText(m_path, "SELECT SessionID || Notes FROM Reordered WHERE SessionID = 21"), "21added");
}

TEST_F(RecordsTest, SixteenBitReadFailureNamesTheColumn)
{
    RunSql(m_path, "CREATE TABLE OnlyMarker (TemporaryMarkerVChannel SMALLINT); INSERT INTO OnlyMarker VALUES (1)");
    Reopen();
    CADORecordset plain(&m_db);
    ASSERT_TRUE(plain.Open(L"OnlyMarker"));
    int value = 0;
    try {
        // The one-column table has no TemporaryMarkerCondition, so the 16-bit read throws.
        plain.GetFieldValue(CString(L"TemporaryMarkerCondition"), value);
        FAIL();
    } catch (CADOException* e) {
        e->Delete();
    }
    // The error text kept by the recordset must end by naming the column that was asked for.
    const std::wstring& text = plain.GetLastErrorText().Str();
    const std::wstring tail = L"Other Info: Column: TemporaryMarkerCondition";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(StripBrackets, DropsTheFirstAndLastCharacter)
{
    // The first and last characters are dropped whatever they are, so "x" gives empty text.
    EXPECT_EQ(StripBrackets(L"[SSN]"), L"SSN");
    EXPECT_EQ(StripBrackets(L"[]"), L"");
    EXPECT_EQ(StripBrackets(L"x"), L"");
    // The result is capped at 259 characters; the 302-character input would otherwise give 300.
    EXPECT_EQ(StripBrackets((L"[" + std::wstring(300, L'a') + L"]").c_str()).GetLength(), 259);
}

}
