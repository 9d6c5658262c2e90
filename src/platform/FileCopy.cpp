#include "platform/FileCopy.h"

#include "platform/FileErrors.h"
#include "platform/LastError.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether a copy takes the source's read-only state or is left writable.
enum class CopiedAccess { AsSource, Writable };

class CFileDescriptor {
public:
    explicit CFileDescriptor(int fd = -1) : m_fd(fd) {}
    ~CFileDescriptor() { Reset(-1); }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;
    void Reset(int fd)
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = fd;
    }
    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }

private:
    int m_fd;
};

// A file written under a temporary name; removed unless it was moved into
// place, so that no failed copy leaves anything behind.
class CTemporaryFile {
public:
    CTemporaryFile() = default;
    ~CTemporaryFile()
    {
        if (!m_name.empty())
            unlink(m_name.c_str());
    }
    CTemporaryFile(const CTemporaryFile&) = delete;
    CTemporaryFile& operator=(const CTemporaryFile&) = delete;
    bool Create(const std::string& target);
    int Descriptor() const { return m_file.Get(); }
    const std::string& Name() const { return m_name; }
    void Forget() { m_name.clear(); }

private:
    std::string m_name;
    CFileDescriptor m_file;
};

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool CTemporaryFile::Create(const std::string& target)
{
    static std::atomic<unsigned> s_nextNumber{0};
    // The number only keeps copies of other processes apart; O_EXCL is what
    // makes a name this copy's own, so asking for it once is enough.
    static const std::string s_process = std::to_string(getpid());
    const std::string stem = FolderOf(target) + "/." + BaseNameOf(target) + ".copy-" + s_process + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = stem + std::to_string(s_nextNumber++);
        // 0666 lets the folder's default access list and the umask decide, as
        // for any new file of the folder.
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_file.Reset(fd);
            m_name = std::move(name);
            return true;
        }
        if (errno != EEXIST)
            return FailWithErrno(errno, name);
    }
    return FailWithErrno(EEXIST, target);
}

bool WriteAll(int fd, const char* data, size_t size, const std::string& name)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return FailWithErrno(errno, name);
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool CopyByReading(int from, const std::string& sourceName, int to, const std::string& targetName)
{
    constexpr size_t bufferSize = 1 << 20;
    // Mostly this read only finds the end, so the buffer is left unfilled.
    const auto buffer = std::make_unique_for_overwrite<char[]>(bufferSize);
    for (;;) {
        const ssize_t got = read(from, buffer.get(), bufferSize);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return FailWithErrno(errno, sourceName);
        }
        if (!WriteAll(to, buffer.get(), static_cast<size_t>(got), targetName))
            return false;
    }
}

bool CanCopyByReadingInstead(int error)
{
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EPERM;
}

// Lets the kernel copy the size the source had when opened. Both files'
// offsets move with every copy, so reading and writing can take over at any
// point; they also finish the copy, because some file systems report a
// source's size or end too early, and a file may still grow.
bool CopyContent(int from, const std::string& sourceName, off_t size, int to, const std::string& targetName)
{
    for (off_t done = 0; done < size;) {
        const ssize_t copied = copy_file_range(from, nullptr, to, nullptr, size_t{1} << 30, 0);
        if (copied > 0) {
            done += copied;
            continue;
        }
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0 && !CanCopyByReadingInstead(errno))
            return FailWithErrno(errno, targetName);
        break;
    }
    return CopyByReading(from, sourceName, to, targetName);
}

// Gives the copy the owner's write permission `writable` asks for, leaving
// the rest of its new file's permissions as they are.
bool SetOwnerWrite(int to, bool writable, const std::string& targetName)
{
    struct stat info {};
    if (fstat(to, &info) != 0)
        return FailWithErrno(errno, targetName);
    const mode_t mode = info.st_mode & 07777;
    const mode_t wanted = writable ? mode | S_IWUSR : mode & ~static_cast<mode_t>(S_IWUSR);
    if (wanted != mode && fchmod(to, wanted) != 0)
        return FailWithErrno(errno, targetName);
    return true;
}

bool SetAccess(const struct stat& source, CopiedAccess access, int to, const std::string& targetName)
{
    if (access == CopiedAccess::Writable)
        return SetOwnerWrite(to, true, targetName);
    return (source.st_mode & S_IWUSR) || SetOwnerWrite(to, false, targetName);
}

bool ExistsAt(const std::string& path, struct stat& info)
{
    return lstat(path.c_str(), &info) == 0;
}

bool MayReplace(const std::string& target)
{
    struct stat info {};
    if (!ExistsAt(target, info))
        return true;
    if (S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0))
        return FailWithCode(ERROR_ACCESS_DENIED);
    return true;
}

bool LinkWithoutReplacing(const std::string& temporary, const std::string& target)
{
    if (link(temporary.c_str(), target.c_str()) == 0)
        return true;
    return errno == EEXIST ? FailWithCode(ERROR_FILE_EXISTS) : FailWithErrno(errno, target);
}

bool RenameReplacing(const std::string& temporary, const std::string& target)
{
    if (rename(temporary.c_str(), target.c_str()) != 0)
        return FailWithErrno(errno, target);
    return true;
}

bool CopyFileWithAccess(const CString& existing, const CString& target, bool bFailIfExists, CopiedAccess access)
{
    const std::string sourceName = existing.ToUtf8();
    const std::string targetName = target.ToUtf8();

    const CFileDescriptor source(open(sourceName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!source.IsOpen())
        return FailWithErrno(errno, sourceName);
    struct stat sourceInfo {};
    if (fstat(source.Get(), &sourceInfo) != 0)
        return FailWithErrno(errno, sourceName);
    if (!S_ISREG(sourceInfo.st_mode))
        return FailWithCode(ERROR_ACCESS_DENIED);

    struct stat targetInfo {};
    if (bFailIfExists && ExistsAt(targetName, targetInfo))
        return FailWithCode(ERROR_FILE_EXISTS);
    if (!bFailIfExists && !MayReplace(targetName))
        return false;

    CTemporaryFile copy;
    if (!copy.Create(targetName))
        return false;
    if (!CopyContent(source.Get(), sourceName, sourceInfo.st_size, copy.Descriptor(), targetName)
        || !SetAccess(sourceInfo, access, copy.Descriptor(), targetName))
        return false;

    const bool placed = bFailIfExists ? LinkWithoutReplacing(copy.Name(), targetName)
                                      : RenameReplacing(copy.Name(), targetName);
    if (placed && !bFailIfExists)
        copy.Forget();
    return placed;
}

}

bool CopyFile(const CString& existing, const CString& target, bool bFailIfExists)
{
    return CopyFileWithAccess(existing, target, bFailIfExists, CopiedAccess::AsSource);
}

bool CopyFileWritable(const CString& existing, const CString& target)
{
    return CopyFileWithAccess(existing, target, false, CopiedAccess::Writable);
}
