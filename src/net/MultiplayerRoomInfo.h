// The room list of a lobby server, as the main menu's room browser asks for it:
// one blocking request that fills five parallel lists in the server's order.
// This build has no lobby client yet: the list request fails as a server that
// cannot be reached does. The browser holds one of these and tests hand in
// their own rooms.
#pragma once

#include <string>
#include <utility>
#include <vector>

class MultiplayerRoomInfo
{
public:
    virtual ~MultiplayerRoomInfo();

    // Empties the lists, then fills them with one entry per room: name,
    // description, host player, (human players, places held for computer cars)
    // and the player names. False when the server could not be asked or answered
    // nothing usable (the lists then stay empty).
    virtual bool getRoomsList(const std::string& host, unsigned int port, std::vector<std::string>& names,
                              std::vector<std::string>& descriptions, std::vector<std::string>& hosts,
                              std::vector<std::pair<unsigned int, unsigned int>>& slots,
                              std::vector<std::vector<std::string>>& players) const;
};
