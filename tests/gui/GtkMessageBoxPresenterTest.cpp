/*
 * Tests CGtkMessageBoxPresenter with a real GTK message dialog on the shared Xvfb display. Before
 * Present enters its modal loop, ShowAndAnswer queues an idle callback. VisitOpenBox then finds
 * the visible message dialog among the toplevels, records its title, text, type, icon, buttons,
 * default and focus in a SeenBox, and answers it by clicking a button or closing the window. Each
 * test checks the returned button ID against what was seen.
 */
#include "gui/ChildProcess.h"
#include "gui/XvfbServer.h"
#include "platform/GtkMessageBoxPresenter.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>

namespace {

// The duplicate-ID question offers Yes and No, with the second button, No, as its default.
constexpr UINT kDuplicatePrompt = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
constexpr UINT kErrorBox = MB_OK | MB_ICONERROR;

enum class Answer { Yes, No, Ok, Close };

// What the box showed while it was open.
struct SeenBox {
    std::string title;
    std::string text;
    std::string iconName;
    GtkMessageType type = GTK_MESSAGE_OTHER;
    std::set<int> responses;
    int defaultResponse = GTK_RESPONSE_NONE;
    int focusedResponse = GTK_RESPONSE_NONE;
};

// A visit to the open box: look at it, then answer it.
struct BoxVisit {
    Answer answer;
    std::optional<SeenBox> seen;
};

struct GListFree {
    void operator()(GList* list) const { g_list_free(list); }
};

struct GFree {
    void operator()(gchar* text) const { g_free(text); }
};

GtkMessageDialog* OpenBox()
{
    // Only the list returned by gtk_window_list_toplevels is freed, not the windows in it.
    const std::unique_ptr<GList, GListFree> toplevels(gtk_window_list_toplevels());
    for (GList* item = toplevels.get(); item; item = item->next) {
        // Only a visible dialog counts, so a dialog not yet shown is left for a later idle call.
        if (GTK_IS_MESSAGE_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)))
            return GTK_MESSAGE_DIALOG(item->data);
    }
    return nullptr;
}

int ResponseOfWidget(GtkDialog* dialog, GtkWidget* widget)
{
    // A missing widget, such as no default or no focus, maps to GTK_RESPONSE_NONE.
    return widget ? gtk_dialog_get_response_for_widget(dialog, widget) : GTK_RESPONSE_NONE;
}

std::string IconNameOf(GtkMessageDialog* dialog)
{
    GtkWidget* image = nullptr;
    // g_object_get hands out a reference to the image, which is released only after its icon name
    // has been copied into a string.
    g_object_get(dialog, "image", &image, nullptr);
    if (!image)
        return "";
    const gchar* name = nullptr;
    if (GTK_IS_IMAGE(image))
        gtk_image_get_icon_name(GTK_IMAGE(image), &name, nullptr);
    std::string iconName = name ? name : "";
    g_object_unref(image);
    return iconName;
}

SeenBox Look(GtkMessageDialog* box)
{
    GtkDialog* dialog = GTK_DIALOG(box);
    GtkWindow* window = GTK_WINDOW(box);
    SeenBox seen;
    gchar* text = nullptr;
    g_object_get(box, "text", &text, "message-type", &seen.type, nullptr);
    // The temporary unique_ptr frees the text at the end of this statement, after seen.text has
    // copied it.
    seen.text = std::unique_ptr<gchar, GFree>(text).get();
    seen.title = gtk_window_get_title(window);
    seen.iconName = IconNameOf(box);
    // Only these five responses are probed, so buttons with any other response do not appear in
    // responses.
    for (int response : {GTK_RESPONSE_YES, GTK_RESPONSE_NO, GTK_RESPONSE_OK, GTK_RESPONSE_CANCEL, GTK_RESPONSE_CLOSE}) {
        if (gtk_dialog_get_widget_for_response(dialog, response))
            seen.responses.insert(response);
    }
    seen.defaultResponse = ResponseOfWidget(dialog, gtk_window_get_default_widget(window));
    seen.focusedResponse = ResponseOfWidget(dialog, gtk_window_get_focus(window));
    return seen;
}

void Give(GtkMessageDialog* box, Answer answer)
{
    const auto press = [box](int response) {
        GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), response);
        // A missing button fails the test, and the lambda returns without clicking.
        ASSERT_NE(button, nullptr) << "no button for response " << response;
        gtk_button_clicked(GTK_BUTTON(button));
    };
    switch (answer) {
    case Answer::Yes:
        return press(GTK_RESPONSE_YES);
    case Answer::No:
        return press(GTK_RESPONSE_NO);
    case Answer::Ok:
        return press(GTK_RESPONSE_OK);
    case Answer::Close:
        // Close goes through gtk_window_close, as a window manager close would, rather than
        // through any button.
        return gtk_window_close(GTK_WINDOW(box));
    }
}

gboolean VisitOpenBox(gpointer data)
{
    auto* visit = static_cast<BoxVisit*>(data);
    GtkMessageDialog* box = OpenBox();
    // G_SOURCE_CONTINUE keeps the idle callback running until the box shows up, and
    // G_SOURCE_REMOVE drops it once the box is answered.
    if (!box)
        return G_SOURCE_CONTINUE;
    visit->seen = Look(box);
    Give(box, visit->answer);
    return G_SOURCE_REMOVE;
}

