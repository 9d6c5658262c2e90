#pragma once
#include "platform/WinApp.h"

// The application object: runs the hidden import dialog once and ends.
class CTarnbyApp : public CWinApp {
public:
    CTarnbyApp();

    // Always false: the program ends after the dialog.
    bool InitInstance() override;
    bool OnCmdMsg(UINT nID) override;
};

extern CTarnbyApp theApp;
