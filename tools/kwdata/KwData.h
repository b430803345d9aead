// kwdata: prints what the game's own readers read from the older game's files.
// One function per subcommand group; each returns the process exit status
// (0 done, 1 failed, 2 wrong usage).
#pragma once

#include <string>
#include <vector>

class GameState;

namespace KwData
{
    using Args = std::vector<std::string>;

    // An engine root without a window, for readers that go through resource groups.
    // Critical log lines are echoed to standard error.
    void startEngine();
    // Starts the engine and reads the older game's data of dataDir into state as
    // the game does at start-up; false (said on standard error) when it has none.
    bool openData(const std::string& dataDir, GameState& state);
    int usage(const std::string& message);

    int runPf(const Args& args);
    int runStr(const Args& args);
    int runPlayer(const Args& args);
    int runHiscores(const Args& args);
    int runState(const Args& args);
    int runDe2(const Args& args);
    int runTex(const Args& args);
    int runTrack(const Args& args);
    int runGhosts(const Args& args);
    int runCollide(const Args& args);
    int runCar(const Args& args);
    int runAvi(const Args& args);
}
