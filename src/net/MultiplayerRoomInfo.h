// The room list of a lobby server, as the main menu's room browser asks for it:
// one blocking request (up to about 10 s when the server is silent) that fills
// five parallel lists in the server's order. The browser holds one of these;
// tests hand in their own rooms, or a clock that makes the wait quick.
#pragma once

#include "net/lobbynet/NetClock.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class MultiplayerRoomInfo
{
public:
    explicit MultiplayerRoomInfo(std::shared_ptr<lobbynet::NetClock> clock = lobbynet::NetClock::system());
    virtual ~MultiplayerRoomInfo();

    // Empties the lists, then fills them with one entry per room: name,
    // description, host player, (human players, places held for computer cars)
    // and the player names; the i-th entries describe the same room. False when
    // the list could not be had (the lists then stay empty, the reason is logged).
    virtual bool getRoomsList(const std::string& host, unsigned int port, std::vector<std::string>& names,
                              std::vector<std::string>& descriptions, std::vector<std::string>& hosts,
                              std::vector<std::pair<unsigned int, unsigned int>>& slots,
                              std::vector<std::vector<std::string>>& players) const;

private:
    std::shared_ptr<lobbynet::NetClock> mClock;
};
