#pragma once
#include "Random.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sample {

// The names of the files in one client's folder, relative to it: session
// recordings at the top, screen captures one level down. The accented
// subfolder and the blanks make sure names survive the trip through the
// import's wide strings.
struct ClientFiles {
    std::vector<std::string> recordings;
    std::vector<std::string> captures;

    ClientFiles(long count, long inSubfolder)
    {
        char name[64];
        for (long i = 1; i <= count - inSubfolder; ++i) {
            std::snprintf(name, sizeof name, "Session_%02ld.rec", i);
            recordings.emplace_back(name);
        }
        for (long i = 1; i <= inSubfolder; ++i) {
            std::snprintf(name, sizeof name, "%s/Capture %02ld.img", kSubfolder, i);
            captures.emplace_back(name);
        }
    }

    static constexpr const char* kSubfolder = "Écrans";
};

namespace detail {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { if (m_fd >= 0) ::close(m_fd); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

[[noreturn]] inline void FailOn(const std::filesystem::path& path, const char* what)
{
    throw std::runtime_error(std::string(what) + " '" + path.string() + "': " + std::strerror(errno));
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<char>& content, mode_t mode)
{
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (file.Get() < 0)
        FailOn(path, "cannot create");
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(file.Get(), content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            FailOn(path, "cannot write");
        written += static_cast<std::size_t>(n);
    }
    // The creation mode is masked by the umask; the one asked for is what counts.
    if (::fchmod(file.Get(), mode) != 0)
        FailOn(path, "cannot set the mode of");
}

inline void FillRandom(std::vector<char>& content, Random& random)
{
    for (std::size_t i = 0; i < content.size(); i += sizeof(std::uint64_t)) {
        const std::uint64_t word = random.Next();
        std::memcpy(content.data() + i, &word, std::min(sizeof word, content.size() - i));
    }
}

}

// Writes the files of one client's folder, each of `size` random bytes.
inline void WriteClientFolder(const std::filesystem::path& folder, const ClientFiles& files, long size,
                              bool readOnly, Random& random)
{
    std::filesystem::create_directories(folder);
    if (!files.captures.empty())
        std::filesystem::create_directory(folder / ClientFiles::kSubfolder);
    std::vector<char> content(static_cast<std::size_t>(size));
    const mode_t mode = readOnly ? 0444 : 0644;
    for (const auto* names : {&files.recordings, &files.captures}) {
        for (const auto& name : *names) {
            detail::FillRandom(content, random);
            detail::WriteFile(folder / name, content, mode);
        }
    }
}

}
