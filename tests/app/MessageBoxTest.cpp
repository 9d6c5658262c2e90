/*
 * Tests how message boxes are answered without a window. ButtonForReply turns one input line, or
 * the end of input, into a button for the given flags. AskOnTextStreams prints the caption, the
 * text and a choice hint, then reads one line per prompt. MessageBox asks the registered
 * presenters, where Graphical is asked before Stream. It falls back to the default button when
 * none is available. The registry is global, so PresenterOrder puts the text presenters back after
 * each test.
 */
#include "platform/MessageBox.h"
#include "platform/MessageBoxPresenter.h"
#include "platform/TextPrompt.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// Yes and No with No as the default button, which the cases expect for an empty line or the end of
// input.
constexpr UINT kDuplicatePrompt = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;

struct ReplyCase {
    std::optional<std::string> reply;
    UINT flags;
    int expected;
};

void PrintTo(const ReplyCase& c, std::ostream* os)
{
    if (!c.reply) {
        *os << "end of input, flags " << c.flags;
        return;
    }
    *os << "line \"";
    for (char ch : *c.reply)
        *os << (ch == '\n' ? "\\n" : ch == '\r' ? "\\r" : std::string(1, ch));
    *os << "\", flags " << c.flags;
}

class ReplyButton : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyButton, MapsTheLineToAButton)
{
    EXPECT_EQ(ButtonForReply(GetParam().reply, GetParam().flags), GetParam().expected);
}

// Replies are trimmed of blanks and line ends and compared without case, so "  YeS \r\n" counts as
// yes while "yess" does not. An empty line or end of input picks the default: No with
// MB_DEFBUTTON2, Yes with plain MB_YESNO. An OK box answers OK whatever is typed.
INSTANTIATE_TEST_SUITE_P(Replies, ReplyButton, ::testing::Values(
    ReplyCase{"y\n", kDuplicatePrompt, IDYES},
    ReplyCase{"  YeS \r\n", kDuplicatePrompt, IDYES},
    ReplyCase{"n\n", kDuplicatePrompt, IDNO},
    ReplyCase{"\n", kDuplicatePrompt, IDNO},
    ReplyCase{"yess\n", kDuplicatePrompt, IDNO},
    ReplyCase{std::nullopt, kDuplicatePrompt, IDNO},
    ReplyCase{"\n", MB_YESNO, IDYES},
    ReplyCase{"no", MB_YESNO, IDNO},
    ReplyCase{std::nullopt, MB_OK | MB_ICONERROR, IDOK},
    ReplyCase{"y\n", MB_OK, IDOK}));

// Lets unique_ptr close its FILE with fclose.
struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Answers prompts from a fixed input and keeps what they wrote.
class TextStreams {
public:
    // fmemopen reads from m_input's own buffer, and m_input is declared first, so it outlives
    // m_in. open_memstream updates m_buffer and m_size on each flush or close.
    explicit TextStreams(std::string input)
        : m_input(std::move(input)),
          m_in(fmemopen(m_input.data(), m_input.size(), "r")),
          m_out(open_memstream(&m_buffer, &m_size))
    {
    }
    ~TextStreams()
    {
        // Closing the memory stream first makes its buffer final. Without the reset, m_out would
        // be closed after its buffer had been freed.
        m_out.reset();
        std::free(m_buffer);
    }

    int Ask(const wchar_t* text, const wchar_t* caption, UINT flags)
    {
        return AskOnTextStreams(text, caption, flags, m_in.get(), m_out.get());
    }
    std::string Written()
    {
        // fflush brings m_buffer and m_size up to date with all output so far.
        std::fflush(m_out.get());
        return std::string(m_buffer, m_size);
    }

private:
    std::string m_input;
    std::unique_ptr<std::FILE, FileClose> m_in;
    char* m_buffer = nullptr;
    size_t m_size = 0;
    std::unique_ptr<std::FILE, FileClose> m_out;
};

