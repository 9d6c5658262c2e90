#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A program that runs beside the test, with standard input at /dev/null (not
// a terminal); ended when the object goes out of scope.
class ChildProcess {
public:
    struct Options {
        std::vector<std::string> args;  // args[0] is looked up on PATH
        std::string outputPath;         // standard output and error; empty: /dev/null
        int passedFd = -1;              // handed to the program as its descriptor 3
    };

    explicit ChildProcess(const Options& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    // The exit status (-1 for a signal), or nothing when the program has not
    // ended within `limit`.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

// The full path of a program on PATH, empty when there is none.
std::string FindProgram(const std::string& name);
