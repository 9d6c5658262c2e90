#pragma once
#include "platform/Dialog.h"

// The hidden import dialog's template.
const CDialogTemplate& TarnbyDialogTemplate();

// Makes the program's own string table available to string loads.
void RegisterProgramStrings();
