// The multiplayer controller of a player who joins a room another player
// created: finds the room by name and joins it, passes room events and lobby
// messages on, and at the host's start reads the start data into the race's
// start information and one state record per computer car. Made by the lobby
// mode when the game state's host flag is not set.
#pragma once

#include "net/MultiplayerController.h"

#include <string>

class MultiplayerControllerSlave : public MultiplayerController
{
public:
    MultiplayerControllerSlave(MultiplayerControllerEvents* events, unsigned sendIntervalMs,
                               const MultiplayerCatalogue& catalogue,
                               std::shared_ptr<lobbynet::NetClock> clock = lobbynet::NetClock::system());
    ~MultiplayerControllerSlave() override;

    void onRoomUpdate(lobbynet::Lobby* lobby, const lobbynet::RoomInfo& room, const std::string& name,
                      unsigned char flags) override;
    void onMessage(lobbynet::Lobby* lobby, const lobbynet::RoomInfo& room, const std::string& sender,
                   const std::string& message) override;
    void onSessionStart(lobbynet::Lobby* lobby, const lobbynet::RoomInfo& room,
                        std::shared_ptr<lobbynet::Session> session, const std::string& data) override;

    bool startLobbyMaster(std::string, unsigned short, std::string, std::string, unsigned, unsigned,
                          const std::string&) override
    {
        return false;
    }
    // Connects, takes the first room of the server's list named exactly
    // roomName and joins it.
    bool startLobbySlave(std::string host, unsigned short port, std::string playerName,
                         std::string roomName) override;
};
