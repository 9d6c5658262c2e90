/*
 * Declares the session record: its members, in the order ExchangeFields binds them, start at zero
 * or empty, with FullSaving defaulting to 1.
 */
#pragma once
#include "ado/ADORecordset.h"

// One recorded session of a client: a row of the [Sessions] table.
class CRecSessions : public CADORecordset {
public:
    explicit CRecSessions(CADODatabase* pDatabase);
    ~CRecSessions() override = default;

    CString GetDefaultSource() const override { return L"[Sessions]"; }
    void ExchangeFields(bool& bLoad) override;

    long m_lClientID{0};
    long m_lSessionID{0};
    COleDateTime m_dtDateTime{0.0};
    CString m_strFileName;
    float m_fDuration{0.0f};
    CString m_strCPTCode;
    // A new record is a full save unless cleared; ExchangeBool stores only 1 as true.
    int m_bFullSaving{1};
    int m_bOpenSession{0};
    CString m_strDescription;
    CString m_strScreen1FileName;
    CString m_strScreen2FileName;
    CString m_strScreen3FileName;
    CString m_strScreen4FileName;
    CString m_strScreen5FileName;
    CString m_strNotes;
    int m_bFavouriteBased{0};
    CString m_strFavouriteFileName;
    long m_lPrescriptionID{0};
    int m_bIsReported{0};
    // Held as short to match the 16-bit column.
    short m_nTemporaryMarkerVChannel{0};
    short m_nTemporaryMarkerCondition{0};
};
