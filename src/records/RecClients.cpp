/*
 * Lists every column of a client row in one fixed order, and one ExchangeFields call moves all of
 * them between row and members, loading when bLoad is true and storing otherwise. The order
 * matters: each binder keeps its column lookup by call position, so inserting or reordering a line
 * makes the later positions look their columns up again.
 */
#include "records/RecClients.h"

CRecClients::CRecClients(CADODatabase* pDatabase, bool bClientIDReadOnly)
    : CADORecordset(pDatabase), m_bClientIDReadOnly(bClientIDReadOnly)
{
}

void CRecClients::ExchangeFields(bool& bLoad)
{
    // With m_bClientIDReadOnly set the ID is only loaded, never stored.
    ExchangeLong(bLoad, L"[ClientID]", m_lClientID, m_bClientIDReadOnly);
    // Empty text members are stored as NULL, not as empty strings.
    ExchangeString(bLoad, L"[FirstName]", m_strFirstName);
    ExchangeString(bLoad, L"[LastName]", m_strLastName);
    ExchangeDateTime(bLoad, L"[BirthDate]", m_dtBirthDate);
    ExchangeString(bLoad, L"[Sex]", m_strSex);
    ExchangeString(bLoad, L"[Address]", m_strAddress);
    ExchangeString(bLoad, L"[City]", m_strCity);
    ExchangeString(bLoad, L"[State]", m_strState);
    ExchangeString(bLoad, L"[PostalCode]", m_strPostalCode);
    ExchangeString(bLoad, L"[Country]", m_strCountry);
    ExchangeString(bLoad, L"[HomePhone]", m_strHomePhone);
    ExchangeString(bLoad, L"[WorkPhone]", m_strWorkPhone);
    ExchangeString(bLoad, L"[SSN]", m_strSSN);
    ExchangeString(bLoad, L"[Diagnosis]", m_strDiagnosis);
    ExchangeString(bLoad, L"[ReferredBy]", m_strReferredBy);
    ExchangeString(bLoad, L"[InsuranceType]", m_strInsuranceType);
    ExchangeString(bLoad, L"[InsuranceCompany]", m_strInsuranceCompany);
    ExchangeString(bLoad, L"[InsuranceAddress]", m_strInsuranceAddress);
    ExchangeString(bLoad, L"[InsuranceCity]", m_strInsuranceCity);
    ExchangeString(bLoad, L"[InsuranceState]", m_strInsuranceState);
    ExchangeString(bLoad, L"[InsuranceZIP]", m_strInsuranceZIP);
    ExchangeString(bLoad, L"[InsuranceCountry]", m_strInsuranceCountry);
    ExchangeString(bLoad, L"[InsurancePhone]", m_strInsurancePhone);
    ExchangeString(bLoad, L"[InsuranceContact]", m_strInsuranceContact);
    ExchangeString(bLoad, L"[InsuranceGroupClaimNum]", m_strInsuranceGroupClaimNum);
    ExchangeString(bLoad, L"[InsuredSSN]", m_strInsuredSSN);
    ExchangeString(bLoad, L"[MedicalHistory]", m_strMedicalHistory);
    ExchangeString(bLoad, L"[SurgicalHistory]", m_strSurgicalHistory);
    ExchangeString(bLoad, L"[Medications]", m_strMedications);
    ExchangeString(bLoad, L"[Allergies]", m_strAllergies);
    ExchangeDateTime(bLoad, L"[DateofOnset]", m_dtDateofOnset);
    ExchangeString(bLoad, L"[CourseSinceOnset]", m_strCourseSinceOnset);
    ExchangeString(bLoad, L"[Notes]", m_strNotes);
    // Passing false here means the last session ID is written on every store.
    ExchangeLong(bLoad, L"[LastSessionID]", m_lLastSessionID, false);
    ExchangeDateTime(bLoad, L"[LastSessionDate]", m_dtLastSessionDate);
    ExchangeDateTime(bLoad, L"[DateCreated]", m_dtDateCreated);
    ExchangeDateTime(bLoad, L"[DateModified]", m_dtDateModified);
    // Archived is an int holding 1 or 0; on store only exactly 1 is written as true.
    ExchangeBool(bLoad, L"[Archived]", m_bArchived);
    ExchangeString(bLoad, L"[ClinicID]", m_strClinicID);
    ExchangeString(bLoad, L"[ArchivePath]", m_strArchivePath);
}
