/*
 * Tests ado::Recordset opened on a SQLite file set up by the AdoTest fixture. Values read as
 * VARIANTs typed by their column's declared type, and writes are stored as plain SQLite values.
 * The tests cover new rows taking defaults and autoincrement numbers, updates writing only changed
 * columns, deletes, filters, bookmarks, transactions, savepoints and closing. Each test builds its
 * data with RunSql or the fixture helpers and opens through Open with adCmdUnknown. It checks
 * results both through GetCollect on the cursor and through a separate query on the file with
 * Query.
 */
#include "AdoTestSupport.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "platform/OleDateTime.h"

#include <algorithm>
#include <cmath>

namespace {

using ado::Recordset;

class CursorTest : public AdoTest {
protected:
    void Open(Recordset& recordset, const wchar_t* source) const
    {
        recordset.Open(source, m_db.GetConnection(), ado::adCmdUnknown);
    }

    // Records a failure when the column is not VT_I4 but still returns lVal, so the calling test
    // runs on.
    static std::int32_t Long(Recordset& recordset, const wchar_t* column)
    {
        const VARIANT value = recordset.GetCollect(column);
        EXPECT_EQ(value.vt, VT_I4) << CString(column).ToUtf8();
        return value.lVal;
    }

    static std::wstring Text(Recordset& recordset, const wchar_t* column)
    {
        const VARIANT value = recordset.GetCollect(column);
        EXPECT_EQ(value.vt, VT_BSTR) << CString(column).ToUtf8();
        return value.bstrVal.Str();
    }
};

// Same type and same value; text, dates and numbers compared exactly.
void ExpectVariant(const VARIANT& actual, const VARIANT& expected, const std::string& what)
{
    // An ASSERT inside a void helper returns from the helper only; the calling test continues with
    // its next case.
    ASSERT_EQ(actual.vt, expected.vt) << what;
    switch (expected.vt) {
    case VT_I2: EXPECT_EQ(actual.iVal, expected.iVal) << what; break;
    case VT_I4: EXPECT_EQ(actual.lVal, expected.lVal) << what; break;
    case VT_UI1: EXPECT_EQ(actual.bVal, expected.bVal) << what; break;
    case VT_BOOL: EXPECT_EQ(actual.boolVal, expected.boolVal) << what; break;
    case VT_R4: EXPECT_EQ(actual.fltVal, expected.fltVal) << what; break;
    case VT_R8: EXPECT_EQ(actual.dblVal, expected.dblVal) << what; break;
    case VT_DATE: EXPECT_EQ(actual.date, expected.date) << what; break;
    case VT_CY: EXPECT_EQ(actual.cyVal.int64, expected.cyVal.int64) << what; break;
    case VT_BSTR: EXPECT_EQ(actual.bstrVal, expected.bstrVal) << what; break;
    // Decimals compare scale, Lo64 and sign, so a value needing Hi32 would not be told apart.
    case VT_DECIMAL:
        EXPECT_EQ(actual.decVal.scale, expected.decVal.scale) << what;
        EXPECT_EQ(actual.decVal.Lo64, expected.decVal.Lo64) << what;
        EXPECT_EQ(actual.decVal.sign, expected.decVal.sign) << what;
        break;
    // Types such as VT_NULL and VT_EMPTY carry no value, so matching vt is the whole check.
    default: break;
    }
}

VARIANT Byte(std::uint8_t value)
{
    VARIANT v;
    v.vt = VT_UI1;
    v.bVal = value;
    return v;
}

VARIANT Decimal(std::uint64_t digits, std::uint8_t scale)
{
    VARIANT v;
    v.vt = VT_DECIMAL;
    v.decVal.Lo64 = digits;
    v.decVal.scale = scale;
    return v;
}

struct ReadCase {
    const char* declaredType;
    const char* sqlValue;
    VARIANT expected;
};

TEST_F(CursorTest, ValuesAreTypedByTheDeclaredTypeOfTheirColumn)
{
    // Each case becomes one column C<i> with its declared type and one value in a single row.
    // Worked cases: CURRENCY 12.3456 reads as the COM currency integer 123456, that is scaled by
    // 10000. DECIMAL(10,2) 2.5 reads as digits 25 with scale 1, not the declared scale 2. TEXT(5)
    // 12 reads as text. An empty declared type reads by the stored value: 5 as VT_I4 and 2.5 as
    // VT_R8.
    const ReadCase cases[] = {
        {"INTEGER", "42", VARIANT::FromI4(42)},
        {"LONG", "-7", VARIANT::FromI4(-7)},
        {"SMALLINT", "-1", VARIANT::FromI2(-1)},
        {"BYTE", "200", Byte(200)},
        {"YESNO", "1", VARIANT::FromBool(true)},
        {"BIT", "0", VARIANT::FromBool(false)},
        {"SINGLE", "0.1", VARIANT::FromR4(0.1f)},
        {"DOUBLE", "0.1", VARIANT::FromR8(0.1)},
        {"CURRENCY", "12.3456", VARIANT::FromCurrency(123456)},
        {"DECIMAL(10,2)", "2.5", Decimal(25, 1)},
        {"DATETIME", "'2008-11-03 09:30:00'", VARIANT::FromDate(COleDateTime(2008, 11, 3, 9, 30, 0).m_dt)},
        {"VARCHAR(20)", "'Zoë'", VARIANT::FromText(L"Zoë")},
        {"MEMO", "'line 1\nline 2'", VARIANT::FromText(L"line 1\nline 2")},
        {"TEXT(5)", "12", VARIANT::FromText(L"12")},
        {"", "5", VARIANT::FromI4(5)},
        {"", "2.5", VARIANT::FromR8(2.5)},
        {"BLOBBY", "'text'", VARIANT::FromText(L"text")},
        {"INTEGER", "NULL", VARIANT::Null()},
        {"DATETIME", "NULL", VARIANT::Null()},
    };
    std::string create = "CREATE TABLE [Typed] (";
    std::string insert = "INSERT INTO [Typed] VALUES (";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        create += (i ? ", " : "") + std::string("[C") + std::to_string(i) + "] " + cases[i].declaredType;
        insert += (i ? ", " : "") + std::string(cases[i].sqlValue);
    }
    RunSql(m_path, create + ");" + insert + ");");
    Recordset typed;
    Open(typed, L"[Typed]");
    // Names are looked up as c0, c1, … while the columns were created as C0, C1, …, so this also
    // checks that column lookup ignores case.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        ExpectVariant(typed.GetCollect(CString::Formatted(L"c%d", static_cast<int>(i))), cases[i].expected,
                      std::string(cases[i].declaredType) + " " + cases[i].sqlValue);
}

