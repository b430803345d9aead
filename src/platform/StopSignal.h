// A polite stop from outside the window: SIGTERM or SIGINT (a desktop session
// ending, Ctrl+C in a terminal, the test harness) asks the frame loop to end
// as if the window had been closed. Install once at start; poll once a frame.
#pragma once

namespace platform
{
    void installStopSignalHandlers();
    bool isStopRequested();
}
