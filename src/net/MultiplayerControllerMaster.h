// The multiplayer controller of the player who creates the room and hosts the
// race: keeps the room's players with their characters and ready flags, tells
// its listener whether the race can start, reserves the room's places for the
// computer cars, and starts the session with the start data every client races.
// Made by the lobby mode when the game state's host flag is set.
#pragma once

#include "net/MultiplayerController.h"

#include <map>
#include <string>
#include <vector>

class MultiplayerControllerMaster : public MultiplayerController
{
public:
    MultiplayerControllerMaster(MultiplayerControllerEvents* events, unsigned sendIntervalMs,
                                const MultiplayerCatalogue& catalogue,
                                std::shared_ptr<lobbynet::NetClock> clock = lobbynet::NetClock::system());
    ~MultiplayerControllerMaster() override;

    void onRoomUpdate(lobbynet::Lobby* lobby, const lobbynet::RoomInfo& room, const std::string& name,
                      unsigned char flags) override;
    void onMessage(lobbynet::Lobby* lobby, const lobbynet::RoomInfo& room, const std::string& sender,
                   const std::string& message) override;
    void onSessionStart(lobbynet::Lobby* lobby, const lobbynet::RoomInfo& room,
                        std::shared_ptr<lobbynet::Session> session, const std::string& data) override;

    // Connects and creates a room of limit + reserved places, reserved of them
    // held for computer cars.
    bool startLobbyMaster(std::string host, unsigned short port, std::string playerName, std::string roomName,
                          unsigned limit, unsigned reserved, const std::string& description) override;
    bool startLobbySlave(std::string, unsigned short, std::string, std::string) override { return false; }

    // The room keeps its 12 places, aiCount of them held for computer cars; the
    // answer comes later as a room update.
    void reconfigureSession(unsigned aiCount);
    // Sends the session start data when at least two players are in the room
    // and all are ready; then everybody is not ready again.
    void startSession(const std::string& trackName, unsigned aiStrength, unsigned lapsCount);

    void addPlayer(const std::string& name);
    void removePlayer(const std::string& name);
    void setPlayerReady(const std::string& name, const std::string& character);
    void resetPlayerReady(const std::string& name);
    void resetPlayersReady();
    bool checkAllPlayersReady() const;
    // Tells the listener onSessionReadyToStart or onSessionNotReadyToStart.
    void checkAllPlayersReadyOrNot() const;
    // The players' characters in player-name order.
    std::vector<std::string> getAllPlayersSkins() const;

    const std::map<std::string, bool>& getReadyFlags() const { return mReadyFlags; }
    const std::map<std::string, std::string>& getPlayerCharacters() const { return mPlayerCharacters; }
    // The computer cars' characters for the start data; the lobby room screen fills it.
    std::vector<std::string>& getAICharacters() { return mAICharacters; }

protected:
    std::map<std::string, bool> mReadyFlags;
    std::map<std::string, std::string> mPlayerCharacters;
    std::vector<std::string> mAICharacters;
};
