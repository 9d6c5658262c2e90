// The client import pass: every client of the package's working copy is
// merged into the application database with its folder and sessions.
#include "ado/ADOException.h"
#include "app/ImportProgress.h"
#include "app/RunLog.h"
#include "app/TarnbyDlg.h"
#include "import/ClientImport.h"
#include "import/ImportBatch.h"
#include "import/DuplicateIdPrompt.h"
#include "import/ImportRecovery.h"
#include "platform/MessageBox.h"
#include "records/RecClients.h"
#include "records/RecSessions.h"

#include <set>

namespace {

CString IdText(long id)
{
    return CString::Formatted(L"%d", static_cast<int>(id));
}

CString SessionQuery(const CString& idText)
{
    // The sessions come in SessionID order, so CopySessionRows receives them in the order they
    // were numbered in the package. The ID text goes straight into the SQL; its only caller passes
    // IdText output.
    return L"SELECT * FROM Sessions WHERE ClientID = " + idText + L" ORDER BY SessionID ASC";
}

void LogStoppedAt(const CString& idText, const CString& reason)
{
    WriteLog(L"Import stopped at client %s: %s\n", idText.GetString(), reason.GetString());
}

// A client is known by its ID alone: its folder, its sessions and its row
// are all found by it. A client without one, or one whose ID another client
// of the package has too, cannot be told apart and is not imported.
bool HasOwnId(CRecClients& packageClients, std::set<long>& seenIds, const CString& idText)
{
    CString storedId;
    // The ID is read as text with an empty default, so a client whose ClientID holds no value
    // shows up as an empty string.
    packageClients.GetFieldValue(CString(L"ClientID"), storedId, CString());
    if (storedId.IsEmpty()) {
        WriteLog(L"A client of Clients.imp has no ClientID\n");
        return false;
    }
    // The set's insert reports false in .second when the ID is already there. For package IDs 5,
    // 7, 5 the first two are merged and the third stops the pass with this log line; the clients
    // merged before it are still committed by MergeClientPackage.
    if (!seenIds.insert(packageClients.m_lClientID).second) {
        WriteLog(L"Client ID %s appears more than once in Clients.imp\n", idText.GetString());
        return false;
    }
    return true;
}

long CountPackageClients(CRecClients& packageClients)
{
    // A count of zero or less is taken as an empty package, and the cursor is left where it is.
    if (packageClients.GetRecordCount() <= 0)
        return 0;
    packageClients.MoveLast();
    // The count is read again once MoveLast has reached the end; MoveFirst then returns the cursor
    // to the first client, where the loop in MergeEveryClient starts.
    const long count = packageClients.GetRecordCount();
    packageClients.MoveFirst();
    return count;
}

bool AddBlankClient(CRecClients& appClients)
{
    // A new row that is not saved must not let the client be written into
    // whatever row is current instead.
    if (!appClients.AddNew() || !appClients.Update()) {
        WriteLog(L"Cannot add a client to the application database.\n");
        return false;
    }
    // After the blank row is saved, MoveLast makes the last row current. MergeClient takes that
    // row's m_lClientID as the new client's ID, and CopyClientRecord fills that row.
    appClients.MoveLast();
    return true;
}

bool CopyClientSessions(CTarnbyDlg& dlg, CRecSessions& appSessions, CRecSessions& packageSessions,
                        const CString& packageIdText, long lTargetID, long& lSessionsCopied)
{
    CString failure;
    // After ClearClientData the sessions recordset is closed, because DeleteSessionRows closes it;
    // OpenRecordTable opens it on its default source, or accepts it as it is if it is already
    // open.
    if (!dlg.OpenRecordTable(appSessions, &failure)) {
        WriteLog(L"Cannot open Session recordset: %s\n", failure.GetString());
        return false;
    }
    try {
        packageSessions.Open(SessionQuery(packageIdText), 0, false);
    } catch (CADOException* e) {
        WriteLog(L"Cannot read the sessions of client %s in Clients.imp: %s\n", packageIdText.GetString(),
                 e->GetDescription().GetString());
        e->Delete();
        return false;
    }
    // Zero or less means there is nothing to copy, and the client still succeeds with no sessions.
    lSessionsCopied = packageSessions.GetRecordCount();
    const bool copied = lSessionsCopied <= 0 || dlg.CopySessionRows(appSessions, packageSessions, lTargetID);
    // Both recordsets are closed whether or not the copy succeeded, so the next client opens them
    // fresh.
    packageSessions.Close();
    appSessions.Close();
    return copied;
}

bool MergeClient(CTarnbyDlg& dlg, CImportBatch& batch, CRecClients& appClients, CRecSessions& appSessions,
                 CRecClients& packageClients, CRecSessions& packageSessions, CImportProgress& progress)
{
    const long packageId = packageClients.m_lClientID;
    const CString packageIdText = IdText(packageId);
    const CString criteria = L"ClientID = " + packageIdText;
    // A clash means the package ID already names a client in the application database. On the
    // overwrite path no row is added, so CopyClientRecord writes into whatever row appClients is
    // on after this call.
    const bool clash = appClients.LocateRecord(criteria);
    if (clash) {
        // The database is not held while a person thinks.
        if (MessageBoxWaitsForUser() && !batch.Commit())
            return false;
        progress.Hide();
    }
    // The client is overwritten only on a clash that the person agrees to. A refused clash falls
    // through to the new-client path, so the package client is still imported, under a new ID.
    const bool overwrite = clash && AskToOverwriteClient(dlg, packageIdText);
    // The client to overwrite may be one of the batch, whose folder must be
    // in place before it is set aside.
    if (overwrite && !batch.Commit())
        return false;

    // From here on, the client's changes sit in a savepoint. Every early return below destroys
    // client without Complete, and its destructor undoes the rows and the pending folder.
    CClientImport client(batch, packageIdText);
    if (overwrite) {
        // On overwrite, the incoming folder is made and the old folder is set aside.
        // ClearClientData then clears whatever remains under that ID, including its session rows,
        // while the Clients row stays in place for CopyClientRecord.
        if (!client.SetAsideFolder(packageIdText)
            || !dlg.ClearClientData(batch.ClientsFolder(), packageIdText, appSessions))
            return false;
    } else if (!AddBlankClient(appClients)) {
        return false;
    }
    // Package client 12 overwriting client 12 keeps the ID 12; imported as new, it takes the blank
    // row's ID, say 40, and its sessions are written under 40.
    const long targetId = overwrite ? packageId : appClients.m_lClientID;
    if (!overwrite)
        client.NoteNewClient(IdText(targetId));
    // Files are read from the package folder named by the package ID but written into FilesFolder,
    // which is either the pending folder or the folder of the target ID.
    if (!dlg.CopyClientFolder(dlg.m_strSourceFolder + L"/" + packageIdText, client.FilesFolder()))
        return false;
    // The package row is found again by its ID before its fields are copied; a client that cannot
    // be found stops the pass.
    if (!packageClients.LocateRecord(criteria)) {
        WriteLog(L"Cannot find client %s in Clients.imp\n", packageIdText.GetString());
        return false;
    }
    if (!dlg.CopyClientRecord(appClients, packageClients)) {
        WriteLog(L"Cannot save client %s\n", packageIdText.GetString());
        return false;
    }
    long sessionsCopied = 0;
    if (!CopyClientSessions(dlg, appSessions, packageSessions, packageIdText, targetId, sessionsCopied))
        return false;
    // Complete releases the savepoint and hands the client to the batch; only then does progress
    // advance by the client's session count.
    client.Complete();
    progress.ClientDone(sessionsCopied);
    return true;
}

// Every client of the package in turn, until one fails. What fails is logged.
bool MergeEveryClient(CTarnbyDlg& dlg, CImportBatch& batch, CRecClients& appClients, CRecSessions& appSessions,
                      CRecClients& packageClients, CRecSessions& packageSessions)
{
    // idText lives outside the try so that a handler can name the client that raised the
    // exception. Before the first client it is empty.
    CString idText;
    try {
        const long count = CountPackageClients(packageClients);
        CImportProgress progress;
        progress.Start(count);
        std::set<long> seenIds;
        for (long i = 0; i < count; ++i) {
            idText = IdText(packageClients.m_lClientID);
            if (!HasOwnId(packageClients, seenIds, idText)
                || !MergeClient(dlg, batch, appClients, appSessions, packageClients, packageSessions, progress))
                return false;
            // A full batch is committed between clients, so a long package is kept in several
            // commits rather than one.
            if (batch.IsFull() && !batch.Commit())
                return false;
            packageClients.MoveNext();
        }
    } catch (CADOException* e) {
        LogStoppedAt(idText, e->GetDescription());
        e->Delete();
        return false;
    } catch (const CComError& error) {
        LogStoppedAt(idText, error.Explanation());
        return false;
    }
    return true;
}

}

