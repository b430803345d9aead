// The session start data the host sends with the room's session (members
// "humandata", "aidata" and "hostinfo"), read as a guest reads it: taken or
// refused whole; taken, every player has a name a player could type and a
// character the game knows, the computer cars fit the grid, the track is one
// the game can load and the settings are in range, and what a host would write
// of it reads back the same.
#include "FuzzTarget.h"
#include "GameMessageChecks.h"

namespace
{
    using gamefuzz::require;

    // What the guest's start information held before: the grid (which the
    // start data never touches) and an earlier race.
    MultiplayerSessionStartInfo before()
    {
        MultiplayerSessionStartInfo info;
        info.humanNames = {"hugo", "anna"};
        info.localGridIndex = 1;
        info.isHost = false;
        info.aiCharacters = {"cyber"};
        info.playerCharacters = {{"hugo", "zig"}};
        info.trackName = "desert track";
        info.aiStrength = 2;
        info.lapsCount = 5;
        return info;
    }

    std::string written(const std::map<std::string, std::string>& players, const std::vector<std::string>& ai,
                        const std::string& track, unsigned strength, unsigned laps)
    {
        return MultiplayerController::fillSessionStartData(players, ai, track, strength, laps);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const MultiplayerSessionStartInfo original = before();
    MultiplayerSessionStartInfo read = original;
    if(!MultiplayerController::parseSessionStartData(text, gamefuzz::catalogue(), read))
    {
        require(gamefuzz::sameStartInfo(read, original));
        return 0;
    }
    gamefuzz::checkStartData(read);
    require(read.humanNames == original.humanNames && read.localGridIndex == original.localGridIndex &&
            read.isHost == original.isHost);
    MultiplayerSessionStartInfo again = original;
    require(MultiplayerController::parseSessionStartData(
        written(read.playerCharacters, read.aiCharacters, read.trackName, read.aiStrength, read.lapsCount),
        gamefuzz::catalogue(), again));
    require(gamefuzz::sameStartInfo(again, read));
    return 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    std::map<std::string, std::string> twelve;
    for(int i = 0; i < 13; ++i)
        twelve["player" + std::to_string(i)] = i % 2 ? "zig" : "cyber";
    return {
        written({{"anna", "zig"}, {"hugo", "frantic"}}, {"cyber", "zig"}, "desert track", 1, 3),
        written({{"anna", "zig"}}, {}, "speedway track", 3, 10),
        written(twelve, std::vector<std::string>(14, "zig"), "dam", 0, 1),
        // Names that lose characters, characters and tracks the game lacks, numbers out of range.
        written({{" a,n[n]a ", "nobody"}, {"[]", "zig"}, {"bob\n", "cyber"}}, {"ghost", ""}, "moon", 99, 0),
        R"({"humandata":[{"name":"anna","cartype":"zig"},{"name":5,"cartype":"zig"},7,[]],)"
        R"("aidata":[{"cartype":"zig"},{"cartype":null},"cyber"],"hostinfo":{"trackName":"dam","aiStrength":-1,"lapsCount":1e30}})",
        R"({"humandata":[],"aidata":[],"hostinfo":{}})",
        R"({"humandata":{},"aidata":[],"hostinfo":{}})",
        R"({"humandata":[],"aidata":[],"hostinfo":[]})",
    };
}
