#include "import/PendingFolders.h"

#include "app/FileSystemUtilities.h"
#include "platform/FolderMove.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace {

constexpr const wchar_t* kIncoming = L"incoming";
constexpr const wchar_t* kReplaced = L"replaced";
constexpr const wchar_t* kDiscarded = L"discarded";

CString PathIn(const CString& clientsFolder, const CString& name)
{
    return clientsFolder + L"/" + name;
}

// The text "%d" gives for a 32-bit ID, and nothing else.
bool IsIdText(const std::wstring& text)
{
    // Checked before narrowing, which would make other characters digits.
    if (text.find_first_not_of(L"-0123456789") != std::wstring::npos)
        return false;
    const std::string narrow(text.begin(), text.end());
    std::int32_t id = 0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), id);
    return error == std::errc() && end == narrow.data() + narrow.size() && std::to_string(id) == narrow;
}

bool IsDigest(const std::wstring& text)
{
    return text.size() == 16 && text.find_first_not_of(L"0123456789abcdef") == std::wstring::npos;
}

bool RemoveIfThere(const CString& path)
{
    return !EntryExists(path) || RemoveFolderTree(path);
}

bool MoveIfThere(const CString& from, const CString& to)
{
    return !EntryExists(from) || MoveFile(from, to);
}

}

CString IncomingFolderName(const CPendingClient& client)
{
    CString name = L"." + client.m_strIdText + L"." + kIncoming;
    return client.m_bOverwrite ? name + L"." + client.m_strRowsBefore : name;
}

CString AsideFolderName(const CString& idText)
{
    return L"." + idText + L"." + kReplaced;
}

CString DiscardedFolderName(const CString& idText)
{
    return L"." + idText + L"." + kDiscarded;
}

std::optional<CPendingFolderName> ParsePendingFolderName(const CString& name)
{
    const std::wstring& text = name.Str();
    if (text.size() < 2 || text[0] != L'.')
        return std::nullopt;
    const auto idEnd = text.find(L'.', 1);
    if (idEnd == std::wstring::npos || !IsIdText(text.substr(1, idEnd - 1)))
        return std::nullopt;
    const std::wstring rest = text.substr(idEnd + 1);
    CPendingFolderName parsed;
    parsed.m_client.m_strIdText = CString(text.substr(1, idEnd - 1));
    if (rest == kReplaced) {
        parsed.m_kind = CPendingFolderName::Kind::Replaced;
    } else if (rest == kDiscarded) {
        parsed.m_kind = CPendingFolderName::Kind::Discarded;
    } else if (rest != kIncoming) {
        const std::wstring prefix = std::wstring(kIncoming) + L".";
        if (rest.rfind(prefix, 0) != 0 || !IsDigest(rest.substr(prefix.size())))
            return std::nullopt;
        parsed.m_client.m_bOverwrite = true;
        parsed.m_client.m_strRowsBefore = CString(rest.substr(prefix.size()));
    }
    return parsed;
}

// The old folder is renamed before it is removed, so that a half-removed
// folder is never taken for the old one, and before the new files take its
// place, so that the commit can be told at the next start.
bool SettleCommittedFolders(const CString& clientsFolder, const CPendingClient& client)
{
    const CString& id = client.m_strIdText;
    const CString discarded = PathIn(clientsFolder, DiscardedFolderName(id));
    return MoveIfThere(PathIn(clientsFolder, AsideFolderName(id)), discarded)
        && MoveIfThere(PathIn(clientsFolder, IncomingFolderName(client)), PathIn(clientsFolder, id))
        && RemoveIfThere(discarded);
}

// The new files go before the old folder comes back: a set-aside folder
// without new files beside it is always one to put back.
bool SettleRolledBackFolders(const CString& clientsFolder, const CPendingClient& client)
{
    const CString& id = client.m_strIdText;
    return RemoveIfThere(PathIn(clientsFolder, IncomingFolderName(client)))
        && MoveIfThere(PathIn(clientsFolder, AsideFolderName(id)), PathIn(clientsFolder, id));
}