bool CTarnbyDlg::OpenRecordTable(CADORecordset& record, CString* pFailure)
{
    // An open recordset is accepted as it is, and its cursor is not moved.
    if (record.IsOpen())
        return true;
    try {
        record.Open(record.GetDefaultSource(), 0, false);
        if (record.GetRecordCount() > 0)
            record.MoveFirst();
        return true;
    } catch (CADOException* e) {
        // The description is copied before Delete frees the exception.
        if (pFailure)
            *pFailure = e->GetDescription();
        e->Delete();
    } catch (const CComError& error) {
        if (pFailure)
            *pFailure = error.Explanation();
    }
    return false;
}

bool CTarnbyDlg::CopyClientRecord(CRecClients& target, CRecClients& source)
{
    // Every copied field comes from the package row, but ClientID is not copied. The target keeps
    // its own ID: the package's when overwriting, the blank row's otherwise. Update's result is
    // the outcome.
    target.m_strFirstName = source.m_strFirstName;
    target.m_strLastName = source.m_strLastName;
    target.m_dtBirthDate = source.m_dtBirthDate;
    target.m_strSex = source.m_strSex;
    target.m_strAddress = source.m_strAddress;
    target.m_strCity = source.m_strCity;
    target.m_strState = source.m_strState;
    target.m_strPostalCode = source.m_strPostalCode;
    target.m_strCountry = source.m_strCountry;
    target.m_strHomePhone = source.m_strHomePhone;
    target.m_strWorkPhone = source.m_strWorkPhone;
    target.m_strSSN = source.m_strSSN;
    target.m_strDiagnosis = source.m_strDiagnosis;
    target.m_strReferredBy = source.m_strReferredBy;
    target.m_strInsuranceType = source.m_strInsuranceType;
    target.m_strInsuranceCompany = source.m_strInsuranceCompany;
    target.m_strInsuranceAddress = source.m_strInsuranceAddress;
    target.m_strInsuranceCity = source.m_strInsuranceCity;
    target.m_strInsuranceState = source.m_strInsuranceState;
    target.m_strInsuranceZIP = source.m_strInsuranceZIP;
    target.m_strInsuranceCountry = source.m_strInsuranceCountry;
    target.m_strInsurancePhone = source.m_strInsurancePhone;
    target.m_strInsuranceContact = source.m_strInsuranceContact;
    target.m_strInsuranceGroupClaimNum = source.m_strInsuranceGroupClaimNum;
    target.m_strInsuredSSN = source.m_strInsuredSSN;
    target.m_strMedicalHistory = source.m_strMedicalHistory;
    target.m_strSurgicalHistory = source.m_strSurgicalHistory;
    target.m_strMedications = source.m_strMedications;
    target.m_strAllergies = source.m_strAllergies;
    target.m_dtDateofOnset = source.m_dtDateofOnset;
    target.m_strCourseSinceOnset = source.m_strCourseSinceOnset;
    target.m_strNotes = source.m_strNotes;
    target.m_lLastSessionID = source.m_lLastSessionID;
    target.m_dtLastSessionDate = source.m_dtLastSessionDate;
    target.m_dtDateCreated = source.m_dtDateCreated;
    target.m_dtDateModified = source.m_dtDateModified;
    target.m_bArchived = source.m_bArchived;
    target.m_strClinicID = source.m_strClinicID;
    target.m_strArchivePath = source.m_strArchivePath;
    return target.Update();
}

