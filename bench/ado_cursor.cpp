// The two cursor operations the import repeats once per client, at 10,000 and
// 1,000,000 rows: opening the whole [Sessions] table (open, count, first row
// loaded) and locating a client by "ClientID = n" on the open [Clients] table.
// Neither may grow with the table. A third case shows what one appended
// session costs inside a transaction, and a fourth what one session record
// costs the import as it walks a client's sessions and appends a copy of each:
// the record layer's load, store and save plus the cursor's move.
//
//   build/bench/bench_ado_cursor --benchmark_counters_tabular=true
#include "ado/ADODatabase.h"
#include "ado/ADORecordset.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "records/DatabaseLayout.h"
#include "records/RecSessions.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

namespace {

class BenchFolder {
public:
    BenchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnby-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        m_path = pattern;
    }
    ~BenchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

void RunSql(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> guard(db, sqlite3_close);
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

// An application database of the current layout with `rows` clients and
// `rows` sessions, made once per size and kept for the whole run.
const std::string& DatabaseWithRows(std::int64_t rows)
{
    static BenchFolder folder;
    static std::map<std::int64_t, std::string> made;
    if (auto found = made.find(rows); found != made.end())
        return found->second;
    const std::string path = (folder.Path() / ("csdb-" + std::to_string(rows) + ".qmr")).string();
    std::string error;
    if (!CreateEmptyDatabase(path, DatabaseLayout::Current, error))
        throw std::runtime_error(error);
    const std::string count = std::to_string(rows);
    RunSql(path, "BEGIN;"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + count + ") "
                 "INSERT INTO Clients (FirstName, LastName, BirthDate, Notes) "
                 "SELECT 'First' || i, 'Last' || i, '1970-01-01 00:00:00', printf('%.200c', 'n') FROM n;"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + count + ") "
                 "INSERT INTO Sessions (ClientID, SessionID, DateTime, FileName, Duration, Notes) "
                 "SELECT i % 5000 + 1, i, '2009-06-17 14:05:09', 'session' || i || '.dat', 1.5, "
                 "printf('%.200c', 's') FROM n;"
                 "COMMIT;");
    return made.emplace(rows, path).first->second;
}

void OpenDatabase(CADODatabase& db, benchmark::State& state)
{
    if (!db.OpenFile(CString::FromUtf8(DatabaseWithRows(state.range(0))), false))
        state.SkipWithError("cannot open the database");
}

void BM_OpenWholeSessionsTable(benchmark::State& state)
{
    CADODatabase db;
    OpenDatabase(db, state);
    CADORecordset sessions(&db);
    // The connection counts a table once; every open after that is what the import repeats.
    sessions.Open(L"[Sessions]");
    sessions.Close();
    for (auto _ : state) {
        sessions.Open(L"[Sessions]");
        benchmark::DoNotOptimize(sessions.GetRecordCount());
        sessions.Close();
    }
    state.counters["rows"] = static_cast<double>(state.range(0));
}

void BM_LocateClientById(benchmark::State& state)
{
    CADODatabase db;
    OpenDatabase(db, state);
    CADORecordset clients(&db);
    clients.Open(L"[Clients]");
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int64_t> id(1, state.range(0));
    for (auto _ : state) {
        const CString criteria = CString::Formatted(L"ClientID = %lld", static_cast<long long>(id(random)));
        if (!clients.LocateRecord(criteria))
            state.SkipWithError("client not found");
    }
    state.counters["rows"] = static_cast<double>(state.range(0));
}

void BM_AppendSessionInTransaction(benchmark::State& state)
{
    CADODatabase db;
    OpenDatabase(db, state);
    ado::Recordset sessions;
    sessions.Open(L"[Sessions]", db.GetConnection(), ado::adCmdUnknown);
    db.BeginTrans();
    for (auto _ : state) {
        sessions.AddNew();
        sessions.PutCollect(L"ClientID", VARIANT::FromI4(1));
        sessions.PutCollect(L"SessionID", VARIANT::FromI4(1));
        sessions.PutCollect(L"FileName", VARIANT::FromText(L"appended.dat"));
        sessions.Update();
    }
    db.RollbackTrans();
    state.counters["rows"] = static_cast<double>(state.range(0));
}

void CopySessionRecord(CRecSessions& target, const CRecSessions& source)
{
    target.m_lClientID = source.m_lClientID;
    target.m_lSessionID = source.m_lSessionID;
    target.m_dtDateTime = source.m_dtDateTime;
    target.m_strFileName = source.m_strFileName;
    target.m_fDuration = source.m_fDuration;
    target.m_strNotes = source.m_strNotes;
}

void BM_CopySessionRecord(benchmark::State& state)
{
    CADODatabase db;
    OpenDatabase(db, state);
    CRecSessions source(&db);
    CRecSessions target(&db);
    // The rows of a few clients, listed by a query as the import lists a client's sessions.
    if (!source.Open(L"SELECT * FROM [Sessions] WHERE [ClientID] <= 20 ORDER BY [SessionID]") || !target.Open())
        state.SkipWithError("cannot open the sessions");
    db.BeginTrans();
    for (auto _ : state) {
        if (source.IsEOF())
            source.MoveFirst();
        if (!target.AddNew())
            state.SkipWithError("cannot add a session");
        CopySessionRecord(target, source);
        if (!target.Update())
            state.SkipWithError("cannot save a session");
        source.MoveNext();
    }
    db.RollbackTrans();
    state.counters["rows"] = static_cast<double>(state.range(0));
}

}

BENCHMARK(BM_OpenWholeSessionsTable)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocateClientById)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendSessionInTransaction)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopySessionRecord)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
