// A lobby room's link to the lobby that keeps what the room says and reserves
// instead of sending it, for tests of the room and of its screen. Header only.
#pragma once

#include "menus/LobbyRoom.h"

#include <vector>

struct RecordingLink : LobbyRoom::Link
{
    bool say(const LobbyRoom::Message& message) override
    {
        said.push_back(message);
        return sends;
    }
    void reserve(unsigned int computerCars) override { reserved.push_back(computerCars); }

    std::vector<LobbyRoom::Message> said;
    std::vector<unsigned int> reserved;
    bool sends = true;   // false: the room's messages fail to go out
};
