#include "platform/GtkMessageBoxPresenter.h"

#include "platform/MessageBox.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <memory>

namespace {

struct CWidgetDestroy {
    void operator()(GtkWidget* widget) const { gtk_widget_destroy(widget); }
};

using WidgetPtr = std::unique_ptr<GtkWidget, CWidgetDestroy>;

bool DisplayIsNamed()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

bool InitialiseGtk()
{
    // The program has set its locale already; GTK keeps it.
    gtk_disable_setlocale();
    return gtk_init_check(nullptr, nullptr) == TRUE;
}

bool GtkIsReady()
{
    static const bool s_ready = InitialiseGtk();
    return s_ready;
}

bool IsYesNo(UINT flags)
{
    return (flags & MB_TYPEMASK) == MB_YESNO;
}

GtkMessageType MessageTypeOf(UINT flags)
{
    if (flags & MB_ICONERROR)
        return GTK_MESSAGE_ERROR;
    if (flags & MB_ICONQUESTION)
        return GTK_MESSAGE_QUESTION;
    return GTK_MESSAGE_OTHER;
}

const char* IconNameOf(GtkMessageType type)
{
    switch (type) {
    case GTK_MESSAGE_ERROR:
        return "dialog-error";
    case GTK_MESSAGE_QUESTION:
        return "dialog-question";
    default:
        return nullptr;
    }
}

GtkResponseType ResponseOf(int button)
{
    switch (button) {
    case IDYES:
        return GTK_RESPONSE_YES;
    case IDNO:
        return GTK_RESPONSE_NO;
    default:
        return GTK_RESPONSE_OK;
    }
}

// Only a press of Yes is Yes: a closed box must never overwrite anything.
int ButtonOf(gint response, UINT flags)
{
    if (!IsYesNo(flags))
        return IDOK;
    return response == GTK_RESPONSE_YES ? IDYES : IDNO;
}

// GTK 3 no longer draws the icon of a message type by itself; the box keeps
// the question mark or the error sign that tells what kind of box it is.
// Setting an image clears the type, which screen readers announce, so the
// type is set again after it.
void ShowIcon(GtkMessageDialog* dialog, GtkMessageType type)
{
    const char* iconName = IconNameOf(type);
    if (!iconName)
        return;
    GtkWidget* image = gtk_image_new_from_icon_name(iconName, GTK_ICON_SIZE_DIALOG);
    gtk_widget_show(image);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_message_dialog_set_image(dialog, image);
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_object_set(dialog, "message-type", type, nullptr);
}

// Enter presses the focused button, so the default button takes the focus.
void FocusDefaultButton(GtkDialog* dialog, UINT flags)
{
    const GtkResponseType response = ResponseOf(DefaultButton(flags));
    gtk_dialog_set_default_response(dialog, response);
    if (GtkWidget* button = gtk_dialog_get_widget_for_response(dialog, response))
        gtk_widget_grab_focus(button);
}

WidgetPtr CreateDialog(const CString& text, const CString& caption, UINT flags)
{
    const GtkMessageType type = MessageTypeOf(flags);
    WidgetPtr dialog(gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type,
                                            IsYesNo(flags) ? GTK_BUTTONS_YES_NO : GTK_BUTTONS_OK, "%s",
                                            text.ToUtf8().c_str()));
    GtkWindow* window = GTK_WINDOW(dialog.get());
    gtk_window_set_title(window, caption.ToUtf8().c_str());
    // Nothing of the program is on screen to lead the eye to the box.
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    gtk_window_set_keep_above(window, TRUE);
    ShowIcon(GTK_MESSAGE_DIALOG(dialog.get()), type);
    FocusDefaultButton(GTK_DIALOG(dialog.get()), flags);
    return dialog;
}

// The program has no main loop of its own: the closed box would stay on
// screen until the next one ran.
void HandlePendingEvents()
{
    while (gtk_events_pending())
        gtk_main_iteration();
}

}

bool CGtkMessageBoxPresenter::IsAvailable() const
{
    return DisplayIsNamed() && GtkIsReady();
}

int CGtkMessageBoxPresenter::Present(const CString& text, const CString& caption, UINT flags)
{
    WidgetPtr dialog = CreateDialog(text, caption, flags);
    const gint response = gtk_dialog_run(GTK_DIALOG(dialog.get()));
    dialog.reset();
    HandlePendingEvents();
    return ButtonOf(response, flags);
}
