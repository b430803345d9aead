// How the multiplayer controller reports to the mode that listens (the lobby or
// the networked race): room events, lobby messages, readiness, the session's
// start and every state update. Called only from inside the controller's own
// calls, on the main thread. Not owned by the controller; no virtual destructor.
#pragma once

#include "app/MultiplayerSessionStartInfo.h"
#include "net/MultiplayerLobbyData.h"
#include "net/MultiplayerSessionData.h"

#include <map>
#include <string>
#include <vector>

class MultiplayerControllerEvents
{
public:
    // The room was created or joined; playerName is the local player's,
    // otherPlayers the room's other players in the room's order.
    virtual void onRoomEnter(const std::string& roomName, const std::string& playerName,
                             const std::vector<std::string>& otherPlayers) = 0;
    virtual void onPlayerEjected(const std::string& name) = 0;
    virtual void onPlayerJoined(const std::string& name) = 0;
    virtual void onPlayerLeft(const std::string& name) = 0;
    virtual void onNewHost(const std::string& name) = 0;
    virtual void onReconfigure(const std::string& name) = 0;
    virtual void onReconfigureFailed(const std::string& name) = 0;
    virtual void onRoomClosed(const std::string& name) = 0;
    virtual void onLobbyMessage(const std::string& sender, const MultiplayerLobbyData& data) = 0;
    virtual void onPlayerAddedToSession(const std::string& name) = 0;
    virtual void onPlayerQuitSession(const std::string& name, bool quitterIsHost) = 0;
    virtual void onSessionReadyToStart() = 0;
    virtual void onSessionNotReadyToStart() = 0;
    // The race session has started: the grid and the race settings.
    virtual void onSessionStart(const MultiplayerSessionStartInfo& info) = 0;
    virtual void onSessionUpdate(const std::map<std::string, MultiplayerSessionData>& players,
                                 const std::vector<MultiplayerSessionData>& aiCars, bool localIsHost) = 0;
    // "room not created", "room not found", "room not joined", "session not started".
    virtual void onError(const std::string& text) = 0;

protected:
    ~MultiplayerControllerEvents() = default;
};
