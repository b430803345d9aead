// One change of a lobby room as its members are told it: the room as it stands
// after the change, the flag bits and the player concerned. Rooms makes one per
// change and every member's SendQueue shares it; a queue may merge the changes
// that wait for its member (RoomNews), which is why they travel as values and
// not only as the Update's text.
#pragma once

#include "SessionLauncher.h"

#include "net/lobbynet/RoomInfo.h"

#include <cstdint>
#include <string>

struct RoomChange
{
    lobbynet::RoomInfo room;
    uint8_t flags = 0;
    std::string player;          // the player the change is about
    ClientId playerClient = 0;   // that player's connection; 0 for a change of the room itself
    std::string text;            // the Update as sent when nothing is merged

    RoomChange(lobbynet::RoomInfo roomAfter, uint8_t changeFlags, std::string concerned, ClientId concernedClient);

    // The Update that tells a member of a change.
    static std::string updateText(const lobbynet::RoomInfo& room, uint8_t flags, const std::string& player);
};
