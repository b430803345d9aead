/*
 * Reads a room object into a scratch RoomInfo and swaps it in only once every check has passed. A
 * rejected object therefore leaves this room exactly as it was. toJson writes the same fields
 * back, players included.
 */
#include "net/lobbynet/RoomInfo.h"

#include "state/PlayerNames.h"

namespace lobbynet
{
    // Checks run in order: the three texts, the three 32-bit numbers, the optional players array,
    // then userParam. Any failure returns false before this object is touched.
    bool RoomInfo::deserialize(const Json& object)
    {
        RoomInfo fresh;
        if(!getString(object, "name", fresh.name) || !getString(object, "host", fresh.host) ||
           !getString(object, "description", fresh.description))
            return false;
        if(!getUInt32(object, "playersLimit", fresh.playersLimit) ||
           !getUInt32(object, "playersNumber", fresh.playersNumber) ||
           !getUInt32(object, "playersReserved", fresh.playersReserved))
            return false;
        const auto players = object.find("players");
        // A missing "players", or one that is not an array, is accepted and leaves players empty.
        if(players != object.end() && players->is_array())
        {
            // For example, "playersNumber" 3 with only two names listed is refused.
            if(players->size() != fresh.playersNumber)
                return false;
            fresh.players.reserve(players->size());
            for(const Json& player : *players)
            {
                // Only names belong here: a room that lists something else is not a room we can show.
                if(!player.is_string())
                    return false;
                fresh.players.push_back(sanitizePlayerName(player.get<std::string>()));
            }
        }
        if(!getString(object, "userParam", fresh.userParam))
            return false;
        // Only name and host are cleaned here. description and userParam are kept as read.
        fresh.name = sanitizePlayerName(fresh.name);
        fresh.host = sanitizePlayerName(fresh.host);
        swap(fresh);
        return true;
    }

    bool RoomInfo::deserialize(const std::string& text)
    {
        const std::optional<Json> object = parseJsonObject(text);
        return object && deserialize(*object);
    }

    void RoomInfo::swap(RoomInfo& other)
    {
        if(this == &other)
            return;
        name.swap(other.name);
        host.swap(other.host);
        description.swap(other.description);
        std::swap(playersLimit, other.playersLimit);
        std::swap(playersNumber, other.playersNumber);
        std::swap(playersReserved, other.playersReserved);
        userParam.swap(other.userParam);
        players.swap(other.players);
    }

    Json RoomInfo::toJson() const
    {
        Json object = Json::object();
        object["name"] = name;
        object["host"] = host;
        object["description"] = description;
        object["playersLimit"] = playersLimit;
        object["playersNumber"] = playersNumber;
        object["playersReserved"] = playersReserved;
        object["userParam"] = userParam;
        object["players"] = players;
        return object;
    }
}
