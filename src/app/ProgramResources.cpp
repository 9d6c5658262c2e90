/*
 * Holds the program's resources in code: the dialog template, built once on first use and shared,
 * and the string table registered for later string loads.
 */
#include "app/ProgramResources.h"

#include "app/Resource.h"
#include "platform/ResourceStrings.h"
#include "platform/WindowMessages.h"

const CDialogTemplate& TarnbyDialogTemplate()
{
    static const CDialogTemplate s_template{
        IDD_TARNBY_DIALOG, L"Tarnby",
        WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
        {0, 0, 320, 200}};
    return s_template;
}

void RegisterProgramStrings()
{
    SetProgramStrings({{IDS_ABOUTBOX, L"&About Tarnby..."}});
}
