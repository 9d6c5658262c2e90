/*
 * Builds one [Clients] row of random but plausible values for a client whose creation time and
 * sessions come from a History. Every call sets the same columns in the same order, and writes
 * NULL rather than leaving a column out. TableInserter needs this, because it prepares its
 * statement from the first row and binds later rows by position. The dates follow the history, so
 * onset comes before creation and modification comes after the last activity.
 */
#pragma once
#include "History.h"
#include "Random.h"
#include "Row.h"
#include "Words.h"

#include <optional>
#include <string>

namespace sample {

namespace detail {

// Most optional columns are filled, some are NULL, as in a real clinic's records.
template<class T>
std::optional<T> Sometimes(Random& random, int percent, T value)
{
    // The value argument is already evaluated when this draw happens, so its draws are taken
    // whether or not the column ends up NULL. Percent 100 always passes and 0 never does, since
    // Below(100) lies in [0, 100).
    if (random.Percent(percent))
        return value;
    return std::nullopt;
}

inline std::string Phone(Random& random, const words::Place& place)
{
    // The place's prefix followed by four random digits, so the phone matches the client's city.
    return std::string(place.phonePrefix) + words::Digits(random, 4);
}

inline std::string Ssn(Random& random)
{
    // Three, two and four random digits joined by hyphens.
    return words::Digits(random, 3) + "-" + words::Digits(random, 2) + "-" + words::Digits(random, 4);
}

}

// The [Clients] row of one client with the given history.
inline void FillClientRow(Row& row, Random& random, long clientId, const History& history)
{
    using detail::Sometimes;
    // Home and insurer places are drawn independently, so an insurer may lie in another country
    // than its client.
    const auto& home = random.Pick<words::Place>(words::kPlaces);
    const auto& insurerPlace = random.Pick<words::Place>(words::kPlaces);
    static const DATE kOldest = CalendarDate(1935, 1, 1);
    // An offset of 0 to 80 * 365 - 1 whole days, so the birth date keeps the midnight time of the
    // oldest date.
    const DATE birth = kOldest + static_cast<double>(random.Below(80 * 365));
    const bool insured = random.Percent(70);
    std::string street = std::to_string(random.Between(1, 240));
    street += " ";
    street += random.Pick<std::string_view>(words::kStreets);

    row.Clear();
    row.Integer("ClientID", clientId);
    row.Text("FirstName", random.Pick<std::string_view>(words::kFirstNames));
    row.Text("LastName", random.Pick<std::string_view>(words::kLastNames));
    row.Date("BirthDate", random.Percent(95) ? std::optional<DATE>(birth) : std::nullopt);
    row.Text("Sex", Sometimes(random, 95, random.Percent(50) ? "F" : "M"));
    row.Text("Address", Sometimes(random, 90, street));
    row.Text("City", home.city);
    row.Text("State", Sometimes(random, 85, home.state));
    row.Text("PostalCode", home.postalCode);
    row.Text("Country", home.country);
    row.Text("HomePhone", Sometimes(random, 80, detail::Phone(random, home)));
    row.Text("WorkPhone", Sometimes(random, 35, detail::Phone(random, home)));
    row.Text("SSN", Sometimes(random, 60, detail::Ssn(random)));
    row.Text("Diagnosis", Sometimes(random, 85, random.Pick<std::string_view>(words::kDiagnoses)));
    row.Text("ReferredBy", Sometimes(random, 70, random.Pick<std::string_view>(words::kReferrers)));
    row.Text("InsuranceType", Sometimes(random, 90, random.Pick<std::string_view>(words::kInsuranceTypes)));
    // Uninsured clients get NULL in every insurance column, since percent 0 never passes; insured
    // clients always get a company.
    row.Text("InsuranceCompany", Sometimes(random, insured ? 100 : 0, random.Pick<std::string_view>(words::kInsurers)));
    row.Text("InsuranceAddress", Sometimes(random, insured ? 90 : 0, "P.O. Box " + std::to_string(random.Between(100, 9999))));
    row.Text("InsuranceCity", Sometimes(random, insured ? 90 : 0, insurerPlace.city));
    row.Text("InsuranceState", Sometimes(random, insured ? 80 : 0, insurerPlace.state));
    row.Text("InsuranceZIP", Sometimes(random, insured ? 90 : 0, insurerPlace.postalCode));
    row.Text("InsuranceCountry", Sometimes(random, insured ? 90 : 0, insurerPlace.country));
    row.Text("InsurancePhone", Sometimes(random, insured ? 80 : 0, detail::Phone(random, insurerPlace)));
    row.Text("InsuranceContact", Sometimes(random, insured ? 40 : 0, "Claims department"));
    row.Text("InsuranceGroupClaimNum", Sometimes(random, insured ? 75 : 0, "GRP-" + words::Digits(random, 6)));
    row.Text("InsuredSSN", Sometimes(random, insured ? 50 : 0, detail::Ssn(random)));
    row.Text("MedicalHistory", Sometimes(random, 70, words::Notes(random, random.Below(600))));
    row.Text("SurgicalHistory", Sometimes(random, 30, "Appendectomy (1998); knee arthroscopy — left side"));
    row.Text("Medications", Sometimes(random, 75, random.Pick<std::string_view>(words::kMedications)));
    row.Text("Allergies", Sometimes(random, 60, random.Pick<std::string_view>(words::kAllergies)));
    // Onset lies 0 to 2999 days before the client was created.
    row.Date("DateofOnset", random.Percent(60) ? std::optional<DATE>(history.created - static_cast<double>(random.Below(3000))) : std::nullopt);
    row.Text("CourseSinceOnset", Sometimes(random, 50, words::Notes(random, random.Below(300))));
    // A quarter of the filled notes are long, at least 2000 to 5999 bytes; the rest aim below 400.
    row.Text("Notes", Sometimes(random, 65, words::Notes(random, random.Percent(25) ? 2000 + random.Below(4000) : random.Below(400))));
    // 0 stands for a client without sessions, and the date below is NULL then.
    row.Integer("LastSessionID", history.sessionIds.empty() ? 0 : history.sessionIds.back());
    row.Date("LastSessionDate", history.sessionTimes.empty() ? std::nullopt : std::optional<DATE>(history.sessionTimes.back()));
    row.Date("DateCreated", history.created);
    // A quarter day after the last session, or after creation when there are no sessions.
    row.Date("DateModified", history.LastActivity() + 0.25);
    row.Integer("Archived", random.Percent(5) ? 1 : 0);
    row.Text("ClinicID", Sometimes(random, 50, random.Percent(50) ? "QM-0012" : "QM-0040"));
    row.Text("ArchivePath", Sometimes(random, 5, "D:\\Archives\\2019\\"));
}

}
