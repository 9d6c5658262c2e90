/*
 * Fills the graphical presenter slot with the GTK message box only when built with
 * TARNBY_HAVE_GTK; otherwise it does nothing.
 */
#include "platform/GraphicalPresenter.h"

#ifdef TARNBY_HAVE_GTK
#include "platform/GtkMessageBoxPresenter.h"
#include "platform/MessageBoxPresenter.h"

#include <memory>
#endif

void RegisterGraphicalPresenter()
{
#ifdef TARNBY_HAVE_GTK
    RegisterMessageBoxPresenter(PresenterSlot::Graphical, std::make_unique<CGtkMessageBoxPresenter>());
#endif
}
