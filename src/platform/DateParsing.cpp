#include "platform/DateParsing.h"

#include "platform/IsoDateText.h"
#include "platform/OleCalendar.h"

#include <array>
#include <climits>
#include <ctime>
#include <cwchar>
#include <cwctype>
#include <langinfo.h>
#include <string>
#include <vector>

namespace {

// Longer text is no date; the limit bounds the work of the format attempts.
constexpr size_t kMaxDateTextLength = 256;

std::wstring_view TrimBlanks(std::wstring_view text)
{
    auto isBlank = [](wchar_t ch) { return std::iswspace(static_cast<wint_t>(ch)) != 0; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The text in the locale's multibyte character set, as strptime reads it;
// false for a character the locale cannot encode or an embedded NUL, which
// would end the text early.
bool ToLocaleText(std::wstring_view text, std::string& narrow)
{
    std::mbstate_t state{};
    std::array<char, MB_LEN_MAX> bytes{};
    narrow.clear();
    for (wchar_t ch : text) {
        if (ch == L'\0')
            return false;
        const size_t count = std::wcrtomb(bytes.data(), ch, &state);
        if (count == static_cast<size_t>(-1))
            return false;
        narrow.append(bytes.data(), count);
    }
    return true;
}

// Keeps the best outcome of the attempts: a valid date ends the search; a
// well-formed date outside the valid years is reported as an overflow when
// nothing else matches.
class DateOutcome {
public:
    bool Found() const { return m_found; }

    void Consider(const OleDateFields& fields)
    {
        DATE candidate = 0.0;
        switch (MakeOleDate(fields, candidate)) {
        case OleFieldsCheck::valid:
            m_value = candidate;
            m_found = true;
            break;
        case OleFieldsCheck::outOfRange:
            m_overflow = true;
            break;
        case OleFieldsCheck::badField:
            break;
        }
    }

    HRESULT Result(DATE& value) const
    {
        if (m_found) {
            value = m_value;
            return S_OK;
        }
        return m_overflow ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH;
    }

private:
    DATE m_value = 0.0;
    bool m_found = false;
    bool m_overflow = false;
};

// Reads the whole text with one strptime format. Fields the format lacks keep
// the defaults of a time without a date: 30 December 1899, midnight.
bool ReadWithFormat(const std::string& text, const std::string& format, OleDateFields& fields)
{
    std::tm parsed{};
    parsed.tm_year = 1899 - 1900;
    parsed.tm_mon = 11;
    parsed.tm_mday = 30;
    const char* end = strptime(text.c_str(), format.c_str(), &parsed);
    if (end == nullptr || *end != '\0')
        return false;
    fields.year = parsed.tm_year + 1900;
    fields.month = parsed.tm_mon + 1;
    fields.day = parsed.tm_mday;
    fields.hour = parsed.tm_hour;
    fields.minute = parsed.tm_min;
    fields.second = parsed.tm_sec;
    fields.millisecond = 0;
    return true;
}

void AddIfSet(std::vector<std::string>& formats, const char* format)
{
    if (format != nullptr && *format != '\0')
        formats.emplace_back(format);
}

// The same format with two-digit and four-digit years swapped, so that the
// locale's order of day and month also reads the other year width.
std::string WithOtherYearWidth(std::string format)
{
    for (size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        char& conversion = format[++i];
        if (conversion == 'y')
            conversion = 'Y';
        else if (conversion == 'Y')
            conversion = 'y';
    }
    return format;
}

void AddLocaleDateFormats(std::vector<std::string>& formats)
{
    const char* format = nl_langinfo(D_FMT);
    if (format == nullptr || *format == '\0')
        return;
    formats.emplace_back(format);
    std::string otherWidth = WithOtherYearWidth(format);
    if (otherWidth != formats.back())
        formats.push_back(std::move(otherWidth));
}

// The formats tried, in order: the locale's own before the common English
// ones, so that the locale decides between day and month first.
std::vector<std::string> CandidateFormats()
{
    std::vector<std::string> dates;
    AddLocaleDateFormats(dates);
    dates.emplace_back("%m/%d/%Y");
    dates.emplace_back("%d %B %Y");

    std::vector<std::string> times;
    AddIfSet(times, nl_langinfo(T_FMT));
    times.emplace_back("%H:%M:%S");
    times.emplace_back("%H:%M");
    AddIfSet(times, nl_langinfo(T_FMT_AMPM));
    times.emplace_back("%I:%M %p");

    std::vector<std::string> formats;
    AddIfSet(formats, nl_langinfo(D_T_FMT));
    for (const std::string& date : dates) {
        formats.push_back(date);
        for (const std::string& time : times)
            formats.push_back(date + ' ' + time);
    }
    formats.insert(formats.end(), times.begin(), times.end());
    return formats;
}

}

HRESULT DateFromText(std::wstring_view text, DATE& value)
{
    text = TrimBlanks(text);
    std::string narrow;
    if (text.empty() || text.size() > kMaxDateTextLength || !ToLocaleText(text, narrow))
        return DISP_E_TYPEMISMATCH;

    DateOutcome outcome;
    OleDateFields fields;
    if (ReadIsoDateTime(narrow, fields))
        outcome.Consider(fields);
    if (!outcome.Found()) {
        for (const std::string& format : CandidateFormats()) {
            if (ReadWithFormat(narrow, format, fields))
                outcome.Consider(fields);
            if (outcome.Found())
                break;
        }
    }
    return outcome.Result(value);
}
