#pragma once
#include "platform/MessageBoxPresenter.h"

// A message box as a modal GTK dialog of its own, with no parent window: the
// caption as its title, the icon and buttons of the flags. Closing it, or
// Escape, answers No (OK for a box that has only OK).
class CGtkMessageBoxPresenter : public CMessageBoxPresenter {
public:
    // A display is named (DISPLAY or WAYLAND_DISPLAY) and GTK can open it;
    // GTK is initialised on the first such call and only once.
    bool IsAvailable() const override;
    int Present(const CString& text, const CString& caption, UINT flags) override;
};
