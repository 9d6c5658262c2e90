#pragma once
#include "gui/ChildProcess.h"

#include <memory>
#include <string>

// A virtual X server of the test's own, on a display number that the server
// picks among the free ones; ended when the object goes out of scope.
class XvfbServer {
public:
    XvfbServer();

    // ":N", empty when the server did not start.
    const std::string& Display() const { return m_display; }

private:
    std::unique_ptr<ChildProcess> m_process;
    std::string m_display;
};

// The one server of this test program, started on first use, so that GTK in
// the test's own process keeps one display for the whole run.
const XvfbServer& SharedXServer();
