/*
 * Loads strings either from the program's own table or from a language library's exported
 * LoadLangString, chosen by comparing the module handle with the program's handle. The program's
 * handle is the address of a private static byte, and the current resource module starts as that
 * handle until AfxSetResourceHandle replaces it. Each call given a usable buffer leaves it
 * terminated, empty when it returns 0.
 */
#include "platform/ResourceStrings.h"

#include "platform/Library.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace {

using LoadLangStringFunction = int (*)(unsigned int, wchar_t*, int);

// The program's own handle only has to differ from every loaded library's.
char s_programModule;

HINSTANCE& CurrentResourceHandle()
{
    static HINSTANCE s_current = &s_programModule;
    return s_current;
}

std::map<UINT, CString>& ProgramStrings()
{
    static std::map<UINT, CString> s_strings;
    return s_strings;
}

int CopyCut(const CString& text, wchar_t* buffer, int cchBufferMax)
{
    // A 10-character string in a 6-slot buffer copies 5 characters plus the terminator and returns
    // 5.
    const int length = std::min(text.GetLength(), cchBufferMax - 1);
    std::wmemcpy(buffer, text.GetString(), static_cast<size_t>(length));
    buffer[length] = L'\0';
    return length;
}

int LoadProgramString(UINT id, wchar_t* buffer, int cchBufferMax)
{
    const auto found = ProgramStrings().find(id);
    return found == ProgramStrings().end() ? 0 : CopyCut(found->second, buffer, cchBufferMax);
}

int LoadLibraryString(HINSTANCE module, UINT id, wchar_t* buffer, int cchBufferMax)
{
    const auto load = reinterpret_cast<LoadLangStringFunction>(GetProcAddress(module, "LoadLangString"));
    if (load == nullptr)
        return 0;
    const int length = load(id, buffer, cchBufferMax);
    // A reported length that leaves no room for the terminator counts as no string, so the buffer
    // is emptied rather than cut.
    if (length <= 0 || length >= cchBufferMax) {
        buffer[0] = L'\0';
        return 0;
    }
    // Terminates the text even when the library did not.
    buffer[length] = L'\0';
    return length;
}

}

HINSTANCE AfxGetInstanceHandle()
{
    return &s_programModule;
}

HINSTANCE AfxGetResourceHandle()
{
    return CurrentResourceHandle();
}

void AfxSetResourceHandle(HINSTANCE module)
{
    CurrentResourceHandle() = module;
}

void SetProgramStrings(std::map<UINT, CString> strings)
{
    ProgramStrings() = std::move(strings);
}

int LoadString(HINSTANCE module, UINT id, wchar_t* buffer, int cchBufferMax)
{
    if (buffer == nullptr || cchBufferMax <= 0)
        return 0;
    // Emptied first so that every return of 0 leaves empty text.
    buffer[0] = L'\0';
    if (module == AfxGetInstanceHandle())
        return LoadProgramString(id, buffer, cchBufferMax);
    return LoadLibraryString(module, id, buffer, cchBufferMax);
}

CString LoadResourceString(UINT id)
{
    // Program strings longer than 4095 characters come back cut; a library string that long comes
    // back empty.
    std::vector<wchar_t> buffer(4096);
    const int length = LoadString(AfxGetResourceHandle(), id, buffer.data(), static_cast<int>(buffer.size()));
    return CString(buffer.data(), static_cast<size_t>(length));
}
