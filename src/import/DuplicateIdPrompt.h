#pragma once
#include "platform/CString.h"

class CTarnbyDlg;

// Asks whether the client of the package that has the same ID as a client of
// the application database overwrites it. True only for Yes; No is the
// default, so an unanswered prompt never overwrites.
bool AskToOverwriteClient(CTarnbyDlg& dlg, const CString& idText);
