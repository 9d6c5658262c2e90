#pragma once
#include "records/DatabaseLayout.h"
#include "ClientFiles.h"
#include "ClientRow.h"
#include "Database.h"
#include "History.h"
#include "SessionRow.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sample {

// One side of an import: a database of clients with their sessions, and the
// folder of files of every client, named by its ID.
struct Side {
    std::filesystem::path database;
    DatabaseLayout layout = DatabaseLayout::Current;
    std::filesystem::path clientFolders;
    std::vector<long> clientIds;
    long sessionsPerClient = 0;
    ClientFiles files{0, 0};
    long fileSize = 0;
    bool readOnlyFiles = false;
};

struct SideCounts {
    long clients = 0;
    long sessions = 0;
    long files = 0;
};

// Values and file contents come from separate streams, so that the size of
// the files does not change the rows.
inline SideCounts WriteSide(const Side& side, Random& values, Random& bytes)
{
    Database database(side.database.string(), side.layout);
    TableInserter clients(database, "Clients");
    TableInserter sessions(database, "Sessions");
    const bool older = side.layout == DatabaseLayout::Older;
    SideCounts counts;
    Row row;
    for (long id : side.clientIds) {
        const History history(values, side.sessionsPerClient);
        FillClientRow(row, values, id, history);
        clients.Insert(row);
        for (std::size_t k = 0; k < history.sessionIds.size(); ++k) {
            FillSessionRow(row, values, id, history.sessionIds[k], history.sessionTimes[k], k, side.files, older);
            sessions.Insert(row);
        }
        WriteClientFolder(side.clientFolders / std::to_string(id), side.files, side.fileSize, side.readOnlyFiles, bytes);
        ++counts.clients;
        counts.sessions += static_cast<long>(history.sessionIds.size());
        counts.files += static_cast<long>(side.files.recordings.size() + side.files.captures.size());
    }
    database.Commit();
    return counts;
}

}
