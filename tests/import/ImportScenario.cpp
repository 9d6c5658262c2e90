/*
 * Builds the temporary machine for one import run. The constructor makes three empty SQLite
 * databases and the clients folder. The Add methods insert rows as SQL text into the application
 * or the package database. Run starts the program with its environment pointed at the scenario,
 * and Log, AppQuery and ReadFile read back what the run left. Each Add call writes at once, so
 * tests add rows and files before calling Run.
 */
#include "import/ImportScenario.h"

#include "records/DatabaseLayout.h"
#include "support/Sqlite.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// ASSERT_TRUE can only return from a void function, which is why creation sits in this helper. A
// failure stops only this helper, not the caller, and the streamed error text explains it.
void CreateDatabase(const fs::path& path, DatabaseLayout layout)
{
    fs::create_directories(path.parent_path());
    std::string error;
    ASSERT_TRUE(CreateEmptyDatabase(path.string(), layout, error)) << error;
}

// Makes an SQL string literal by doubling each single quote, so it's becomes 'it''s'.
std::string Quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

std::string SessionValues(int clientId, int sessionId, const std::string& fileName)
{
    return std::to_string(clientId) + ", " + std::to_string(sessionId) + ", " + Quoted(fileName);
}

}

ImportScenario::ImportScenario(bool olderPackageLayout)
{
    // Only the package database can take the older layout; Main.emp and the application database
    // are always current.
    CreateDatabase(AppFolder() / "Main.emp", DatabaseLayout::Current);
    CreateDatabase(AppDb(), DatabaseLayout::Current);
    CreateDatabase(PackageDb(), olderPackageLayout ? DatabaseLayout::Older : DatabaseLayout::Current);
    fs::create_directories(ClientsFolder());
}

void ImportScenario::AddAppClient(int id, const std::string& firstName)
{
    RunSql(AppDb(), "INSERT INTO Clients (ClientID, FirstName, LastName) VALUES (" + std::to_string(id) + ", "
                        + Quoted(firstName) + ", 'Old')");
}

void ImportScenario::AddAppSession(int clientId, int sessionId, const std::string& fileName)
{
    RunSql(AppDb(), "INSERT INTO Sessions (ClientID, SessionID, FileName) VALUES ("
                        + SessionValues(clientId, sessionId, fileName) + ")");
}

void ImportScenario::AddPackageClient(int id, const std::string& firstName)
{
    // Package clients get LastName 'New', a fixed birth date and Archived 1, while app clients get
    // 'Old'. This lets a query tell which side a row came from.
    RunSql(PackageDb(), "INSERT INTO Clients (ClientID, FirstName, LastName, BirthDate, Archived) VALUES ("
                            + std::to_string(id) + ", " + Quoted(firstName) + ", 'New', '1970-05-06 00:00:00', 1)");
}

void ImportScenario::AddPackageSession(int clientId, int sessionId, const std::string& fileName)
{
    RunSql(PackageDb(), "INSERT INTO Sessions (ClientID, SessionID, FileName, TemporaryMarkerVChannel, "
                        "TemporaryMarkerCondition) VALUES (" + SessionValues(clientId, sessionId, fileName) + ", 9, 9)");
}

void ImportScenario::WriteFile(const fs::path& relative, const std::string& content)
{
    const fs::path path = Root() / relative;
    fs::create_directories(path.parent_path());
    // Binary mode writes the content byte for byte, with no newline translation.
    std::ofstream(path, std::ios::binary) << content;
}

ProcessResult ImportScenario::Run(const std::string& input, const std::string& workingFolder)
{
    ProcessOptions options;
    // The one argument is the package folder and the application folder joined by '*'. The
    // data-folder variable points at Root/appdata, which holds DataFolder. The empty display
    // variables make prompts read from standard input.
    options.args = {TARNBY_EXE, PackageFolder().string() + "*" + AppFolder().string()};
    options.env = {{"TARNBY_COMMON_APPDATA", (Root() / "appdata").string()}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
    options.input = input;
    options.workingFolder = workingFolder.empty() ? Root().string() : workingFolder;
    return RunProcess(options);
}

std::string ImportScenario::Log() const
{
    // ReadFile gives "<missing>" when no log was written, so a test expecting "" needs the log
    // file to exist.
    return ReadFile(DataFolder() / "import.log");
}

std::string ImportScenario::AppQuery(const std::string& sql) const
{
    return QueryText(AppDb(), sql);
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Any open failure, not only a missing file, yields the "<missing>" marker.
    if (!in)
        return "<missing>";
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}