// Takes an environment variable away for the time of one test.
class ScopedUnsetEnv {
public:
    explicit ScopedUnsetEnv(const char* name) : m_name(name)
    {
        // The value is saved only if the variable was set, so the destructor restores it only then
        // and otherwise leaves it unset.
        if (const char* value = std::getenv(name))
            m_saved = value;
        unsetenv(name);
    }
    ~ScopedUnsetEnv()
    {
        if (m_saved)
            setenv(m_name, m_saved->c_str(), 1);
    }
    ScopedUnsetEnv(const ScopedUnsetEnv&) = delete;
    ScopedUnsetEnv& operator=(const ScopedUnsetEnv&) = delete;

private:
    // The name is kept as a pointer, so the string must outlive the object; the tests pass
    // literals.
    const char* m_name;
    std::optional<std::string> m_saved;
};

class GtkPresenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (FindProgram("Xvfb").empty())
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
        const std::string& display = SharedXServer().Display();
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
        // These are set in this process so that GTK opens the Xvfb display through its X11
        // backend.
        setenv("DISPLAY", display.c_str(), 1);
        setenv("GDK_BACKEND", "x11", 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        ASSERT_TRUE(m_presenter.IsAvailable());
    }

    // Shows the box and answers it from inside its own modal loop.
    int ShowAndAnswer(const CString& text, const CString& caption, UINT flags, Answer answer)
    {
        m_visit = BoxVisit{answer, std::nullopt};
        // The callback runs inside Present's modal loop, because Present does not return until the
        // box is answered.
        const guint source = g_idle_add(VisitOpenBox, &m_visit);
        const int button = m_presenter.Present(text, caption, flags);
        // If no box was seen, the idle source is still queued and is removed, so it cannot answer
        // a box in a later test.
        if (!m_visit.seen)
            g_source_remove(source);
        return button;
    }

    const std::optional<SeenBox>& Seen() const { return m_visit.seen; }

private:
    CGtkMessageBoxPresenter m_presenter;
    // Each ShowAndAnswer replaces this value.
    BoxVisit m_visit{Answer::Close, std::nullopt};
};

TEST_F(GtkPresenterTest, DuplicateIdPromptAsksWithTheQuestionIconAndNoAsTheFocusedDefault)
{
    const CString text = L"A Client with the same ID 42 was found. Do you want to overwrite this client?\n"
                         L"If you choose Yes, this client with all his/her sessions will be overwritten.";
    EXPECT_EQ(ShowAndAnswer(text, L"Import Client(s)", kDuplicatePrompt, Answer::Yes), IDYES);
    ASSERT_TRUE(Seen());
    EXPECT_EQ(Seen()->title, "Import Client(s)");
    EXPECT_EQ(Seen()->text, text.ToUtf8());
    EXPECT_EQ(Seen()->type, GTK_MESSAGE_QUESTION);
    EXPECT_EQ(Seen()->iconName, "dialog-question");
    EXPECT_EQ(Seen()->responses, (std::set<int>{GTK_RESPONSE_YES, GTK_RESPONSE_NO}));
    EXPECT_EQ(Seen()->defaultResponse, GTK_RESPONSE_NO);
    EXPECT_EQ(Seen()->focusedResponse, GTK_RESPONSE_NO);
}

TEST_F(GtkPresenterTest, ErrorBoxShowsTheDescriptionAsGivenWithTheErrorIconAndOnlyOk)
{
    // The percent signs and the %s and %d must appear unchanged, not as format conversions.
    const CString description = L"Kann die Sitzungen nicht öffnen: 100%s belegt %d";
    EXPECT_EQ(ShowAndAnswer(description, L"Tarnby", kErrorBox, Answer::Ok), IDOK);
    ASSERT_TRUE(Seen());
    EXPECT_EQ(Seen()->title, "Tarnby");
    EXPECT_EQ(Seen()->text, description.ToUtf8());
    EXPECT_EQ(Seen()->type, GTK_MESSAGE_ERROR);
    EXPECT_EQ(Seen()->iconName, "dialog-error");
    EXPECT_EQ(Seen()->responses, std::set<int>{GTK_RESPONSE_OK});
    EXPECT_EQ(Seen()->defaultResponse, GTK_RESPONSE_OK);
}

struct AnswerCase {
    UINT flags;
    Answer answer;
    int expected;
};

void PrintTo(const AnswerCase& c, std::ostream* os)
{
    // The names are indexed by Answer's enumerator order, so they must follow Yes, No, Ok, Close.
    static const char* const kAnswerNames[] = {"Yes", "No", "OK", "close"};
    *os << kAnswerNames[static_cast<int>(c.answer)] << " on flags 0x" << std::hex << c.flags;
}

class GtkPresenterAnswer : public GtkPresenterTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(GtkPresenterAnswer, GivesTheButtonOfTheAnswer)
{
    EXPECT_EQ(ShowAndAnswer(L"Overwrite?", L"Import Client(s)", GetParam().flags, GetParam().answer),
              GetParam().expected);
    EXPECT_TRUE(Seen());
}

// A closed box is never Yes, whatever its default button.
INSTANTIATE_TEST_SUITE_P(Answers, GtkPresenterAnswer, ::testing::Values(
    AnswerCase{kDuplicatePrompt, Answer::No, IDNO},
    AnswerCase{kDuplicatePrompt, Answer::Close, IDNO},
    AnswerCase{MB_YESNO | MB_ICONQUESTION, Answer::Close, IDNO},
    AnswerCase{MB_YESNO | MB_ICONQUESTION, Answer::Yes, IDYES},
    AnswerCase{kErrorBox, Answer::Close, IDOK}));

TEST_F(GtkPresenterTest, IsNotAvailableWithoutADisplayName)
{
    const ScopedUnsetEnv noX("DISPLAY");
    const ScopedUnsetEnv noWayland("WAYLAND_DISPLAY");
    // With neither DISPLAY nor WAYLAND_DISPLAY set, a fresh presenter reports itself unavailable;
    // the two scopes put back whatever values existed.
    EXPECT_FALSE(CGtkMessageBoxPresenter().IsAvailable());
}

}
