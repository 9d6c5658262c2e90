/*
 * Moves each column of a session row to or from its member through the shared binders, in a fixed
 * call order that the binders' per-position lookup depends on.
 */
#include "records/RecSessions.h"

CRecSessions::CRecSessions(CADODatabase* pDatabase)
    : CADORecordset(pDatabase)
{
}

void CRecSessions::ExchangeFields(bool& bLoad)
{
    // Both IDs are passed as writable, so each store writes them.
    ExchangeLong(bLoad, L"[ClientID]", m_lClientID, false);
    ExchangeLong(bLoad, L"[SessionID]", m_lSessionID, false);
    ExchangeDateTime(bLoad, L"[DateTime]", m_dtDateTime);
    ExchangeString(bLoad, L"[FileName]", m_strFileName);
    // Duration goes through a double and is narrowed back to float on load.
    ExchangeFloat(bLoad, L"[Duration]", m_fDuration);
    ExchangeString(bLoad, L"[CPTCode]", m_strCPTCode);
    ExchangeBool(bLoad, L"[FullSaving]", m_bFullSaving);
    ExchangeBool(bLoad, L"[OpenSession]", m_bOpenSession);
    ExchangeString(bLoad, L"[Description]", m_strDescription);
    ExchangeString(bLoad, L"[Screen1FileName]", m_strScreen1FileName);
    ExchangeString(bLoad, L"[Screen2FileName]", m_strScreen2FileName);
    ExchangeString(bLoad, L"[Screen3FileName]", m_strScreen3FileName);
    ExchangeString(bLoad, L"[Screen4FileName]", m_strScreen4FileName);
    ExchangeString(bLoad, L"[Screen5FileName]", m_strScreen5FileName);
    ExchangeString(bLoad, L"[Notes]", m_strNotes);
    ExchangeBool(bLoad, L"[FavouriteBased]", m_bFavouriteBased);
    ExchangeString(bLoad, L"[FavouriteFileName]", m_strFavouriteFileName);
    ExchangeLong(bLoad, L"[PrescriptionID]", m_lPrescriptionID, false);
    ExchangeBool(bLoad, L"[IsReported]", m_bIsReported);
    // Short columns are loaded through an int and cut to the low 16 bits, so 70000 would arrive as
    // 4464.
    ExchangeShort(bLoad, L"[TemporaryMarkerVChannel]", m_nTemporaryMarkerVChannel);
    ExchangeShort(bLoad, L"[TemporaryMarkerCondition]", m_nTemporaryMarkerCondition);
}
