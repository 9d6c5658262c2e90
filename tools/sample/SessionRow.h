/*
 * Builds one [Sessions] row whose file-name columns point at the client's recordings and captures
 * from ClientFiles, chosen by the session's index. Columns are set in a fixed order, with NULL
 * where a value is empty. The older layout leaves out four of them, so all rows of one side still
 * match the statement prepared from the first row.
 */
#pragma once
#include "ClientFiles.h"
#include "Random.h"
#include "Row.h"
#include "Words.h"

#include <optional>
#include <string>

namespace sample {

// The [Sessions] row of one session. The older layout lacks the four columns
// that later versions of the application added.
inline void FillSessionRow(Row& row, Random& random, long clientId, long sessionId, DATE when, std::size_t index,
                           const ClientFiles& files, bool olderLayout)
{
    // Cycles through the names: with three recordings, session index 4 gets names[1]. An empty
    // list gives NULL.
    const auto fileOf = [&](const std::vector<std::string>& names, std::size_t k) -> std::optional<std::string_view> {
        if (names.empty())
            return std::nullopt;
        return names[k % names.size()];
    };
    const std::optional<std::string_view> none;
    const bool favourite = random.Percent(10);

    row.Clear();
    row.Integer("ClientID", clientId);
    row.Integer("SessionID", sessionId);
    row.Date("DateTime", when);
    row.Text("FileName", fileOf(files.recordings, index));
    // Draws from 40 to 240 divided by 4 give 10 to 60 in steps of 0.25; a draw of 137 gives 34.25.
    row.Real("Duration", static_cast<double>(random.Between(10 * 4, 60 * 4)) / 4);
    row.Text("CPTCode", random.Percent(80) ? std::optional(random.Pick<std::string_view>(words::kCptCodes)) : none);
    row.Integer("FullSaving", random.Percent(90) ? 1 : 0);
    row.Integer("OpenSession", random.Percent(3) ? 1 : 0);
    row.Text("Description", random.Percent(85) ? std::optional(random.Pick<std::string_view>(words::kSessionDescriptions)) : none);
    row.Text("Screen1FileName", random.Percent(60) ? fileOf(files.captures, index) : none);
    // index + 1 picks the next capture, so with two or more captures the two screens differ.
    row.Text("Screen2FileName", random.Percent(30) ? fileOf(files.captures, index + 1) : none);
    row.Null("Screen3FileName");
    row.Null("Screen4FileName");
    row.Null("Screen5FileName");
    // 30 percent of the filled notes are long, at least 800 to 3299 bytes; the rest aim below 200.
    if (random.Percent(60))
        row.Text("Notes", words::Notes(random, random.Percent(30) ? 800 + random.Below(2500) : random.Below(200)));
    else
        row.Null("Notes");
    if (!olderLayout) {
        row.Integer("FavouriteBased", favourite ? 1 : 0);
        row.Text("FavouriteFileName", favourite ? std::optional<std::string_view>("Favourites/Alpha–theta (Dr. O'Sullivan).fav") : none);
        row.Integer("PrescriptionID", random.Percent(25) ? random.Between(1000, 9999) : 0);
        row.Integer("IsReported", random.Percent(50) ? 1 : 0);
    }
    row.Integer("TemporaryMarkerVChannel", random.Between(-1, 3));
    row.Integer("TemporaryMarkerCondition", random.Between(0, 5));
}

}
