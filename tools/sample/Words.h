/*
 * Supplies fixed lists of sample values and two builders of random text. Callers pick list entries
 * with Random::Pick. Digits makes strings of random digits for phone numbers and codes, and Notes
 * joins sentences from kSentences into a text of at least a requested length.
 */
#pragma once
#include "Random.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

// The values a clinic's records hold: names from several languages with
// accents and apostrophes, addresses, clinical phrases, Windows line ends in
// the notes (the databases come from Windows machines).
namespace sample::words {

// Each array's stated size must equal the length of its list: a longer list does not compile, and
// a shorter one leaves empty views at the end that Pick could return.
inline constexpr std::array<std::string_view, 36> kFirstNames = {
    "Zoë", "José", "Élodie", "Søren", "Aoife", "Siobhán", "François", "Björn", "Chloé", "Ana-María",
    "Łukasz", "Mårten", "Noémie", "Jürgen", "Renée", "Dónal", "Inès", "Maëlle", "Kateřina", "Mehmet",
    "Ngozi", "Hana", "Tomás", "Anaïs", "Oskar", "Greta", "Liam", "Emma", "Olivia", "Noah",
    "Sophia", "Lucas", "Mia", "D'Arcy", "Jean-Baptiste", "Øystein"};

inline constexpr std::array<std::string_view, 30> kLastNames = {
    "O'Brien", "D'Angelo", "Müller", "Nguyễn", "García Márquez", "Ó Súilleabháin", "Dubois", "Kowalczyk",
    "Þórsdóttir", "Smith", "Johansson", "MacDonald", "N'Diaye", "Dell'Acqua", "Øvergård", "Lefèvre",
    "Schäfer", "Petrović", "Yılmaz", "Brontë", "Fitzgerald", "O'Neill", "van der Berg", "Santos",
    "Kim", "Novák", "Åkesson", "Çelik", "St. John", "Ruíz-Ibáñez"};

inline constexpr std::array<std::string_view, 10> kStreets = {
    "Rue de l'Église", "Hauptstraße", "O'Connell Street", "Calle Mayor", "Kungsgatan", "Main Street",
    "Via dell'Orso", "Chemin des Écoliers", "Ulica Floriańska", "Rua Augusta"};

// A city together with its own state, postal code, country and phone prefix, so the address
// columns of one client agree.
struct Place {
    // Digits are appended directly after phonePrefix, so any separator must already be part of the
    // prefix.
    std::string_view city, state, postalCode, country, phonePrefix;
};

inline constexpr std::array<Place, 10> kPlaces = {{
    {"Montréal", "QC", "H2X 1Y4", "Canada", "+1 514 555-"},
    {"Zürich", "ZH", "8001", "Switzerland", "+41 44 555 "},
    {"Dún Laoghaire", "Co. Dublin", "A96 K2Y7", "Ireland", "+353 1 555 "},
    {"São Paulo", "SP", "01310-100", "Brazil", "+55 11 5555-"},
    {"Köln", "Nordrhein-Westfalen", "50667", "Germany", "+49 221 555"},
    {"Springfield", "IL", "62701", "USA", "(217) 555-"},
    {"Kraków", "Małopolskie", "30-001", "Poland", "+48 12 555 "},
    {"Malmö", "Skåne", "211 22", "Sweden", "+46 40 555 "},
    {"Coeur d'Alene", "ID", "83814", "USA", "(208) 555-"},
    {"L'Aquila", "AQ", "67100", "Italy", "+39 0862 555"},
}};

inline constexpr std::array<std::string_view, 9> kDiagnoses = {
    "Tension-type headache", "Generalised anxiety disorder", "ADHD, combined presentation",
    "Chronic low back pain", "Post-concussion syndrome", "Insomnia — sleep-onset type",
    "Migraine without aura", "Fibromyalgia", "Raynaud's phenomenon"};

inline constexpr std::array<std::string_view, 6> kReferrers = {
    "Dr. Aoife O'Sullivan", "Dr. Jean-Luc Bérubé", "Self-referred", "Dr. Małgorzata Wiśniewska",
    "School counsellor", "Dr. Þór Guðmundsson"};

inline constexpr std::array<std::string_view, 5> kInsurers = {
    "Mutuelle Générale de l'Éducation", "Blue Shield of California", "Allianz Suisse", "Vhi Healthcare",
    "Techniker Krankenkasse"};

inline constexpr std::array<std::string_view, 4> kInsuranceTypes = {"Private", "Public", "Workers' comp", "Self-pay"};

inline constexpr std::array<std::string_view, 7> kMedications = {
    "Propranolol 40 mg twice daily", "Sertraline 50 mg in the morning", "None", "Ibuprofen 400 mg as needed",
    "Melatonin 3 mg at night", "Methylphenidate 18 mg (extended release)", "Amitriptyline 10 mg"};

inline constexpr std::array<std::string_view, 5> kAllergies = {
    "Penicillin", "None known", "Latex; adhesive electrodes cause redness", "Peanuts", "Sulfa drugs"};

inline constexpr std::array<std::string_view, 6> kSessionDescriptions = {
    "Baseline, eyes open / eyes closed", "Alpha-theta training", "SMR protocol C3–C4",
    "Heart rate variability, resonance breathing", "Review of home practice (patient's diary)",
    "Hand-warming, both hands"};

inline constexpr std::array<std::string_view, 4> kCptCodes = {"90901", "90875", "90876", "97750"};

// Notes are built only from these sentences, so their characters, among them quotes, accents,
// degree signs and dashes, are all that a notes column holds.
inline constexpr std::array<std::string_view, 16> kSentences = {
    "Client reports fewer headaches since the last session.",
    "Sleep improved; still wakes at 3 a.m. about twice a week.",
    "Mother says he's calmer at school — teacher's note attached.",
    "Electrode impedance was high at Cz; skin prepped again.",
    "She described the exercise as \"like learning to ride a bike\".",
    "Thresholds lowered by 10 % after the first five minutes.",
    "Discussed caffeine intake: three cups before noon.",
    "Résumé: bonne séance, le client était détendu et attentif.",
    "Patientin berichtet über weniger Schwindel; Übungen täglich gemacht.",
    "No side effects noted. Next review in four weeks.",
    "Hand temperature rose from 28.4 °C to 33.1 °C.",
    "Client's partner joined for the last ten minutes.",
    "Pain 6/10 on arrival, 3/10 on leaving.",
    "Asked to keep the diary (time, trigger, intensity, what helped).",
    "Session shortened: fire alarm at 14:40.",
    "Plan: continue SMR, add breathing at 6 breaths/min.",
};

// A count of zero gives an empty string; each character is '0' plus a draw below 10.
inline std::string Digits(Random& random, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('0' + random.Below(10));
    return text;
}

// At least one sentence and at least `length` bytes, paragraphs split by CR
// LF pairs. Never empty: the application keeps no empty text, only NULL.
inline std::string Notes(Random& random, std::size_t length)
{
    // Starting with one sentence means a length of 0 still gives one sentence.
    std::string text(random.Pick<std::string_view>(kSentences));
    // The loop stops only once the text reaches length, so it can run past it by one separator and
    // one sentence; the reserve adds 100 bytes for that overshoot.
    text.reserve(length + 100);
    while (text.size() < length) {
        // One join in five is a blank line, made of two CR LF pairs; the others are a single
        // space.
        text += random.Percent(20) ? "\r\n\r\n" : " ";
        text += random.Pick<std::string_view>(kSentences);
    }
    // For example, with length 60 and a first sentence of 50 bytes, one more separator and
    // sentence are added and the loop then ends.
    return text;
}

}
