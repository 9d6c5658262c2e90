#include "gui/ChildProcess.h"
#include "gui/XdoTool.h"
#include "gui/XvfbServer.h"
#include "import/ImportScenario.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;

constexpr const char* kPromptTitle = "Import Client(s)";
// The message box lays its buttons side by side along its bottom edge,
// No on the left half and Yes on the right.
constexpr double kNoButton = 0.25;
constexpr double kYesButton = 0.75;
constexpr int kButtonRow = 15;

// Two clients of the package whose IDs the application database has already.
class GraphicalPromptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* program : {"Xvfb", "xdotool"}) {
            if (FindProgram(program).empty())
                GTEST_SKIP() << program << " is not installed (Debian packages xvfb and xdotool)";
        }
        ASSERT_FALSE(Display().empty()) << "Xvfb did not start";
        m_scenario.AddAppClient(1, "Ann");
        m_scenario.AddAppClient(2, "Bob");
        m_scenario.AddPackageClient(1, "Cat");
        m_scenario.AddPackageClient(2, "Dan");
    }

    static const std::string& Display() { return SharedXServer().Display(); }

    // The program as the main application starts it from a desktop: standard
    // input is no terminal and a display is there.
    void StartImport()
    {
        m_output = (m_scenario.Root() / "tarnby.out").string();
        m_program = std::make_unique<ChildProcess>(ChildProcess::Options{
            {"env", "-u", "WAYLAND_DISPLAY", "-C", m_scenario.Root().string(), "DISPLAY=" + Display(),
             "GDK_BACKEND=x11", "GTK_THEME=Adwaita", "NO_AT_BRIDGE=1",
             "TARNBY_COMMON_APPDATA=" + (m_scenario.Root() / "appdata").string(), TARNBY_EXE,
             m_scenario.PackageFolder().string() + "*" + m_scenario.AppFolder().string()},
            m_output});
        ASSERT_TRUE(m_program->Started());
    }

    // Waits for the next prompt (not the one answered before), answers it
    // with `answer` and waits for it to close.
    template <typename Answer>
    void AnswerNextPrompt(Answer answer)
    {
        const std::string window = m_xdo.WaitForWindow(kPromptTitle, 30s, m_lastPrompt);
        ASSERT_FALSE(window.empty()) << "no prompt came up; the program wrote: " << ReadFile(m_output);
        answer(window);
        ASSERT_TRUE(m_xdo.WaitUntilClosed(window, 10s)) << "the prompt did not close";
        m_lastPrompt = window;
    }

    void ClickButton(const std::string& window, double button) { m_xdo.ClickNearBottom(window, button, kButtonRow); }

    void ExpectCleanEnd()
    {
        EXPECT_EQ(m_program->WaitForExit(30s), 0) << ReadFile(m_output);
        EXPECT_EQ(m_scenario.Log(), "");
    }

    std::string Clients() const
    {
        return m_scenario.AppQuery("SELECT group_concat(ClientID || ':' || FirstName, ',') FROM Clients");
    }

    ImportScenario m_scenario;
    XdoTool m_xdo{Display()};
    std::unique_ptr<ChildProcess> m_program;
    std::string m_output;
    std::string m_lastPrompt;
};

TEST_F(GraphicalPromptTest, YesOverwritesTheFirstClientAndNoGivesTheSecondANewId)
{
    ASSERT_NO_FATAL_FAILURE(StartImport());
    ASSERT_NO_FATAL_FAILURE(AnswerNextPrompt([this](const std::string& window) { ClickButton(window, kYesButton); }));
    ASSERT_NO_FATAL_FAILURE(AnswerNextPrompt([this](const std::string& window) { ClickButton(window, kNoButton); }));
    ExpectCleanEnd();
    EXPECT_EQ(Clients(), "1:Cat,2:Bob,3:Dan");
}

TEST_F(GraphicalPromptTest, EnterAloneAndEscapeAnswerNo)
{
    ASSERT_NO_FATAL_FAILURE(StartImport());
    ASSERT_NO_FATAL_FAILURE(AnswerNextPrompt([this](const std::string& window) { m_xdo.PressKey(window, "Return"); }));
    ASSERT_NO_FATAL_FAILURE(AnswerNextPrompt([this](const std::string& window) { m_xdo.PressKey(window, "Escape"); }));
    ExpectCleanEnd();
    EXPECT_EQ(Clients(), "1:Ann,2:Bob,3:Cat,4:Dan");
}

// A display that is named but cannot be opened leaves the prompt on the
// standard streams, where the answer is read from standard input.
TEST(UnreachableDisplay, PromptsFallBackToStandardInput)
{
    ImportScenario scenario;
    scenario.AddAppClient(1, "Ann");
    scenario.AddPackageClient(1, "Cat");
    ProcessOptions options;
    options.args = {TARNBY_EXE, scenario.PackageFolder().string() + "*" + scenario.AppFolder().string()};
    options.env = {{"TARNBY_COMMON_APPDATA", (scenario.Root() / "appdata").string()},
                   {"DISPLAY", ":65000"}, {"WAYLAND_DISPLAY", ""}, {"GDK_BACKEND", "x11"}};
    options.input = "y\n";
    options.workingFolder = scenario.Root().string();
    const ProcessResult run = RunProcess(options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find(kPromptTitle), std::string::npos) << run.err;
    EXPECT_EQ(scenario.AppQuery("SELECT group_concat(ClientID || ':' || FirstName, ',') FROM Clients"), "1:Cat");
}

}