TEST(TextPrompt, AnswersOneLinePerPromptAndTheDefaultAtTheEndOfInput)
{
    TextStreams streams("y\nnein\n");

    EXPECT_EQ(streams.Ask(L"Overwrite 5?", L"Import Client(s)", kDuplicatePrompt), IDYES);
    EXPECT_EQ(streams.Ask(L"Overwrite 6?", L"Import Client(s)", kDuplicatePrompt), IDNO);
    // The input is used up after two lines, so the third prompt meets the end of input and takes
    // the default, Yes for plain MB_YESNO. "nein" is not a yes.
    EXPECT_EQ(streams.Ask(L"Overwrite 7?", L"Import Client(s)", MB_YESNO), IDYES);

    // The hint shows the default in capitals: [y/N] when No is the default, [Y/n] otherwise.
    EXPECT_EQ(streams.Written(),
              "Import Client(s)\nOverwrite 5?\n[y/N] \n"
              "Import Client(s)\nOverwrite 6?\n[y/N] \n"
              "Import Client(s)\nOverwrite 7?\n[Y/n] \n");
}

TEST(TextPrompt, ErrorBoxIsAcknowledgedWithOk)
{
    TextStreams streams("");

    EXPECT_EQ(streams.Ask(L"Ungültige Abfrage", L"tarnby", MB_OK | MB_ICONERROR), IDOK);
    // Wide text is written as UTF-8, so ü becomes the two bytes C3 BC.
    EXPECT_EQ(streams.Written(), "tarnby\nUng\xC3\xBCltige Abfrage\n[OK] \n");
}

class FixedPresenter : public CMessageBoxPresenter {
public:
    FixedPresenter(bool bAvailable, int answer) : m_bAvailable(bAvailable), m_answer(answer) {}
    bool IsAvailable() const override { return m_bAvailable; }
    int Present(const CString&, const CString&, UINT) override { return m_answer; }

private:
    bool m_bAvailable;
    int m_answer;
};

// The registry is the program's: the text presenters are put back after.
class PresenterOrder : public ::testing::Test {
protected:
    // Sets every slot, emptying Graphical, so later tests find the Terminal and Stream text
    // presenters again and no graphical one.
    void TearDown() override
    {
        RegisterMessageBoxPresenter(PresenterSlot::Terminal, std::make_unique<CTerminalPresenter>());
        RegisterMessageBoxPresenter(PresenterSlot::Graphical, nullptr);
        RegisterMessageBoxPresenter(PresenterSlot::Stream, std::make_unique<CStreamPresenter>());
    }
};

TEST_F(PresenterOrder, TheFirstAvailablePresenterAnswers)
{
    RegisterMessageBoxPresenter(PresenterSlot::Terminal, std::make_unique<FixedPresenter>(false, IDYES));
    RegisterMessageBoxPresenter(PresenterSlot::Graphical, std::make_unique<FixedPresenter>(true, IDNO));
    RegisterMessageBoxPresenter(PresenterSlot::Stream, std::make_unique<FixedPresenter>(true, IDYES));

    // Terminal is unavailable, so Graphical answers No before Stream, which would answer Yes, is
    // asked.
    EXPECT_EQ(MessageBox(L"text", L"caption", kDuplicatePrompt), IDNO);
}

TEST_F(PresenterOrder, NoPresenterGivesTheDefaultButton)
{
    // Terminal is removed and Stream is unavailable, so MessageBox falls back to the default
    // button: No for kDuplicatePrompt, OK for MB_OK.
    RegisterMessageBoxPresenter(PresenterSlot::Terminal, nullptr);
    RegisterMessageBoxPresenter(PresenterSlot::Stream, std::make_unique<FixedPresenter>(false, IDYES));

    EXPECT_EQ(MessageBox(L"text", L"caption", kDuplicatePrompt), IDNO);
    EXPECT_EQ(MessageBox(L"text", L"caption", MB_OK), IDOK);
}

TEST_F(PresenterOrder, OnlyATerminalOrADisplayWaitsForAPerson)
{
    struct Case {
        bool terminal, graphical, stream, waits;
    };
    // Only an available Terminal or Graphical presenter makes MessageBoxWaitsForUser true; an
    // available Stream presenter alone does not.
    for (const Case c : {Case{true, true, true, true}, Case{false, true, true, true}, Case{false, false, true, false},
                         Case{false, false, false, false}}) {
        RegisterMessageBoxPresenter(PresenterSlot::Terminal, std::make_unique<FixedPresenter>(c.terminal, IDNO));
        RegisterMessageBoxPresenter(PresenterSlot::Graphical, std::make_unique<FixedPresenter>(c.graphical, IDNO));
        RegisterMessageBoxPresenter(PresenterSlot::Stream, std::make_unique<FixedPresenter>(c.stream, IDNO));
        EXPECT_EQ(MessageBoxWaitsForUser(), c.waits) << c.terminal << c.graphical << c.stream;
    }
}

}
