/*
 * Routes each message box to the first available presenter in slot order, Terminal before
 * Graphical before Stream, and falls back to the default button when none is available. The
 * registry is a function-local static built on first use with Terminal and Stream; registering
 * replaces whatever a slot holds.
 */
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

PresenterRegistry::const_iterator FirstAvailablePresenter()
{
    const PresenterRegistry& presenters = Presenters();
    for (auto it = presenters.begin(); it != presenters.end(); ++it) {
        // A slot registered with a null presenter is passed over.
        if (it->second && it->second->IsAvailable())
            return it;
    }
    return presenters.end();
}

}

void RegisterMessageBoxPresenter(PresenterSlot slot, std::unique_ptr<CMessageBoxPresenter> presenter)
{
    Presenters()[slot] = std::move(presenter);
}

int MessageBox(const CString& text, const CString& caption, UINT flags)
{
    if (const auto found = FirstAvailablePresenter(); found != Presenters().end())
        return found->second->Present(text, caption, flags);
    return DefaultButton(flags);
}

bool MessageBoxWaitsForUser()
{
    const auto found = FirstAvailablePresenter();
    // The Stream presenter may be answered by no person, so only the other slots count as waiting.
    return found != Presenters().end() && found->first != PresenterSlot::Stream;
}

int AfxMessageBox(const CString& text, UINT flags)
{
    return MessageBox(text, AfxGetAppName(), flags);
}

int DefaultButton(UINT flags)
{
    if ((flags & MB_TYPEMASK) != MB_YESNO)
        return IDOK;
    // MB_YESNO | MB_DEFBUTTON2 gives IDNO, MB_YESNO alone gives IDYES, and any other box type
    // gives IDOK.
    return (flags & MB_DEFBUTTON2) ? IDNO : IDYES;
}
