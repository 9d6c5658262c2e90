#pragma once
#include "support/Process.h"
#include "support/TempDir.h"

#include <filesystem>
#include <string>

// A machine for one import run: a data folder with its application database,
// an application folder with the template, and a client package, all in a
// temporary folder; the real program runs on them as the main application
// starts it.
class ImportScenario {
public:
    explicit ImportScenario(bool olderPackageLayout = false);

    std::filesystem::path DataFolder() const { return m_root.Path() / "appdata/Quillmere/Lumivex"; }
    std::filesystem::path ClientsFolder() const { return DataFolder() / "Clients"; }
    std::filesystem::path PackageFolder() const { return m_root.Path() / "package"; }
    std::filesystem::path AppFolder() const { return m_root.Path() / "app"; }
    std::string AppDb() const { return (DataFolder() / "csdb.qmr").string(); }
    std::string PackageDb() const { return (PackageFolder() / "Clients.dat").string(); }

    void AddAppClient(int id, const std::string& firstName);
    void AddAppSession(int clientId, int sessionId, const std::string& fileName = "old.dat");
    void AddPackageClient(int id, const std::string& firstName);
    void AddPackageSession(int clientId, int sessionId, const std::string& fileName = "new.dat");
    // Writes a file below the root of the scenario, making its folders.
    void WriteFile(const std::filesystem::path& relative, const std::string& content);

    // Runs the program with `input` as its standard input (no display, so
    // prompts are read from it); `workingFolder` empty means the scenario root.
    ProcessResult Run(const std::string& input = "", const std::string& workingFolder = "");
    std::string Log() const;
    std::string AppQuery(const std::string& sql) const;

    const std::filesystem::path& Root() const { return m_root.Path(); }

private:
    TempDir m_root;
};

// Content of a file, or "<missing>".
std::string ReadFile(const std::filesystem::path& path);
