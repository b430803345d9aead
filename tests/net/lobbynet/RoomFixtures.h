// Rooms as a lobby server reports them, for the network tests, fuzz seeds and
// benchmarks: a description with every field set, and its text.
#pragma once

#include "net/lobbynet/RoomInfo.h"

#include <string>
#include <vector>

inline lobbynet::RoomInfo makeRoom(const std::string& name, const std::string& host,
                                   const std::vector<std::string>& players, uint32_t reserved = 0)
{
    lobbynet::RoomInfo room;
    room.name = name;
    room.host = host;
    room.description = "about " + name;
    room.playersLimit = 12;
    room.playersNumber = static_cast<uint32_t>(players.size());
    room.playersReserved = reserved;
    room.players = players;
    return room;
}

// The room object as the server writes it.
inline std::string roomText(const std::string& name, const std::string& host, const std::vector<std::string>& players,
                            uint32_t reserved = 0)
{
    return lobbynet::dumpJson(makeRoom(name, host, players, reserved).toJson());
}
