// kwdata: prints what the game's own readers read from the older game's files.
// One function per subcommand group; each returns the process exit status
// (0 done, 1 failed, 2 wrong usage).
#pragma once

#include <string>
#include <vector>

namespace KwData
{
    using Args = std::vector<std::string>;

    // An engine root without a window, for readers that go through resource groups.
    // Critical log lines are echoed to standard error.
    void startEngine();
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
    int runAvi(const Args& args);
}
