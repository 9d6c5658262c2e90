#pragma once
#include "platform/CString.h"
#include "platform/WinDef.h"

#include <memory>

// One way of putting a message box in front of the user.
class CMessageBoxPresenter {
public:
    virtual ~CMessageBoxPresenter() = default;
    // Whether the user can be reached this way now.
    virtual bool IsAvailable() const = 0;
    // Shows the box and returns the button chosen (MessageBox.h).
    virtual int Present(const CString& text, const CString& caption, UINT flags) = 0;
};

// The presenters in the order in which they are tried. Terminal and Stream
// are there from the start; a graphical presenter is registered into its
// slot by whoever builds it in.
enum class PresenterSlot {
    Terminal = 1,   // standard input is a terminal: a prompt on the terminal
    Graphical = 2,  // a display is available: a real modal dialog
    Stream = 3,     // otherwise: prompt on standard error, answer from standard input
};

// Puts a presenter into a slot, replacing the one there.
void RegisterMessageBoxPresenter(PresenterSlot slot, std::unique_ptr<CMessageBoxPresenter> presenter);
