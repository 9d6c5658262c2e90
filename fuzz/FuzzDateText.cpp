// Text that a package holds where a date belongs, read under each of a few
// common locales that the machine has: DateFromText keeps its promises (known
// results, value untouched on failure, a valid date that reads back the same
// from its storage text) and VariantChangeType to VT_DATE agrees with it.
#include "FuzzCheck.h"

#include "platform/DateParsing.h"
#include "platform/OleCalendar.h"
#include "platform/OleDateTime.h"
#include "platform/TextConversion.h"

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <locale.h>
#include <string_view>
#include <vector>

namespace {

constexpr DATE kUntouched = 12345.678;

// The locales of the list that the machine has, loaded once and freed at exit.
class LocaleSet {
public:
    LocaleSet()
    {
        for (const char* name : {"C", "C.UTF-8", "en_US.UTF-8", "en_GB.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
            if (locale_t locale = newlocale(LC_ALL_MASK, name, nullptr))
                m_locales.push_back(locale);
        }
    }
    ~LocaleSet()
    {
        for (locale_t locale : m_locales)
            freelocale(locale);
    }
    LocaleSet(const LocaleSet&) = delete;
    LocaleSet& operator=(const LocaleSet&) = delete;

    const std::vector<locale_t>& All() const { return m_locales; }

private:
    std::vector<locale_t> m_locales;
};

void CheckDateFromText(std::wstring_view text)
{
    DATE value = kUntouched;
    const HRESULT hr = DateFromText(text, value);
    FUZZ_REQUIRE(hr == S_OK || hr == DISP_E_TYPEMISMATCH || hr == DISP_E_OVERFLOW);

    VARIANT variant = VARIANT::FromText(CString(text));
    FUZZ_REQUIRE(VariantChangeType(variant, VT_DATE) == hr);
    if (FAILED(hr)) {
        FUZZ_REQUIRE(value == kUntouched);
        FUZZ_REQUIRE(variant.vt == VT_BSTR && variant.bstrVal == CString(text));
        return;
    }
    FUZZ_REQUIRE(variant.vt == VT_DATE && variant.date == value);

    OleDateFields fields;
    FUZZ_REQUIRE(BreakOleDate(value, fields));
    const std::string storage = DateToStorageText(value);
    FUZZ_REQUIRE(!storage.empty());
    DATE stored = kUntouched;
    FUZZ_REQUIRE(DateFromStorageText(storage, stored) && stored == value);
    DATE again = kUntouched;
    FUZZ_REQUIRE(DateFromText(CString::FromUtf8(storage).Str(), again) == S_OK && again == value);
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CString text = CString::FromUtf8({reinterpret_cast<const char*>(data), size});
    static const LocaleSet locales;
    for (locale_t locale : locales.All()) {
        uselocale(locale);
        CheckDateFromText(text.Str());
    }
    uselocale(LC_GLOBAL_LOCALE);
    return 0;
}
