// The machine gets in the way: the application database is held by another
// program, or the disk of the data folder is full.
#include "import/ImportScenario.h"
#include "support/Sqlite.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A second connection, as the main application would hold it, with an open
// write transaction until Release().
class WriteLock {
public:
    // BEGIN IMMEDIATE takes SQLite's reserved lock at once, so no other connection can start
    // writing until Release. Held reports whether the lock was taken.
    explicit WriteLock(const std::string& path)
    {
        sqlite3_open(path.c_str(), &m_db);
        m_held = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLock()
    {
        Release();
        sqlite3_close(m_db);
    }
    bool Held() const { return m_held; }
    // ROLLBACK ends the transaction and frees the lock. m_held keeps the destructor from issuing a
    // second ROLLBACK after an explicit Release.
    void Release()
    {
        if (m_held)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_held = false;
    }

private:
    sqlite3* m_db = nullptr;
    bool m_held = false;
};

// App client 1 and package client 7, with one session and one file. The later query "1Kept,2New"
// shows the imported client receives ID 2.
void AddOneClient(ImportScenario& s)
{
    s.AddAppClient(1, "Kept");
    s.AddPackageClient(7, "New");
    s.AddPackageSession(7, 1);
    s.WriteFile("package/7/a.dat", "a");
}

TEST(ResourceFailure, ADatabaseHeldTooLongFailsClearlyAndLosesNothing)
{
    ImportScenario s;
    AddOneClient(s);
    const std::string before = ReadFile(s.AppDb());
    WriteLock lock(s.AppDb());
    ASSERT_TRUE(lock.Held());

    const ProcessResult run = s.Run();
    // Released as soon as the run ends, so the checks below see the database free.
    lock.Release();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(s.Log(), "Import stopped at client 7: database is locked\n");
    EXPECT_EQ(ReadFile(s.AppDb()), before);
    // The failed import must not leave a folder for the new client ID 2.
    EXPECT_FALSE(fs::exists(s.ClientsFolder() / "2"));
}

TEST(ResourceFailure, ADatabaseReleasedInTimeIsWaitedFor)
{
    ImportScenario s;
    AddOneClient(s);
    WriteLock lock(s.AppDb());
    ASSERT_TRUE(lock.Held());
    // The import waits a few seconds for the lock; it is let go well before.
    std::thread release([&lock] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        lock.Release();
    });
    const ProcessResult run = s.Run();
    release.join();
    EXPECT_EQ(s.Log(), "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(s.AppQuery("SELECT group_concat(ClientID || FirstName) FROM Clients"), "1Kept,2New");
}

// A small file system in place of the scenario's application-data folder.
class SmallDisk {
public:
    explicit SmallDisk(const fs::path& folder) : m_folder(folder)
    {
        // The folder's content is moved aside and copied back into the new 512 KB tmpfs, so the
        // scenario's databases live on the small disk. If mount fails, the copy lands in the plain
        // folder again and the test skips.
        const fs::path saved = folder.string() + ".saved";
        fs::rename(folder, saved);
        fs::create_directory(folder);
        m_mounted = mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=512k") == 0;
        fs::copy(saved, folder, fs::copy_options::recursive);
    }
    ~SmallDisk()
    {
        if (m_mounted)
            umount(m_folder.c_str());
    }
    bool Mounted() const { return m_mounted; }

private:
    fs::path m_folder;
    bool m_mounted = false;
};

TEST(ResourceFailure, AFullDiskFailsTheClientAndLeavesNoPartialFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    ImportScenario s;
    s.AddAppClient(1, "Kept");
    s.AddPackageClient(7, "Big");
    s.AddPackageSession(7, 1);
    s.WriteFile("package/7/small.dat", "small");
    // A 1 MiB file cannot fit on the 512 KB file system, while small.dat can, so the copy of the
    // second file fails.
    s.WriteFile("package/7/big.dat", std::string(1024 * 1024, 'b'));
    SmallDisk disk(s.Root() / "appdata");
    if (!disk.Mounted())
        GTEST_SKIP() << "this machine does not let the test mount a file system";
    const std::string before = ReadFile(s.AppDb());

    const ProcessResult run = s.Run();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(s.Log(), "Cannot copy file " + (s.PackageFolder() / "7/big.dat").string() + "\n");
    EXPECT_EQ(ReadFile(s.AppDb()), before);
    EXPECT_EQ(QueryText(s.AppDb(), "PRAGMA integrity_check"), "ok");
    // An empty clients folder means neither the client's folder nor a partly written file remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(s.ClientsFolder()), fs::directory_iterator()), 0)
        << "no folder and no temporary file of the failed client";
}

}
