/*
 * Writes, reads and removes the single import journal of a clients folder: a six-line text record
 * of one client's unsettled import. WriteImportJournal formats the record with JournalText,
 * creates the file only when none is there, and flushes it to disk. ReadImportJournal checks the
 * file's type, size and closing "end" line, then ParseRecord checks each line's key and value
 * before filling the record. A file that stops before that line reads as Unfinished; one that ends
 * properly but fails the checks reads as Unreadable.
 */
#include "import/ImportJournal.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kHeader = "tarnby import journal 1";
constexpr const char* kEnd = "end";
// Far more than any record; a larger file is not one.
constexpr off_t kMaxJournalSize = 4096;

// Deleter for unique_ptr, so the file is closed on every return path.
struct CCloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

CString ErrnoText(int error)
{
    return CString::FromUtf8(std::strerror(error));
}

// Example: a new client 42 whose folder was absent gives "client 42", "change new", "folder
// absent" and "rows -" between the header and "end".
std::string JournalText(const CImportJournalRecord& record)
{
    std::ostringstream text;
    text << kHeader << '\n'
         << "client " << record.m_strIdText.ToUtf8() << '\n'
         << "change " << (record.m_bOverwrite ? "overwrite" : "new") << '\n'
         << "folder " << (record.m_bFolderExisted ? "existed" : "absent") << '\n'
         << "rows " << (record.m_bOverwrite ? record.m_strRowsBefore.ToUtf8() : "-") << '\n'
         << kEnd << '\n';
    return text.str();
}

// The text "%d" gives for a 32-bit ID, and nothing else.
bool IsIdText(const std::string& text)
{
    std::int32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The round trip rejects forms from_chars accepts: "007" parses as 7, and "7" differs from
    // "007". Values out of the 32-bit range fail with an error.
    return error == std::errc() && end == text.data() + text.size() && std::to_string(id) == text;
}

bool IsFingerprint(const std::string& text)
{
    return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each '\n', and the final "end\n" leaves no empty trailing element, so a
    // well-formed journal gives exactly six lines.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The value of a "key value" line; false when the line has another key.
bool ValueOf(const std::string& line, const std::string& key, std::string& value)
{
    if (line.rfind(key + " ", 0) != 0)
        return false;
    // The value may be empty, as for "client ", and the later checks reject it.
    value = line.substr(key.size() + 1);
    return true;
}

bool ParseFlag(const std::string& value, const char* yes, const char* no, bool& flag)
{
    // The flag is written even when the value matches neither word, but the false return makes the
    // caller ignore it.
    flag = value == yes;
    return flag || value == no;
}

bool ParseRecord(const std::vector<std::string>& lines, CImportJournalRecord& record)
{
    std::string id, change, folder, rows;
    // lines[5] is not checked here: ReadImportJournal has already matched the closing "\nend\n".
    if (lines.size() != 6 || lines[0] != kHeader || !ValueOf(lines[1], "client", id) || !IsIdText(id)
        || !ValueOf(lines[2], "change", change) || !ParseFlag(change, "overwrite", "new", record.m_bOverwrite)
        || !ValueOf(lines[3], "folder", folder) || !ParseFlag(folder, "existed", "absent", record.m_bFolderExisted)
        || !ValueOf(lines[4], "rows", rows))
        return false;
    // Mirrors JournalText: a fingerprint only for an overwrite, "-" otherwise.
    if (record.m_bOverwrite ? !IsFingerprint(rows) : rows != "-")
        return false;
    record.m_strIdText = CString::FromUtf8(id);
    record.m_strRowsBefore = record.m_bOverwrite ? CString::FromUtf8(rows) : CString();
    return true;
}

}

CString ImportJournalPath(const CString& clientsFolder)
{
    return clientsFolder + L"/.import-journal";
}

bool WriteImportJournal(const CString& clientsFolder, const CImportJournalRecord& record, CString& failure)
{
    const std::string path = ImportJournalPath(clientsFolder).ToUtf8();
    // "x": an earlier client's journal that was never settled stays as it is.
    const std::unique_ptr<std::FILE, CCloseFile> file(std::fopen(path.c_str(), "wx"));
    if (!file) {
        // EEXIST means the "x" mode found a journal already there.
        failure = errno == EEXIST ? CString(L"the import of an earlier client is not settled") : ErrnoText(errno);
        return false;
    }
    const std::string text = JournalText(record);
    // On the file systems of Linux (ext4, XFS, Btrfs) flushing a new file
    // makes its name durable too; flushing the folder as well would cost as
    // much again for every client.
    if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size() || std::fflush(file.get()) != 0
        || fsync(fileno(file.get())) != 0) {
        failure = ErrnoText(errno);
        // The partial file is removed, because a leftover would make the next "wx" open fail with
        // EEXIST.
        unlink(path.c_str());
        return false;
    }
    return true;
}

ImportJournalState ReadImportJournal(const CString& clientsFolder, CImportJournalRecord& record)
{
    const std::string path = ImportJournalPath(clientsFolder).ToUtf8();
    struct stat info {};
    // lstat does not follow a link, so a link is not S_ISREG and reads as Unreadable.
    if (lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? ImportJournalState::Absent : ImportJournalState::Unreadable;
    std::ifstream in(path, std::ios::binary);
    // The size bound is checked before the buffer is allocated.
    if (!S_ISREG(info.st_mode) || info.st_size > kMaxJournalSize || !in)
        return ImportJournalState::Unreadable;
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    in.read(text.data(), info.st_size);
    // A shorter read than the size lstat gave, for example from a file that shrank, reads as
    // Unreadable.
    if (in.gcount() != info.st_size)
        return ImportJournalState::Unreadable;
    const std::string ending = std::string("\n") + kEnd + "\n";
    // An empty file, or one cut after its "rows" line, lacks the closing "end" and reads as
    // Unfinished.
    if (text.size() < ending.size() || text.compare(text.size() - ending.size(), ending.size(), ending) != 0)
        return ImportJournalState::Unfinished;
    return ParseRecord(Lines(text), record) ? ImportJournalState::Pending : ImportJournalState::Unreadable;
}

bool RemoveImportJournal(const CString& clientsFolder)
{
    // A journal that is already gone counts as removed.
    return unlink(ImportJournalPath(clientsFolder).ToUtf8().c_str()) == 0 || errno == ENOENT;
}
