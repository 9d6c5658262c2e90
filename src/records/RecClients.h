#pragma once
#include "ado/ADORecordset.h"

// One row of the [Clients] table, of the application database or of a client
// package. With the ClientID read-only the database assigns the ID of a new
// row and an existing row never has its ID rewritten.
class CRecClients : public CADORecordset {
public:
    CRecClients(CADODatabase* pDatabase, bool bClientIDReadOnly);
    ~CRecClients() override = default;

    CString GetDefaultSource() const override { return L"[Clients]"; }
    void ExchangeFields(bool& bLoad) override;

    long m_lClientID{0};
    CString m_strFirstName;
    CString m_strLastName;
    COleDateTime m_dtBirthDate{0.0};
    CString m_strSex;
    CString m_strAddress;
    CString m_strCity;
    CString m_strState;
    CString m_strPostalCode;
    CString m_strCountry;
    CString m_strHomePhone;
    CString m_strWorkPhone;
    CString m_strSSN;
    CString m_strDiagnosis;
    CString m_strReferredBy;
    CString m_strInsuranceType;
    CString m_strInsuranceCompany;
    CString m_strInsuranceAddress;
    CString m_strInsuranceCity;
    CString m_strInsuranceState;
    CString m_strInsuranceZIP;
    CString m_strInsuranceCountry;
    CString m_strInsurancePhone;
    CString m_strInsuranceContact;
    CString m_strInsuranceGroupClaimNum;
    CString m_strInsuredSSN;
    CString m_strMedicalHistory;
    CString m_strSurgicalHistory;
    CString m_strMedications;
    CString m_strAllergies;
    COleDateTime m_dtDateofOnset{0.0};
    CString m_strCourseSinceOnset;
    CString m_strNotes;
    long m_lLastSessionID{0};
    COleDateTime m_dtLastSessionDate{0.0};
    COleDateTime m_dtDateCreated{0.0};
    COleDateTime m_dtDateModified{0.0};
    int m_bArchived{0};
    CString m_strClinicID;
    CString m_strArchivePath;

    bool m_bClientIDReadOnly;
};
