#include "net/MultiplayerRoomInfo.h"

#include <OgreLogManager.h>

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
    Ogre::LogManager::getSingleton().logMessage("[MultiplayerRoomInfo::getRoomsList]: no lobby client to ask " +
                                                host + ":" + std::to_string(port));
    return false;
}
