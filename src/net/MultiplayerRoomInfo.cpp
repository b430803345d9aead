/*
 * Puts the lobby library's room request into the menu's parallel-list form. The lists are emptied
 * first, then the request runs with the clock given at construction, and each room's fields are
 * moved into the lists in order. A runtime_error from the request is logged and becomes false.
 */
#include "net/MultiplayerRoomInfo.h"

#include "net/lobbynet/Lobby.h"

#include <OgreLogManager.h>

#include <stdexcept>

// The clock is kept and handed to every request, so a request's waiting goes by it.
MultiplayerRoomInfo::MultiplayerRoomInfo(std::shared_ptr<lobbynet::NetClock> clock) : mClock(std::move(clock)) {}

MultiplayerRoomInfo::~MultiplayerRoomInfo() = default;

bool MultiplayerRoomInfo::getRoomsList(const std::string& host, unsigned int port, std::vector<std::string>& names,
                                       std::vector<std::string>& descriptions, std::vector<std::string>& hosts,
                                       std::vector<std::pair<unsigned int, unsigned int>>& slots,
                                       std::vector<std::vector<std::string>>& players) const
{
    names.clear();
    descriptions.clear();
    hosts.clear();
    slots.clear();
    players.clear();

    std::vector<lobbynet::RoomInfo> rooms;
    try
    {
        // The port is narrowed to 16 bits, so values above 65535 wrap (70000 becomes 4464).
        rooms = lobbynet::Lobby::getRooms(host, static_cast<unsigned short>(port), mClock);
    }
    catch(const std::runtime_error& e)
    {
        Ogre::LogManager::getSingleton().logMessage(std::string("[MultiplayerRoomInfo::getRoomsList]: ") + e.what());
        return false;
    }
    for(lobbynet::RoomInfo& room : rooms)
    {
        // The rooms are moved from rather than copied, which is why the loop variable is not
        // const.
        names.push_back(std::move(room.name));
        descriptions.push_back(std::move(room.description));
        hosts.push_back(std::move(room.host));
        slots.emplace_back(room.playersNumber, room.playersReserved);
        players.push_back(std::move(room.players));
    }
    return true;
}
