/*
 * Drives the xdotool program against one X display; each call starts a new process with DISPLAY
 * set to the display given at construction. The waiting calls use PollUntil, which retries every
 * 50 ms until a step succeeds or the time limit passes. Window IDs pass between calls as the
 * strings that xdotool prints.
 */
#include "gui/XdoTool.h"

#include "gui/ChildProcess.h"

#include <map>
#include <sstream>
#include <string_view>
#include <thread>

namespace {

constexpr std::chrono::milliseconds kPollInterval(50);

std::string ExactTitlePattern(const std::string& title)
{
    std::string pattern = "^";
    for (char ch : title) {
        // Regular expression metacharacters are escaped and the pattern is anchored, so the search
        // matches the whole title exactly; for example, "Import Client(s)" becomes "^Import
        // Client\(s\)$".
        if (std::string_view("\\^$.|?*+()[]{}").find(ch) != std::string_view::npos)
            pattern += '\\';
        pattern += ch;
    }
    return pattern + "$";
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The KEY=value lines of xdotool's --shell output.
std::map<std::string, std::string> ShellValues(const std::string& text)
{
    std::map<std::string, std::string> values;
    for (const std::string& line : Lines(text)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

// Runs `step` until it says it is done or the time is up.
template <typename Step>
bool PollUntil(std::chrono::milliseconds limit, Step step)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The step runs before the deadline is checked, so even a zero limit tries once.
    while (!step()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

}

// m_program is empty when xdotool is not on PATH.
XdoTool::XdoTool(std::string display) : m_display(std::move(display)), m_program(FindProgram("xdotool")) {}

ProcessResult XdoTool::Run(const std::vector<std::string>& args) const
{
    ProcessOptions options;
    options.args = {m_program};
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.env = {{"DISPLAY", m_display}};
    return RunProcess(options);
}

std::string XdoTool::WaitForWindow(const std::string& title, std::chrono::milliseconds limit,
                                   const std::string& besides) const
{
    std::string found;
    PollUntil(limit, [&] {
        for (const std::string& window : Lines(Run({"search", "--onlyvisible", "--name", ExactTitlePattern(title)}).out)) {
            // Of the matching visible windows, the last one that differs from `besides` is kept,
            // so a prompt that was already answered but is still listed gets skipped.
            if (window != besides)
                found = window;
        }
        return !found.empty();
    });
    return found;
}

bool XdoTool::WaitUntilClosed(const std::string& window, std::chrono::milliseconds limit) const
{
    // getwindowname fails once the window is gone, and that failure is taken to mean the window
    // has closed.
    return PollUntil(limit, [&] { return Run({"getwindowname", window}).exitCode != 0; });
}

void XdoTool::ClickNearBottom(const std::string& window, double shareOfWidth, int fromBottom) const
{
    const auto geometry = ShellValues(Run({"getwindowgeometry", "--shell", window}).out);
    // The point is relative to the window; for example, width 400 with share 0.75 gives x = 300,
    // and height 120 with fromBottom 15 gives y = 105.
    const int x = static_cast<int>(std::stoi(geometry.at("WIDTH")) * shareOfWidth);
    const int y = std::stoi(geometry.at("HEIGHT")) - fromBottom;
    // A button under a pointer that never entered it takes no click: the
    // pointer comes in from the corner of the screen, as a hand would.
    Run({"mousemove", "0", "0", "mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"});
}

void XdoTool::PressKey(const std::string& window, const std::string& key) const
{
    // --sync waits until the window has focus before the key is sent, and --clearmodifiers
    // releases any held modifiers so the key arrives alone.
    Run({"windowfocus", "--sync", window, "key", "--clearmodifiers", key});
}
