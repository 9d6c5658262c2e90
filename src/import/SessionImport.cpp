// Appends one package client's session rows under the client's ID in the
// application database.
#include "app/RunLog.h"
#include "app/TarnbyDlg.h"
#include "records/RecSessions.h"

namespace {

// Every column but the two temporary markers, which keep what a new row holds.
void AssignSession(CRecSessions& target, const CRecSessions& source, long lTargetID)
{
    target.m_lClientID = lTargetID;
    target.m_lSessionID = source.m_lSessionID;
    target.m_dtDateTime = source.m_dtDateTime;
    target.m_strFileName = source.m_strFileName;
    target.m_fDuration = source.m_fDuration;
    target.m_strCPTCode = source.m_strCPTCode;
    target.m_bFullSaving = source.m_bFullSaving;
    target.m_bOpenSession = source.m_bOpenSession;
    target.m_strDescription = source.m_strDescription;
    target.m_strScreen1FileName = source.m_strScreen1FileName;
    target.m_strScreen2FileName = source.m_strScreen2FileName;
    target.m_strScreen3FileName = source.m_strScreen3FileName;
    target.m_strScreen4FileName = source.m_strScreen4FileName;
    target.m_strScreen5FileName = source.m_strScreen5FileName;
    target.m_strNotes = source.m_strNotes;
    target.m_bFavouriteBased = source.m_bFavouriteBased;
    target.m_strFavouriteFileName = source.m_strFavouriteFileName;
    target.m_lPrescriptionID = source.m_lPrescriptionID;
    target.m_bIsReported = source.m_bIsReported;
}

}

bool CTarnbyDlg::CopySessionRows(CRecSessions& target, CRecSessions& source, long lTargetID)
{
    source.MoveFirst();
    while (!source.IsEOF()) {
        // A session that cannot be saved fails its client: a client is
        // imported with all its sessions or not at all.
        if (!target.AddNew()) {
            WriteLog(L"Cannot add session %d of client %d.\n", static_cast<int>(source.m_lSessionID),
                     static_cast<int>(lTargetID));
            return false;
        }
        AssignSession(target, source, lTargetID);
        if (!target.Update()) {
            WriteLog(L"Cannot save session %d of client %d.\n", static_cast<int>(source.m_lSessionID),
                     static_cast<int>(lTargetID));
            return false;
        }
        source.MoveNext();
    }
    return true;
}
