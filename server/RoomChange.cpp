/*
 * Builds a room change and its ready-made Update text, with the room, flags and player as the
 * change stands.
 */
#include "RoomChange.h"

#include "net/lobbynet/Protocol.h"

RoomChange::RoomChange(lobbynet::RoomInfo roomAfter, uint8_t changeFlags, std::string concerned,
                       ClientId concernedClient)
    : room(std::move(roomAfter))
    , flags(changeFlags)
    , player(std::move(concerned))
    , playerClient(concernedClient)
    , text(updateText(room, flags, player))
{
}

std::string RoomChange::updateText(const lobbynet::RoomInfo& room, uint8_t flags, const std::string& player)
{
    lobbynet::Json message = lobbynet::Json::object();
    message["jsonClass"] = lobbynet::frontend::Update;
    message["room"] = room.toJson();
    message["flags"] = flags;
    message["sender"] = player;
    return lobbynet::dumpJson(message);
}
