#pragma once
#include "platform/CString.h"
#include "platform/MessageBoxPresenter.h"
#include "platform/WinDef.h"

#include <cstdio>
#include <optional>
#include <string>

// The text form of a message box: the caption and the text, each on its own
// line, then the choices ("[y/N] " with No the default, "[Y/n] ", "[OK] ").
CString PromptText(const CString& text, const CString& caption, UINT flags);

// The button that one line of answer chooses: "y" or "yes" is Yes and "n" or
// "no" is No, in any case and with blanks around; anything else, and no line
// at all (end of input), is the default button.
int ButtonForReply(const std::optional<std::string>& reply, UINT flags);

// Writes the prompt to `output` and reads one line of `input` as the answer.
int AskOnTextStreams(const CString& text, const CString& caption, UINT flags, std::FILE* input,
                     std::FILE* output);

// Presenter 1: standard input is a terminal; the prompt goes to the terminal.
class CTerminalPresenter : public CMessageBoxPresenter {
public:
    bool IsAvailable() const override;
    int Present(const CString& text, const CString& caption, UINT flags) override;
};

// Presenter 3: the prompt goes to standard error and standard input answers;
// with no input left the default button is chosen.
class CStreamPresenter : public CMessageBoxPresenter {
public:
    bool IsAvailable() const override { return true; }
    int Present(const CString& text, const CString& caption, UINT flags) override;
};
