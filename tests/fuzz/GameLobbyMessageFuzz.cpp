// The game's lobby message (room state and chat, a player's or a computer
// car's finish, a cheat), read as the controllers read every peer's: taken or
// refused whole; taken, it names only tracks and characters the game knows,
// keeps its counts in range and its chat one clean line, and what the game
// would write of it reads back the same.
#include "FuzzTarget.h"
#include "GameMessageChecks.h"

namespace
{
    using gamefuzz::require;

    // What the record held before the message: in range, as the game's own are.
    MultiplayerLobbyData before()
    {
        MultiplayerLobbyData d;
        d.type = MultiplayerLobbyData::RoomState;
        d.isReady = true;
        d.characterName = "zig";
        d.playerMessage = "before";
        d.trackName = "dam";
        d.aiCount = 2;
        d.aiStrength = 1;
        d.lapsCount = 3;
        d.bestTime = 1.5f;
        d.totalTime = 2.5f;
        return d;
    }

    bool sameAll(const MultiplayerLobbyData& a, const MultiplayerLobbyData& b)
    {
        return a.type == b.type && a.isReady == b.isReady && a.characterName == b.characterName &&
               a.playerMessage == b.playerMessage && a.trackName == b.trackName && a.aiCount == b.aiCount &&
               a.aiStrength == b.aiStrength && a.lapsCount == b.lapsCount && a.bestTime == b.bestTime &&
               a.totalTime == b.totalTime;
    }

    MultiplayerLobbyData roomState(bool ready, const std::string& character, const std::string& chat,
                                   const std::string& track, unsigned ai, unsigned strength, unsigned laps)
    {
        MultiplayerLobbyData d;
        d.isReady = ready;
        d.characterName = character;
        d.playerMessage = chat;
        d.trackName = track;
        d.aiCount = ai;
        d.aiStrength = strength;
        d.lapsCount = laps;
        return d;
    }

    MultiplayerLobbyData timed(unsigned type, float total, float best, const std::string& character)
    {
        MultiplayerLobbyData d;
        d.type = type;
        d.totalTime = total;
        d.bestTime = best;
        d.characterName = character;
        return d;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const MultiplayerLobbyData original = before();
    MultiplayerLobbyData read = original;
    if(!MultiplayerController::parseLobbyMessage(text, read, gamefuzz::catalogue()))
    {
        require(sameAll(read, original));
        return 0;
    }
    gamefuzz::checkLobbyData(read);
    if(read.type == MultiplayerLobbyData::RoomState)
        require(read.lapsCount >= MultiplayerController::MinLaps && read.lapsCount <= MultiplayerController::MaxLaps);
    MultiplayerLobbyData again = original;
    require(MultiplayerController::parseLobbyMessage(MultiplayerController::fillLobbyMessage(read), again,
                                                     gamefuzz::catalogue()));
    require(gamefuzz::sameLobbyData(again, read));
    return 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    const MultiplayerLobbyData messages[] = {
        roomState(true, "zig", "hello, host [all] = \"fine\"", "desert track", 2, 1, 4),
        roomState(false, "cyber", "", "", 0, 0, 0),
        roomState(true, "nobody", "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80 " + std::string(60, 'x'), "moon", 40, 9, 99),
        roomState(false, "frantic", "tab\there\nnext", "speedway track", 11, 3, 10),
        timed(MultiplayerLobbyData::PlayerFinished, 100.5f, 30.25f, "zig"),
        timed(MultiplayerLobbyData::AIFinished, 95.0f, 31.0f, ""),
        timed(MultiplayerLobbyData::RemoteCheat, 11.0f, 0.0f, "cyber"),
        timed(7, 1e30f, -0.0f, "zig"),
    };
    std::vector<std::string> seeds;
    for(const MultiplayerLobbyData& message : messages)
        seeds.push_back(MultiplayerController::fillLobbyMessage(message));
    // Members of the wrong type or size, escapes, and no object at all.
    seeds.push_back(R"({"type":0,"isReady":1,"characterName":7,"playerMessage":"a\u0000b\u0085c\ud83d\ude00",)"
                    R"("trackName":"dam","aiCount":-3,"aiStrength":1e300,"lapsCount":2.9})");
    seeds.push_back(R"({"type":1,"totalTime":"fast","bestTime":1e39})");
    seeds.push_back(R"({"type":4294967296})");
    seeds.push_back(R"({"type":-1})");
    seeds.push_back("[0]");
    return seeds;
}
