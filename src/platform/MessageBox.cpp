#include "platform/MessageBox.h"

#include "platform/MessageBoxPresenter.h"
#include "platform/TextPrompt.h"
#include "platform/WinApp.h"

#include <map>

namespace {

using PresenterRegistry = std::map<PresenterSlot, std::unique_ptr<CMessageBoxPresenter>>;

PresenterRegistry& Presenters()
{
    static PresenterRegistry s_presenters = [] {
        PresenterRegistry presenters;
        presenters[PresenterSlot::Terminal] = std::make_unique<CTerminalPresenter>();
        presenters[PresenterSlot::Stream] = std::make_unique<CStreamPresenter>();
        return presenters;
    }();
    return s_presenters;
}

}

void RegisterMessageBoxPresenter(PresenterSlot slot, std::unique_ptr<CMessageBoxPresenter> presenter)
{
    Presenters()[slot] = std::move(presenter);
}

int MessageBox(const CString& text, const CString& caption, UINT flags)
{
    for (const auto& [slot, presenter] : Presenters()) {
        if (presenter && presenter->IsAvailable())
            return presenter->Present(text, caption, flags);
    }
    return DefaultButton(flags);
}

int AfxMessageBox(const CString& text, UINT flags)
{
    return MessageBox(text, AfxGetAppName(), flags);
}

int DefaultButton(UINT flags)
{
    if ((flags & MB_TYPEMASK) != MB_YESNO)
        return IDOK;
    return (flags & MB_DEFBUTTON2) ? IDNO : IDYES;
}
