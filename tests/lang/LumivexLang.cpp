// A language library for the tests: the prompt's caption and text in German.
#include <cwchar>

namespace {

// Only ids 584 (caption) and 594 (prompt, with %s for the ID) have text. Any other id gives
// nullptr, and LoadLangString then returns 0.
const wchar_t* FindString(unsigned int id)
{
    switch (id) {
    case 584: return L"Klient(en) importieren";
    case 594: return L"Ein Klient mit der ID %s ist schon vorhanden. Überschreiben?";
    default: return nullptr;
    }
}

}

// Copies at most cchBufferMax - 1 characters, always terminates, and returns the count copied. For
// example, a 10-character buffer gets 9 of the caption's 22 characters. A null buffer or
// non-positive size returns 0.
extern "C" int LoadLangString(unsigned int id, wchar_t* buffer, int cchBufferMax)
{
    const wchar_t* text = FindString(id);
    if (!text || !buffer || cchBufferMax <= 0)
        return 0;
    const int length = static_cast<int>(std::wcslen(text));
    const int copied = length < cchBufferMax ? length : cchBufferMax - 1;
    std::wmemcpy(buffer, text, static_cast<size_t>(copied));
    buffer[copied] = L'\0';
    return copied;
}
