/*
 * Parses ISO-8601 date and time text into OleDateFields with IsoReader, a cursor over the text.
 * Skip, SkipOneOf and Number consume an expected character or a bounded run of digits, and leave
 * the position unmoved when they fail. ReadIsoDateTime reads the date, then hands any time to
 * ReadTime; both demand that the whole text be used. The caller's fields change only when
 * everything parses.
 */
#include "platform/IsoDateText.h"

namespace {

// Up to nine digits fit an int.
constexpr size_t kMaxYearDigits = 9;

class IsoReader {
public:
    explicit IsoReader(std::string_view text) : m_text(text) {}

    bool AtEnd() const { return m_pos == m_text.size(); }

    bool Skip(char expected)
    {
        if (AtEnd() || m_text[m_pos] != expected)
            return false;
        ++m_pos;
        return true;
    }

    bool SkipOneOf(std::string_view choices)
    {
        if (AtEnd() || choices.find(m_text[m_pos]) == std::string_view::npos)
            return false;
        ++m_pos;
        return true;
    }

    bool Number(size_t minDigits, size_t maxDigits, int& value)
    {
        size_t count = 0;
        int result = 0;
        // Reads greedily up to maxDigits; for a month (2, 2) the text "1-" has one digit, so it
        // fails and the position stays put.
        while (count < maxDigits && IsDigitAt(m_pos + count))
            result = result * 10 + (m_text[m_pos + count++] - '0');
        if (count < minDigits)
            return false;
        m_pos += count;
        value = result;
        return true;
    }

    // Milliseconds of a fraction of a second, the digits after the third
    // dropped; at least one digit.
    bool Fraction(int& milliseconds)
    {
        if (!IsDigitAt(m_pos))
            return false;
        int result = 0;
        // Short fractions are padded with zeros: ".5" gives 500 and ".25" gives 250, while ".1239"
        // gives 123 and the loop below skips the 9.
        for (int place = 0; place < 3; ++place)
            result = result * 10 + (IsDigitAt(m_pos) ? m_text[m_pos++] - '0' : 0);
        while (IsDigitAt(m_pos))
            ++m_pos;
        milliseconds = result;
        return true;
    }

private:
    bool IsDigitAt(size_t pos) const { return pos < m_text.size() && m_text[pos] >= '0' && m_text[pos] <= '9'; }

    std::string_view m_text;
    size_t m_pos = 0;
};

bool ReadTime(IsoReader& reader, OleDateFields& fields)
{
    if (!reader.Number(2, 2, fields.hour) || !reader.Skip(':') || !reader.Number(2, 2, fields.minute))
        return false;
    // Seconds are optional, so "10:30" ends here with second left as the fresh OleDateFields had
    // it.
    if (reader.AtEnd())
        return true;
    if (!reader.Skip(':') || !reader.Number(2, 2, fields.second))
        return false;
    if (reader.AtEnd())
        return true;
    return reader.Skip('.') && reader.Fraction(fields.millisecond) && reader.AtEnd();
}

}

bool ReadIsoDateTime(std::string_view text, OleDateFields& fields)
{
    IsoReader reader(text);
    // The date is parsed into a local copy, so a failure part way through leaves the caller's
    // fields unchanged.
    OleDateFields read;
    if (!reader.Number(4, kMaxYearDigits, read.year) || !reader.Skip('-') || !reader.Number(2, 2, read.month)
        || !reader.Skip('-') || !reader.Number(2, 2, read.day))
        return false;
    if (!reader.AtEnd() && !(reader.SkipOneOf(" T") && ReadTime(reader, read)))
        return false;
    fields = read;
    return true;
}
