// The lobby requests kw-lobby's tests send, written as the game's client writes
// them: the room's own requests bare, the rest in an envelope naming the room.
#pragma once

#include "net/lobbynet/JsonValues.h"

#include <string>

namespace frontendrequests
{
    using Json = lobbynet::Json;

    inline Json envelop(const std::string& room, const Json& inner)
    {
        return {{"jsonClass", "FrontendMessage$Envelop"}, {"roomName", room}, {"data", inner.dump()}};
    }

    inline Json createRoom(const std::string& player, const std::string& room, int limit = 12, int reserved = 0,
                           const std::string& description = "d")
    {
        return {{"jsonClass", "FrontendMessage$CreateRoom"}, {"playerName", player}, {"roomName", room},
                {"description", description}, {"playersLimit", limit}, {"playersReserved", reserved},
                {"userParam", ""}};
    }

    inline Json joinRoom(const std::string& player, const std::string& room)
    {
        return {{"jsonClass", "FrontendMessage$JoinRoom"}, {"playerName", player}, {"roomName", room}};
    }
}
