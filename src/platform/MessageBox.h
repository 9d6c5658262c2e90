#pragma once
#include "platform/CString.h"
#include "platform/WinDef.h"

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_TYPEMASK = 0xF;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_DEFBUTTON2 = 0x100;

constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The standard modal message box: shows the text under the caption with the
// buttons of `flags` (MB_OK or MB_YESNO, MB_DEFBUTTON2 making the second the
// default) and returns the button chosen, the default when the user cannot
// be asked. The first available presenter (MessageBoxPresenter.h) shows it.
int MessageBox(const CString& text, const CString& caption, UINT flags);

// Whether a message box shown now would wait for a person (on a terminal or
// a display), rather than be answered from the standard streams or not at all.
bool MessageBoxWaitsForUser();

// The message box of the application, captioned with its name.
int AfxMessageBox(const CString& text, UINT flags);

// The button that an unanswered box gives.
int DefaultButton(UINT flags);
