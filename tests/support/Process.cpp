/*
 * Runs a child program to its end with its three standard streams on pipes, and returns its exit
 * status and captured output. RunProcess builds argv and a merged environment as null-terminated
 * pointer arrays, then forks. The child moves the pipe ends onto descriptors 0–2 and calls execve.
 * The parent closes the child's ends and hands its own ends to Pump. Pump writes the input and
 * reads both outputs through poll until both reach end of file, and only then is the child reaped.
 */
#include "support/Process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Copies the current environment into an ordered map and then applies extra on top. An empty value
// erases the key and any other value adds or replaces it. The result is "KEY=VALUE" strings sorted
// by key; for example, PATH=/bin merged with {PATH: ""} drops PATH altogether.
std::vector<std::string> MergedEnvironment(const std::map<std::string, std::string>& extra)
{
    std::map<std::string, std::string> merged;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        // An environment entry with no '=' is skipped.
        if (eq != std::string::npos)
            merged[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [key, value] : extra) {
        if (value.empty())
            merged.erase(key);
        else
            merged[key] = value;
    }
    std::vector<std::string> result;
    for (const auto& [key, value] : merged)
        result.push_back(key + "=" + value);
    return result;
}

// The pointers point into the strings' own buffers, so texts must outlive the result and stay
// unmodified. The trailing nullptr ends the array, as execve expects.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> result;
    for (auto& t : texts)
        result.push_back(t.data());
    result.push_back(nullptr);
    return result;
}

// Feeds the input and collects both outputs without blocking on either.
void Pump(int in, int out, int err, const std::string& input, ProcessResult& result)
{
    size_t written = 0;
    // With no input, the write end is closed at once so the child sees end of file immediately.
    // poll ignores a descriptor of -1, so that slot then drops out.
    if (input.empty()) {
        close(in);
        in = -1;
    }
    char buffer[65536];
    while (out >= 0 || err >= 0) {
        pollfd fds[3] = {{out, POLLIN, 0}, {err, POLLIN, 0}, {in, POLLOUT, 0}};
        // When poll is interrupted, the revents fields keep the zero they were initialised with,
        // so nothing is read or written and the loop simply polls again.
        if (poll(fds, 3, -1) < 0 && errno != EINTR)
            break;
        for (int k = 0; k < 2; ++k) {
            int& fd = k == 0 ? out : err;
            // POLLHUP is accepted as well, so a child that closed its end still gets one read.
            // That read returns 0 and retires the descriptor, which lets the loop end.
            if (fd >= 0 && (fds[k].revents & (POLLIN | POLLHUP))) {
                const ssize_t n = read(fd, buffer, sizeof buffer);
                if (n > 0)
                    (k == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(n));
                else {
                    close(fd);
                    fd = -1;
                }
            }
        }
        if (in >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = write(in, input.data() + written, input.size() - written);
            if (n > 0)
                written += static_cast<size_t>(n);
            // A short write keeps the rest of the input for the next round. A failed write, such
            // as EPIPE after the child stops reading, drops the remaining input.
            if (n <= 0 || written == input.size()) {
                close(in);
                in = -1;
            }
        }
    }
    // The input is still open here only if both outputs closed before all of it was written.
    if (in >= 0)
        close(in);
}

}

ProcessResult RunProcess(const ProcessOptions& options)
{
    ProcessResult result;
    int inPipe[2], outPipe[2], errPipe[2];
    // On failure, the default result is returned: exitCode -1 and empty outputs. With O_CLOEXEC,
    // only the dup2 copies on descriptors 0–2 survive execve in the child.
    if (pipe2(inPipe, O_CLOEXEC) || pipe2(outPipe, O_CLOEXEC) || pipe2(errPipe, O_CLOEXEC))
        return result;
    // These are local copies because Pointers needs writable buffers that stay alive until execve.
    std::vector<std::string> args = options.args;
    std::vector<std::string> env = MergedEnvironment(options.env);
    auto argv = Pointers(args);
    auto envp = Pointers(env);
    // Ignoring SIGPIPE makes a write to a child that closed its input fail with EPIPE rather than
    // end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        // Exit code 126 reports a failed chdir and 127 a failed execve, both seen by the caller
        // through exitCode.
        if (!options.workingFolder.empty() && chdir(options.workingFolder.c_str()) != 0)
            _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // The parent's copies of the output write ends must be closed, or Pump would never see end of
    // file on them.
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    Pump(inPipe[1], outPipe[0], errPipe[0], options.input, result);
    int status = 0;
    // Retries only when a signal interrupts the wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal, for example a crash, yields -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