TEST_F(CursorTest, AStoredValueItsColumnTypeCannotCarryFailsToRead)
{
    // None of these values fits its column: text in INTEGER and DATETIME, 70000 beyond SMALLINT's
    // -32768..32767, -1 below BYTE's 0..255. 1.5 in INTEGER is refused as a type mismatch rather
    // than rounded.
    RunSql(m_path, "CREATE TABLE [Odd] ([I] INTEGER, [S] SMALLINT, [D] DATETIME, [B] BYTE, [F] INTEGER);"
                   "INSERT INTO [Odd] VALUES ('abc', 70000, 'someday', -1, 1.5);");
    Recordset odd;
    Open(odd, L"[Odd]");
    EXPECT_EQ(CatchComError([&] { odd.GetCollect(L"I"); }), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(CatchComError([&] { odd.GetCollect(L"S"); }), DISP_E_OVERFLOW);
    EXPECT_EQ(CatchComError([&] { odd.GetCollect(L"D"); }), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(CatchComError([&] { odd.GetCollect(L"B"); }), DISP_E_OVERFLOW);
    EXPECT_EQ(CatchComError([&] { odd.GetCollect(L"F"); }), DISP_E_TYPEMISMATCH);
}

struct WriteCase {
    const char* column;
    VARIANT value;
    const char* stored;  // quote() of the stored value
};

TEST_F(CursorTest, AssignedValuesAreStoredInTheFormAnySqliteToolReads)
{
    RunSql(m_path, "CREATE TABLE [W] ([D] DATETIME, [Y] YESNO, [T] VARCHAR(20), [F] SINGLE, [I] INTEGER, "
                   "[S] SMALLINT, [R] DOUBLE, [U]);");
    // The same single row is overwritten case by case and read back with quote(). Dates are stored
    // as YYYY-MM-DD HH:MM:SS text, so the date-only text 2001-02-03 gains 00:00:00. Booleans are
    // stored as 1 and 0, even in the untyped column U. Null and an empty VARIANT both store NULL.
    // 2.5 written to INTEGER is stored as 2.
    const WriteCase cases[] = {
        {"D", VARIANT::FromDate(COleDateTime(1961, 2, 28, 14, 5, 9).m_dt), "'1961-02-28 14:05:09'"},
        {"D", VARIANT::FromText(L"2001-02-03"), "'2001-02-03 00:00:00'"},
        {"Y", VARIANT::FromBool(true), "1"},
        {"Y", VARIANT::FromBool(false), "0"},
        {"T", VARIANT::FromText(L"Zoë O'Brien"), "'Zoë O''Brien'"},
        {"T", VARIANT::Null(), "NULL"},
        {"T", VARIANT(), "NULL"},
        {"F", VARIANT::FromR8(1.5), "1.5"},
        {"I", VARIANT::FromI4(-2147483647 - 1), "-2147483648"},
        {"I", VARIANT::FromR8(2.5), "2"},
        {"S", VARIANT::FromI2(-1), "-1"},
        {"R", VARIANT::FromR8(0.1), "0.1"},
        {"U", VARIANT::FromBool(true), "1"},
    };
    RunSql(m_path, "INSERT INTO [W] DEFAULT VALUES;");
    Recordset row;
    Open(row, L"W");
    for (const WriteCase& c : cases) {
        row.PutCollect(CString::FromUtf8(c.column), c.value);
        row.Update();
        EXPECT_EQ(Query(std::string("SELECT quote(") + c.column + ") FROM W"), c.stored) << c.column << " " << c.stored;
    }
}

TEST_F(CursorTest, AValueTheColumnRefusesFailsAndLeavesTheRowUnchanged)
{
    AddClients(1);
    AddSessions(1, 1);
    Recordset sessions;
    Open(sessions, L"Sessions");
    // 70000 exceeds the SMALLINT column's range, and text cannot go into the integer SessionID.
    EXPECT_EQ(CatchComError([&] { sessions.PutCollect(L"TemporaryMarkerVChannel", VARIANT::FromI4(70000)); }),
              DISP_E_OVERFLOW);
    EXPECT_EQ(CatchComError([&] { sessions.PutCollect(L"SessionID", VARIANT::FromText(L"abc")); }),
              DISP_E_TYPEMISMATCH);
    // Neither failed PutCollect started an edit.
    EXPECT_EQ(sessions.EditMode(), ado::adEditNone);
    EXPECT_EQ(CatchComError([&] { sessions.PutCollect(L"Nope", VARIANT::FromI4(1)); }), adErrItemNotFound);
    try {
        sessions.GetCollect(L"Nope");
        ADD_FAILURE() << "an unknown column must fail";
    } catch (const CComError& error) {
        EXPECT_EQ(error.Error(), adErrItemNotFound);
        // The error text ends with the requested name followed by a full stop.
        EXPECT_EQ(error.Description(),
                  CString(L"Item cannot be found in the collection corresponding to the requested name or ordinal: Nope."));
    }
}

TEST_F(CursorTest, ANewRowHoldsTheColumnDefaultsAndGetsItsNumberAtUpdate)
{
    // The added columns cover a keyword default (True), a quoted default with a doubled quote, and
    // a parenthesised expression default.
    RunSql(m_path, "ALTER TABLE Clients ADD COLUMN [Flag] YESNO DEFAULT True;"
                   "ALTER TABLE Clients ADD COLUMN [Quote] VARCHAR(10) DEFAULT 'it''s';"
                   "ALTER TABLE Clients ADD COLUMN [Stamp] DATETIME DEFAULT (0);");
    AddClients(2);
    Recordset clients;
    Open(clients, L"[Clients]");
    clients.AddNew();
    EXPECT_FALSE(clients.IsEOF());
    // The autoincrement key stays VT_EMPTY until Update; the declared defaults already show, while
    // a column with no default is VT_NULL.
    EXPECT_EQ(clients.GetCollect(L"ClientID").vt, VT_EMPTY);
    ExpectVariant(clients.GetCollect(L"LastSessionID"), VARIANT::FromI4(0), "LastSessionID");
    ExpectVariant(clients.GetCollect(L"Archived"), VARIANT::FromBool(false), "Archived");
    ExpectVariant(clients.GetCollect(L"Flag"), VARIANT::FromBool(true), "Flag");
    ExpectVariant(clients.GetCollect(L"Notes"), VARIANT::FromText(L""), "Notes");
    ExpectVariant(clients.GetCollect(L"Quote"), VARIANT::FromText(L"it's"), "Quote");
    EXPECT_EQ(clients.GetCollect(L"FirstName").vt, VT_NULL);
    clients.PutCollect(L"FirstName", VARIANT::FromText(L"New"));
    clients.Update();

    const std::int32_t id = Long(clients, L"ClientID");
    // Two clients already exist, so the saved row gets number 3. In the query, quote('') ||
    // quote(0) || quote(0) gives ''00, which shows the defaults were written.
    EXPECT_EQ(id, 3);
    EXPECT_EQ(Query("SELECT quote(Notes) || quote(Archived) || quote(LastSessionID) FROM Clients WHERE ClientID = 3"),
              "''00");
    clients.MoveNext();
    EXPECT_TRUE(clients.IsEOF()) << "the saved row is the last row";
    clients.MoveLast();
    EXPECT_EQ(Long(clients, L"ClientID"), id);
    EXPECT_EQ(Text(clients, L"FirstName"), L"New");
}

struct SavedCase {
    const char* declaredType;
    VARIANT written;
    VARIANT shown;
};

// After Update a new row shows what the database made of it: values the
// column's affinity converts, a DEFAULT the database works out, a trigger's change.
TEST_F(CursorTest, ASavedNewRowShowsWhatTheDatabaseHolds)
{
    // SQLite picks a column's affinity from its declared type. AMOUNT and MEMO get numeric
    // affinity, BIGINT integer affinity, FLOATY real affinity, and an empty type none. So 2.0 in
    // AMOUNT is stored and shown as integer 2, while 2.5 and 1e300 stay real. " 12 " becomes 12,
    // but "12:30" stays text. In MEMO, "0042" is stored as 42 yet shown as the text "42", because
    // MEMO reads as text. FLOATY turns 3 into 3.0. With no affinity "0042" stays as written.
    const SavedCase cases[] = {
        {"AMOUNT", VARIANT::FromR8(2.0), VARIANT::FromI4(2)},
        {"AMOUNT", VARIANT::FromR8(2.5), VARIANT::FromR8(2.5)},
        {"AMOUNT", VARIANT::FromR8(-0.0), VARIANT::FromI4(0)},
        {"AMOUNT", VARIANT::FromR8(1e300), VARIANT::FromR8(1e300)},
        {"AMOUNT", VARIANT::FromText(L" 12 "), VARIANT::FromI4(12)},
        {"AMOUNT", VARIANT::FromText(L"12:30"), VARIANT::FromText(L"12:30")},
        {"BIGINT", VARIANT::FromText(L"0042"), VARIANT::FromI4(42)},
        {"MEMO", VARIANT::FromText(L"0042"), VARIANT::FromText(L"42")},
        {"FLOATY", VARIANT::FromI4(3), VARIANT::FromR8(3.0)},
        {"FLOATY", VARIANT::FromR8(-2.0), VARIANT::FromR8(-2.0)},
        {"", VARIANT::FromText(L"0042"), VARIANT::FromText(L"0042")},
    };
    int table = 0;
    for (const SavedCase& c : cases) {
        // Each case gets its own table A1, A2, …, so every new row is the first in its table.
        const std::string name = "A" + std::to_string(++table);
        RunSql(m_path, "CREATE TABLE " + name + " ([ID] INTEGER PRIMARY KEY, [V] " + c.declaredType + ");");
        Recordset row;
        Open(row, CString::FromUtf8(name));
        row.AddNew();
        row.PutCollect(L"V", c.written);
        row.Update();
        const std::string what = std::string(c.declaredType) + " " + std::to_string(table);
        ExpectVariant(row.GetCollect(L"V"), c.shown, what);
        // The key read back after Update must be the one the database assigned.
        EXPECT_EQ(std::to_string(Long(row, L"ID")), Query("SELECT max(ID) FROM " + name)) << what;
    }

    RunSql(m_path, "CREATE TABLE D ([ID] INTEGER PRIMARY KEY, [Made] VARCHAR(30) DEFAULT (datetime(0, 'unixepoch')));"
                   "CREATE TABLE T ([T] VARCHAR(20), [Seen] VARCHAR(20));"
                   "CREATE TRIGGER Mark AFTER INSERT ON T BEGIN UPDATE T SET Seen = 'by trigger' WHERE rowid = NEW.rowid; END;");
    Recordset defaulted;
    Open(defaulted, L"D");
    defaulted.AddNew();
    // A parenthesised DEFAULT expression is not evaluated before the row is saved; after Update
    // the stored value is read back.
    EXPECT_EQ(defaulted.GetCollect(L"Made").vt, VT_NULL) << "worked out only when saved";
    defaulted.Update();
    EXPECT_EQ(Text(defaulted, L"Made"), L"1970-01-01 00:00:00");
    Recordset triggered;
    Open(triggered, L"T");
    triggered.AddNew();
    triggered.PutCollect(L"T", VARIANT::FromText(L"written"));
    triggered.Update();
    // The trigger writes Seen after the insert, so the value shown after Update comes from reading
    // the saved row again.
    EXPECT_EQ(Text(triggered, L"Seen"), L"by trigger");
    EXPECT_EQ(Text(triggered, L"T"), L"written");
}

TEST_F(CursorTest, AnAutoNumberIsNeverGivenTwice)
{
    Recordset clients;
    Open(clients, L"[Clients]");
    clients.AddNew();
    clients.Update();
    const std::int32_t first = Long(clients, L"ClientID");
    // With AUTOINCREMENT SQLite does not reuse the largest number handed out, so after deleting
    // the only row the next number is still greater.
    clients.Delete(ado::adAffectCurrent);
    clients.AddNew();
    clients.Update();
    EXPECT_GT(Long(clients, L"ClientID"), first);
    EXPECT_EQ(clients.RecordCount(), 1);
}

TEST_F(CursorTest, CancelUpdateReturnsToTheRowBeforeAddNew)
{
    AddClients(2);
    Recordset clients;
    Open(clients, L"[Clients]");
    // The cursor stands on client 2 before AddNew, so both CancelUpdate and deleting the unsaved
    // new row must return to 2.
    clients.MoveNext();
    clients.AddNew();
    clients.PutCollect(L"FirstName", VARIANT::FromText(L"Dropped"));
    clients.CancelUpdate();
    EXPECT_EQ(Long(clients, L"ClientID"), 2);
    clients.AddNew();
    clients.Delete(ado::adAffectCurrent);
    EXPECT_EQ(Long(clients, L"ClientID"), 2);
    // Neither the cancelled row nor the deleted unsaved row reached the table.
    EXPECT_EQ(Query("SELECT count(*) FROM Clients"), "2");
}

TEST_F(CursorTest, UpdateWritesOnlyTheChangedColumnsOfTheCurrentRow)
{
    AddClients(2);
    Recordset clients;
    Open(clients, L"[Clients]");
    // Changed through another connection after the recordset opened; Update must not write back
    // its stale LastName.
    RunSql(m_path, "UPDATE Clients SET LastName = 'ChangedElsewhere' WHERE ClientID = 1;");
    clients.PutCollect(L"FirstName", VARIANT::FromText(L"Renamed"));
    clients.Update();
    EXPECT_EQ(Query("SELECT FirstName || '/' || LastName FROM Clients WHERE ClientID = 1"), "Renamed/ChangedElsewhere");
    EXPECT_EQ(Query("SELECT FirstName || '/' || LastName FROM Clients WHERE ClientID = 2"), "First2/Last2");
    EXPECT_EQ(Text(clients, L"LastName"), L"ChangedElsewhere") << "the saved row is read back";
}

TEST_F(CursorTest, UpdateOfSeveralColumnsAndTheAutoNumberRenumbersTheRow)
{
    AddClients(2);
    Recordset clients;
    Open(clients, L"[Clients]");
    clients.PutCollect(L"LastName", VARIANT::FromText(L"Moved"));
    // Changing the key together with other columns moves the row from 1 to 7 in one Update.
    clients.PutCollect(L"ClientID", VARIANT::FromI4(7));
    clients.PutCollect(L"FirstName", VARIANT::FromText(L"Renamed"));
    clients.Update();
    EXPECT_EQ(Query("SELECT group_concat(ClientID || ':' || FirstName || '/' || LastName, ' ') FROM "
                    "(SELECT * FROM Clients ORDER BY ClientID)"),
              "2:First2/Last2 7:Renamed/Moved");
    EXPECT_EQ(Long(clients, L"ClientID"), 7);
    EXPECT_EQ(Text(clients, L"FirstName"), L"Renamed");
}

TEST_F(CursorTest, AMoveSavesAPendingChange)
{
    AddClients(2);
    Recordset clients;
    Open(clients, L"[Clients]");
    clients.PutCollect(L"FirstName", VARIANT::FromText(L"Saved"));
    // A pending PutCollect is saved by the move alone, without an Update call.
    clients.MoveNext();
    EXPECT_EQ(Query("SELECT FirstName FROM Clients WHERE ClientID = 1"), "Saved");
}

TEST_F(CursorTest, ADeletedRowLeavesTheTableAndTheCursorAtOnce)
{
    AddClients(3);
    Recordset clients;
    Open(clients, L"[Clients]");
    clients.MoveNext();
    clients.Delete(ado::adAffectCurrent);
    // The delete reaches the file at once; the cursor stays between rows, neither at EOF nor on a
    // readable record.
    EXPECT_EQ(Query("SELECT group_concat(ClientID) FROM Clients"), "1,3");
    EXPECT_EQ(clients.RecordCount(), 2);
    EXPECT_FALSE(clients.IsEOF());
    EXPECT_EQ(CatchComError([&] { clients.GetCollect(L"FirstName"); }), adErrNoCurrentRecord);
    EXPECT_EQ(CatchComError([&] { clients.GetBookmark(); }), adErrNoCurrentRecord);
    clients.MoveNext();
    EXPECT_EQ(Long(clients, L"ClientID"), 3);
    clients.MoveNext();
    EXPECT_TRUE(clients.IsEOF());
    EXPECT_EQ(CatchComError([&] { clients.GetCollect(L"FirstName"); }), adErrNoCurrentRecord);
    // At EOF a further MoveNext raises instead of staying put.
    EXPECT_EQ(CatchComError([&] { clients.MoveNext(); }), adErrNoCurrentRecord);
}

TEST_F(CursorTest, MovingToTheFirstOrLastRowOfNothingFails)
{
    Recordset clients;
    Open(clients, L"[Clients]");
    // On an empty table both moves raise and leave the cursor at both BOF and EOF.
    for (auto move : {&Recordset::MoveFirst, &Recordset::MoveLast}) {
        EXPECT_EQ(CatchComError([&] { (clients.*move)(); }), adErrNoCurrentRecord);
        EXPECT_TRUE(clients.IsBOF());
        EXPECT_TRUE(clients.IsEOF());
    }
}

TEST_F(CursorTest, AQueryViewIsOrderedAndUpdatable)
{
    // Client 2 has sessions 1 to 3, so the descending query walks 3, 2, 1.
    AddSessions(1, 2);
    AddSessions(2, 3);
    Recordset sessions;
    sessions.Open(L"SELECT * FROM [Sessions] WHERE ClientID = 2 ORDER BY SessionID DESC", m_db.GetConnection(),
                  ado::adCmdText);
    std::vector<std::int32_t> order;
    for (; !sessions.IsEOF(); sessions.MoveNext())
        order.push_back(Long(sessions, L"SessionID"));
    EXPECT_EQ(order, (std::vector<std::int32_t>{3, 2, 1}));

    sessions.AddNew();
    sessions.PutCollect(L"ClientID", VARIANT::FromI4(2));
    sessions.PutCollect(L"SessionID", VARIANT::FromI4(9));
    // The added session 9 belongs to client 2 and counts toward the query; MoveLast shows it at
    // the end of the cursor, not at its ORDER BY place.
    sessions.Update();
    EXPECT_EQ(sessions.RecordCount(), 4);
    sessions.MoveFirst();
    sessions.PutCollect(L"FileName", VARIANT::FromText(L"a.dat"));
    sessions.Update();
    EXPECT_EQ(Query("SELECT FileName FROM Sessions WHERE ClientID = 2 AND SessionID = 3"), "a.dat");
    sessions.MoveLast();
    EXPECT_EQ(Long(sessions, L"SessionID"), 9);
}

TEST_F(CursorTest, OnlySingleTableQueriesOfAllColumnsOpen)
{
    // Each is refused as an error in the command: a column subset, a join, an unknown column in
    // WHERE or ORDER BY, and a second statement. The recordset stays closed after each.
    for (const wchar_t* query : {L"SELECT FirstName FROM Clients", L"SELECT * FROM Clients, Sessions",
                                 L"SELECT * FROM Clients WHERE Nope = 1", L"SELECT * FROM Clients ORDER BY Nope",
                                 L"SELECT * FROM Clients; DELETE FROM Clients"}) {
        Recordset recordset;
        EXPECT_EQ(CatchComError([&] { recordset.Open(query, m_db.GetConnection(), ado::adCmdText); }),
                  DB_E_ERRORSINCOMMAND)
            << CString(query).ToUtf8();
        EXPECT_EQ(recordset.State(), ado::adStateClosed);
    }
    Recordset missing;
    // A missing table gives its own error, separate from malformed commands.
    EXPECT_EQ(CatchComError([&] { missing.Open(L"SELECT * FROM Nope", m_db.GetConnection(), ado::adCmdText); }),
              DB_E_NOTABLE);
}

TEST_F(CursorTest, ATableNameWithBlanksOpensInBrackets)
{
    RunSql(m_path, "CREATE TABLE [Client Notes] ([Text] MEMO); INSERT INTO [Client Notes] VALUES ('x');");
    Recordset notes;
    Open(notes, L"[Client Notes]");
    // Lookup of the column Text as text also ignores case.
    EXPECT_EQ(Text(notes, L"text"), L"x");
}

struct FilterCase {
    const wchar_t* criteria;
    long count;
};

TEST_F(CursorTest, AFilterCountsAndWalksTheRowsThatPass)
{
    AddClients(10);
    // Clients 2 and 5 become Smith with a birth date, and client 7 becomes O'Brien and archived;
    // the other clients keep Last<n>.
    RunSql(m_path, "UPDATE Clients SET LastName = 'Smith', BirthDate = '1970-05-06 00:00:00' WHERE ClientID IN (2, 5);"
                   "UPDATE Clients SET LastName = 'O''Brien', Archived = 1 WHERE ClientID = 7;");
    // Worked counts: >= 2.5 keeps 3..10, that is 8. = 'smith' ignores case and finds 2. '*ast1*'
    // matches Last1 and Last10. AND binds tighter than OR: 1, or 2 that is Smith, gives 2; with
    // parentheses only 2 is left. The quote-laden text is one literal, so it matches nothing.
    // Blank criteria clear the filter, giving all 10.
    const FilterCase cases[] = {
        {L"ClientID = 3", 1},
        {L"ClientID > 7", 3},
        {L"ClientID <= 2", 2},
        {L"ClientID <> 1", 9},
        {L"ClientID >= 2.5", 8},
        {L"ClientID < -1", 0},
        {L"LastName = 'smith'", 2},
        {L"[LastName] = 'O''Brien'", 1},
        {L"LastName LIKE 'Sm*'", 2},
        {L"LastName LIKE '*ast1*'", 2},
        {L"LastName LIKE 'O''B%'", 1},
        {L"BirthDate = #1970-05-06#", 2},
        {L"ClientID = 1 OR ClientID = 2 AND LastName = 'Smith'", 2},
        {L"(ClientID = 1 OR ClientID = 2) AND LastName = 'Smith'", 1},
        {L"archived = 1 or clientid = 10", 2},
        {L"LastName = 'x'' OR ''1''=''1'", 0},
        {L"  ", 10},
    };
    Recordset clients;
    Open(clients, L"[Clients]");
    for (const FilterCase& c : cases) {
        // Each new filter starts the walk again from its first passing row, even though the
        // previous walk ended at EOF.
        clients.PutFilter(c.criteria);
        EXPECT_EQ(clients.RecordCount(), c.count) << CString(c.criteria).ToUtf8();
        long walked = 0;
        for (; !clients.IsEOF(); clients.MoveNext())
            ++walked;
        EXPECT_EQ(walked, c.count) << CString(c.criteria).ToUtf8();
    }
}

TEST_F(CursorTest, ABookmarkTakenUnderAFilterNamesItsRowAfterTheFilterIsCleared)
{
    AddClients(5);
    Recordset clients;
    Open(clients, L"[Clients]");
    clients.PutFilter(L"ClientID = 4");
    const VARIANT bookmark = clients.GetBookmark();
    clients.PutFilter(L"");
    // With the filter cleared, the cursor goes to the first row, so PutBookmark must bring it back
    // to 4.
    EXPECT_EQ(Long(clients, L"ClientID"), 1) << "clearing the filter goes to the first row";
    clients.PutBookmark(bookmark);
    EXPECT_EQ(Long(clients, L"ClientID"), 4);
    EXPECT_EQ(clients.RecordCount(), 5);
    // A text value that merely looks like the row number is not a bookmark; a bookmark of a
    // deleted row is refused too.
    EXPECT_EQ(CatchComError([&] { clients.PutBookmark(VARIANT::FromText(L"4")); }), adErrInvalidArgument);
    clients.Delete(ado::adAffectCurrent);
    EXPECT_EQ(CatchComError([&] { clients.PutBookmark(bookmark); }), adErrInvalidArgument);
}

TEST_F(CursorTest, AFilterOnAQueryKeepsTheQueryCondition)
{
    AddSessions(1, 3);
    AddSessions(2, 3);
    Recordset sessions;
    sessions.Open(L"SELECT * FROM Sessions WHERE ClientID = 2 ORDER BY SessionID", m_db.GetConnection(), ado::adCmdText);
    // The filter is added to the query's own ClientID = 2 condition and keeps its ascending order,
    // so sessions 2 and 3 pass and 2 comes first.
    sessions.PutFilter(L"SessionID >= 2");
    EXPECT_EQ(sessions.RecordCount(), 2);
    EXPECT_EQ(Long(sessions, L"ClientID"), 2);
    EXPECT_EQ(Long(sessions, L"SessionID"), 2);
}

TEST_F(CursorTest, RejectedCriteriaLeaveTheFilterAsItWas)
{
    AddClients(4);
    Recordset clients;
    Open(clients, L"[Clients]");
    clients.PutFilter(L"ClientID > 1");
    // Each string is refused, and the earlier ClientID > 1 filter still leaves 3 of the 4 clients.
    for (const wchar_t* criteria : {L"LastName LIKE '*mith'", L"LastName LIKE 5", L"ClientID = #someday#",
                                    L"ClientID = Null", L"ClientID = 1e", L"[] = 1",
                                    L"[ClientID = 1", L"ClientID = 'open", L"ClientID = 1 ClientID = 2"}) {
        EXPECT_EQ(CatchComError([&] { clients.PutFilter(criteria); }), adErrInvalidArgument) << CString(criteria).ToUtf8();
        EXPECT_EQ(clients.RecordCount(), 3) << CString(criteria).ToUtf8();
    }
}

// Whatever the criteria accept must run as the recordset's SQL, on a table
// and on a query that has its own condition and order: long chains of
// comparisons (a list of IDs) and groups nested in groups.
TEST_F(CursorTest, EveryAcceptedFilterRunsOnATableAndOnAQuery)
{
    AddSessions(1, 3);
    AddSessions(2, 3);
    Recordset table;
    Open(table, L"Sessions");
    Recordset query;
    query.Open(L"SELECT * FROM Sessions WHERE ClientID = 2 ORDER BY SessionID", m_db.GetConnection(), ado::adCmdText);

    // The table holds two clients with sessions 1 to 3 each; the query sees only client 2.
    for (auto [recordset, clients] : {std::pair{&table, 2}, std::pair{&query, 1}}) {
        std::wstring chain = L"SessionID = 0";
        for (int comparisons = 2; comparisons <= 300; ++comparisons) {
            // A chain of n comparisons covers sessions 0 to n-1, so min(n-1, 3) sessions pass per
            // client. With n = 2 that is session 1 only: 2 rows on the table, 1 on the query.
            chain += L" OR SessionID = " + std::to_wstring(comparisons - 1);
            const HRESULT hr = CatchComError([&] { recordset->PutFilter(chain); });
            // Up to 200 comparisons must be accepted; beyond that a refusal is allowed, but any
            // other error is not.
            if (comparisons <= 200) {
                ASSERT_EQ(hr, S_OK) << comparisons << " comparisons";
            }
            ASSERT_TRUE(hr == S_OK || hr == adErrInvalidArgument) << comparisons << " comparisons";
            if (hr == S_OK) {
                ASSERT_EQ(recordset->RecordCount(), clients * std::min(comparisons - 1, 3)) << comparisons;
            }
        }

        // Each level holds the next inside its AND, so only the innermost
        // comparison lets session 2 pass.
        std::wstring nested = L"SessionID = 2";
        for (int depth = 1; depth <= 40; ++depth) {
            nested = L"SessionID = 1 OR (SessionID = 2 AND (" + nested + L"))";
            const HRESULT hr = CatchComError([&] { recordset->PutFilter(nested); });
            // Depths up to 6 must be accepted; deeper levels may be refused with
            // adErrInvalidArgument only.
            if (depth <= 6) {
                ASSERT_EQ(hr, S_OK) << "depth " << depth;
            }
            ASSERT_TRUE(hr == S_OK || hr == adErrInvalidArgument) << "depth " << depth;
            if (hr == S_OK) {
                ASSERT_EQ(recordset->RecordCount(), clients * 2) << "depth " << depth;
            }
        }
    }
}

TEST_F(CursorTest, OnlyTheEmptySortIsAccepted)
{
    Recordset clients;
    Open(clients, L"[Clients]");
    // An empty sort is accepted; any sort expression raises adErrFeatureNotAvailable.
    EXPECT_EQ(CatchComError([&] { clients.PutSort(L""); }), S_OK);
    EXPECT_EQ(CatchComError([&] { clients.PutSort(L"LastName"); }), adErrFeatureNotAvailable);
}

TEST_F(CursorTest, CountsFollowOtherConnectionsAndUndoneTransactions)
{
    AddClients(3);
    Recordset clients;
    Open(clients, L"[Clients]");
    EXPECT_EQ(clients.RecordCount(), 3);
    // Inserted through another connection, yet the count read next includes it.
    RunSql(m_path, "INSERT INTO Clients (FirstName) VALUES ('elsewhere');");
    EXPECT_EQ(clients.RecordCount(), 4);

    m_db.BeginTrans();
    clients.AddNew();
    clients.Update();
    clients.AddNew();
    clients.Update();
    EXPECT_EQ(clients.RecordCount(), 6);
    // Rolling back drops both added rows from the count and from the walk.
    m_db.RollbackTrans();
    EXPECT_EQ(clients.RecordCount(), 4);
    clients.MoveFirst();
    long walked = 0;
    for (; !clients.IsEOF(); clients.MoveNext())
        ++walked;
    EXPECT_EQ(walked, 4);
}

TEST_F(CursorTest, AClosedRecordsetOrConnectionRefusesWork)
{
    AddClients(1);
    Recordset clients;
    Open(clients, L"[Clients]");
    clients.Close();
    // A closed recordset raises on any call, even on a plain EOF query.
    EXPECT_EQ(CatchComError([&] { clients.IsEOF(); }), adErrObjectClosed);
    Open(clients, L"[Clients]");
    m_db.Close();
    EXPECT_EQ(clients.State(), ado::adStateClosed) << "closing the connection closes its recordsets";
    EXPECT_EQ(CatchComError([&] { clients.MoveNext(); }), adErrObjectClosed);
    // Opening on the closed connection must fail with exactly this code.
    EXPECT_EQ(CatchComError([&] { clients.Open(L"[Clients]", m_db.GetConnection(), ado::adCmdUnknown); }),
              MakeHResult(0x800A0E7D));
}

}

TEST_F(CursorTest, ASavepointUndoesItsOwnRowsAndKeepsTheTransactions)
{
    // Worked counts: 2 clients, then one added under a released savepoint, gives 3. Two more under
    // a second savepoint give 5. Rolling back to that savepoint returns to 3.
    AddClients(2);
    Recordset clients;
    Open(clients, L"[Clients]");
    m_db.BeginTrans();
    m_db.BeginSavepoint();
    clients.AddNew();
    clients.Update();
    m_db.ReleaseSavepoint();
    m_db.BeginSavepoint();
    clients.AddNew();
    clients.Update();
    clients.AddNew();
    clients.Update();
    EXPECT_EQ(clients.RecordCount(), 5);
    m_db.RollbackToSavepoint();
    EXPECT_EQ(clients.RecordCount(), 3);
    // An empty savepoint, begun and released, leaves the transaction usable, and the commit keeps
    // the 3 rows in the file.
    m_db.BeginSavepoint();
    m_db.ReleaseSavepoint();
    m_db.CommitTrans();
    EXPECT_EQ(Query("SELECT count(*) FROM Clients"), "3");
}
