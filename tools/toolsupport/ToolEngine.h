// What the command-line tools (kwdata, kw-sim) share to reach the older game's
// data: an engine root without a window or plug-ins, whose critical log lines are
// echoed to standard error, and the data folder opened as the game opens it.
#pragma once

#include <string>

class GameState;

namespace ToolEngine
{
    // Once per process; later calls do nothing. The log goes to no file.
    void start(const std::string& logName);
    // Starts the engine and reads the data of dataDir into state as the game does
    // at start-up; false (said on standard error, after the tool's name) when it
    // has none.
    bool openData(const std::string& tool, const std::string& dataDir, GameState& state);
}
