#pragma once
#include "support/Process.h"

#include <chrono>
#include <string>
#include <vector>

// Works the windows of one display as a person would, through xdotool.
class XdoTool {
public:
    explicit XdoTool(std::string display);

    // The first visible window with exactly this title to show up within
    // `limit`, other than `besides`; empty when none did.
    std::string WaitForWindow(const std::string& title, std::chrono::milliseconds limit,
                              const std::string& besides = "") const;
    // Whether the window is gone within `limit`.
    bool WaitUntilClosed(const std::string& window, std::chrono::milliseconds limit) const;

    // Clicks the window at a point given as a share of its width and a
    // distance in pixels from its bottom edge.
    void ClickNearBottom(const std::string& window, double shareOfWidth, int fromBottom) const;
    // Gives the window the keyboard focus and types the key (xdotool's names:
    // "Return", "Escape").
    void PressKey(const std::string& window, const std::string& key) const;

private:
    ProcessResult Run(const std::vector<std::string>& args) const;

    std::string m_display;
    std::string m_program;
};
