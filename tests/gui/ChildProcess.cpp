/*
 * Starts a test helper program with posix_spawnp and waits for it. DescribeStreams sets up the
 * child's descriptors and the constructor builds argv from the options. WaitForExit polls with
 * WNOHANG until a deadline and caches the status in m_status, and the destructor kills and reaps a
 * child whose status was never collected.
 */
#include "gui/ChildProcess.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// The file actions are destroyed when the constructor returns, whether the spawn succeeded or not.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&m_actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&m_actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    posix_spawn_file_actions_t* Get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

void DescribeStreams(SpawnActions& actions, const ChildProcess::Options& options)
{
    const std::string output = options.outputPath.empty() ? "/dev/null" : options.outputPath;
    posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Standard output is opened before it is duplicated onto standard error, so both streams share
    // one file.
    posix_spawn_file_actions_addopen(actions.Get(), STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(actions.Get(), STDOUT_FILENO, STDERR_FILENO);
    // The passed descriptor becomes the child's descriptor 3.
    if (options.passedFd >= 0)
        posix_spawn_file_actions_adddup2(actions.Get(), options.passedFd, 3);
}

int StatusCode(int status)
{
    // A child ended by a signal reports -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}

ChildProcess::ChildProcess(const Options& options)
{
    SpawnActions actions;
    DescribeStreams(actions, options);
    // The arguments are copied because argv needs non-const char pointers, and the copies live
    // until posix_spawnp returns.
    std::vector<std::string> args = options.args;
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // A failed spawn sets m_pid to -1, so Started is false.
    if (posix_spawnp(&m_pid, argv[0], actions.Get(), nullptr, argv.data(), environ) != 0)
        m_pid = -1;
}

ChildProcess::~ChildProcess()
{
    // A child that never started, or whose status is already known, has nothing left to kill or
    // reap.
    if (!Started() || m_status)
        return;
    kill(m_pid, SIGKILL);
    int status = 0;
    waitpid(m_pid, &status, 0);
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Started() && !m_status) {
        int status = 0;
        const pid_t ended = waitpid(m_pid, &status, WNOHANG);
        if (ended == m_pid)
            m_status = StatusCode(status);
        else if (ended < 0 || std::chrono::steady_clock::now() >= deadline)
            break;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return m_status;
}

std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = folder + "/" + name;
        // Empty PATH entries are skipped, not treated as the current directory.
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}
