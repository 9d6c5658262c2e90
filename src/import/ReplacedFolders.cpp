/*
 * Puts one client's folders in order from its journal record, once its rows are known to be
 * committed or rolled back. On commit, an old folder set aside is renamed to the discarded name
 * and removed. On rollback, a folder the import created is removed, and a set-aside old folder
 * takes back the place of Clients/<id>.
 */
#include "import/ReplacedFolders.h"

#include "app/FileSystemUtilities.h"
#include "import/ImportJournal.h"
#include "platform/FolderMove.h"

CString AsideFolderName(const CString& idText)
{
    return L"." + idText + L".replaced";
}

CString DiscardedFolderName(const CString& idText)
{
    return L"." + idText + L".discarded";
}

bool SettleCommittedFolders(const CString& clientsFolder, const CImportJournalRecord& record)
{
    // Only the overwrite of an existing folder set one aside, so otherwise there is nothing to
    // remove.
    if (!record.m_bOverwrite || !record.m_bFolderExisted)
        return true;
    const CString aside = clientsFolder + L"/" + AsideFolderName(record.m_strIdText);
    const CString discarded = clientsFolder + L"/" + DiscardedFolderName(record.m_strIdText);
    if (EntryExists(aside) && !MoveFile(aside, discarded))
        return false;
    // Still runs after the move is already done, which finishes a removal that was cut short.
    return RemoveFolderTree(discarded);
}

bool SettleRolledBackFolders(const CString& clientsFolder, const CImportJournalRecord& record)
{
    const CString target = clientsFolder + L"/" + record.m_strIdText;
    // The folder was absent before the import, so whatever now stands at Clients/<id> came from
    // it.
    if (!record.m_bFolderExisted)
        return RemoveFolderTree(target);
    if (!record.m_bOverwrite)
        return true;
    const CString aside = clientsFolder + L"/" + AsideFolderName(record.m_strIdText);
    // Without the set-aside folder the old folder was never moved: it is
    // still the client's folder.
    if (!EntryExists(aside))
        return true;
    return RemoveFolderTree(target) && MoveFile(aside, target);
}
