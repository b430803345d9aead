// The description of one lobby room as the server reports it: in the replies to
// CreateRoom and JoinRoom, in Update and ReconfigureSucc, and as each element of
// the room list. The lobby client keeps the one of its current room and hands it
// to every callback; kw-lobby writes its rooms with toJson.
#pragma once

#include "net/lobbynet/JsonValues.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lobbynet
{
    class RoomInfo
    {
    public:
        // Reads a room object. True, and every field replaced (the players too),
        // when the object has "name", "host", "description" and "userParam" as
        // texts and "playersLimit", "playersNumber", "playersReserved" as numbers
        // that fit 32 bits, and a "players" array (when there is one) of exactly
        // "playersNumber" texts. Otherwise false and nothing changes. Names from
        // the wire lose the characters a player could not type (see PlayerNames.h).
        bool deserialize(const Json& object);
        // The same from text; text that is not one JSON object is not accepted.
        bool deserialize(const std::string& text);
        void swap(RoomInfo& other);

        // The room object, "players" included.
        Json toJson() const;

        std::string name;
        std::string host;
        std::string description;
        uint32_t playersLimit = 0;
        uint32_t playersNumber = 0;
        uint32_t playersReserved = 0;
        std::string userParam;
        std::vector<std::string> players;
    };
}
