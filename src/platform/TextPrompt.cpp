/*
 * Presents message boxes as text prompts: the prompt goes to an output stream and one line read
 * from input picks the button. Replies are trimmed and lower-cased before matching, and only
 * Yes/No boxes look at the reply; OK boxes and end of input give the default button. The terminal
 * presenter writes to /dev/tty when it can open it and to standard error otherwise.
 */
#include "platform/TextPrompt.h"

#include "platform/MessageBox.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {

struct CFileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct CMemoryFree {
    void operator()(char* memory) const { std::free(memory); }
};

const wchar_t* ChoicesOf(UINT flags)
{
    if ((flags & MB_TYPEMASK) != MB_YESNO)
        return L"[OK] ";
    // The capital letter marks the default, so MB_YESNO | MB_DEFBUTTON2 shows "[y/N] ".
    return DefaultButton(flags) == IDNO ? L"[y/N] " : L"[Y/n] ";
}

std::string Normalised(const std::string& reply)
{
    const auto isBlank = [](unsigned char ch) { return std::isspace(ch) != 0; };
    const auto first = std::find_if_not(reply.begin(), reply.end(), isBlank);
    // base() of the reverse iterator points just past the last non-blank character.
    const auto last = std::find_if_not(reply.rbegin(), reply.rend(), isBlank).base();
    // For an all-blank reply last lies before first, so the word is empty and matches nothing.
    std::string word(first, first < last ? last : first);
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return word;
}

std::optional<std::string> ReadLine(std::FILE* input)
{
    char* raw = nullptr;
    size_t capacity = 0;
    // getline may allocate raw even when it fails, so the buffer is owned before the length is
    // checked.
    const ssize_t length = getline(&raw, &capacity, input);
    const std::unique_ptr<char, CMemoryFree> line(raw);
    if (length < 0)
        return std::nullopt;
    return std::string(line.get(), static_cast<size_t>(length));
}

}

CString PromptText(const CString& text, const CString& caption, UINT flags)
{
    return caption + L"\n" + text + L"\n" + ChoicesOf(flags);
}

int ButtonForReply(const std::optional<std::string>& reply, UINT flags)
{
    // An OK box still has its line read by the caller but returns IDOK without looking at it.
    if (!reply || (flags & MB_TYPEMASK) != MB_YESNO)
        return DefaultButton(flags);
    const std::string word = Normalised(*reply);
    if (word == "y" || word == "yes")
        return IDYES;
    if (word == "n" || word == "no")
        return IDNO;
    return DefaultButton(flags);
}

int AskOnTextStreams(const CString& text, const CString& caption, UINT flags, std::FILE* input,
                     std::FILE* output)
{
    std::fputs(PromptText(text, caption, flags).ToUtf8().c_str(), output);
    // Flushed so that the prompt appears before the read blocks.
    std::fflush(output);
    const int button = ButtonForReply(ReadLine(input), flags);
    // A terminal echoes the answer with its line end; elsewhere the next
    // output would run on after the choices.
    if (isatty(fileno(input)) != 1) {
        std::fputc('\n', output);
        std::fflush(output);
    }
    return button;
}

bool CTerminalPresenter::IsAvailable() const
{
    return isatty(STDIN_FILENO) == 1;
}

int CTerminalPresenter::Present(const CString& text, const CString& caption, UINT flags)
{
    // The prompt reaches the terminal even when standard error is redirected; if /dev/tty cannot
    // be opened, standard error is used.
    const std::unique_ptr<std::FILE, CFileClose> terminal(std::fopen("/dev/tty", "w"));
    return AskOnTextStreams(text, caption, flags, stdin, terminal ? terminal.get() : stderr);
}

int CStreamPresenter::Present(const CString& text, const CString& caption, UINT flags)
{
    return AskOnTextStreams(text, caption, flags, stdin, stderr);
}