bool CTarnbyDlg::MergeClientPackage()
{
    CRecClients appClients(&m_db, true);
    CRecSessions appSessions(&m_db);
    if (!OpenRecordTable(appClients)) {
        WriteLog(L"Cannot open Client recordset.\n");
        return false;
    }
    // An import left unfinished is settled against the data folder's Clients folder before any
    // package is read.
    if (!RecoverInterruptedImport(m_db, m_strDataFolder + L"/Clients"))
        return false;
    CADODatabase package;
    if (!OpenDatabase(package, m_strDataFolder + L"/Clients.imp")) {
        WriteLog(L"Cannot open file Clients.imp\n");
        return false;
    }
    CRecClients packageClients(&package, true);
    CRecSessions packageSessions(&package);
    CString failure;
    if (!OpenRecordTable(packageClients, &failure)) {
        WriteLog(L"Cannot open the Clients table of Clients.imp: %s\n", failure.GetString());
        return false;
    }

    // The package is only read: one transaction for the pass spares every
    // statement taking and dropping the file's lock.
    try {
        package.BeginTrans();
    } catch (CADOException* e) {
        WriteLog(L"Cannot read Clients.imp: %s\n", e->GetDescription().GetString());
        e->Delete();
        return false;
    }
    CImportBatch batch(m_db, m_strDataFolder + L"/Clients");
    const bool merged = MergeEveryClient(*this, batch, appClients, appSessions, packageClients, packageSessions);
    // The clients complete before a failure are kept.
    const bool kept = batch.Commit();
    appClients.Close();
    packageClients.Close();
    package.Close();
    // The pass succeeds only when every client merged and the final commit held. A failed final
    // commit after a complete merge still returns false.
    return merged && kept;
}

