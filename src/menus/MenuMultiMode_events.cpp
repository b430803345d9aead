// The lobby mode as the multiplayer controller's listener: each room event
// changes the room screen and writes its line to Ogre.log. The controller has
// checked what peers sent (members of the room only, known ids, the race from
// the room's host); the screen checks it once more against its rows.
#include "menus/MenuMultiMode.h"

#include "app/GameModeSwitcher.h"
#include "menus/UIMainMenuMulti.h"
#include "net/MultiplayerController.h"
#include "state/Conversions.h"
#include "state/GameState.h"

#include <algorithm>

void MenuMultiMode::onRoomEnter(const std::string& roomName, const std::string& playerName,
                                const std::vector<std::string>& otherPlayers)
{
    const lobbynet::RoomInfo none;
    const lobbynet::RoomInfo& room = mController ? mController->getRoomInfo() : none;
    mMultiMenu->roomEnter(roomName, playerName, otherPlayers, room.host);
    // The room holds the computer drivers' places; a guest's own count was its options'.
    mMultiMenu->hostTrackUpdate(room.playersReserved);
    event("room entered: " + roomName + " by player: " + playerName);
    for(const std::string& name : otherPlayers)
        event("player: " + name);
}

void MenuMultiMode::onPlayerEjected(const std::string& name)
{
    mMultiMenu->roomLeft(name);
    event("player [" + name + "] ejected");
}

void MenuMultiMode::onPlayerJoined(const std::string& name)
{
    mMultiMenu->roomJoined(name);
    event("player [" + name + "] joined");
}

void MenuMultiMode::onPlayerLeft(const std::string& name)
{
    mMultiMenu->roomLeft(name);
    event("player [" + name + "] left");
}

void MenuMultiMode::onNewHost(const std::string& name)
{
    // The race settings are taken from the new host from now on.
    mMultiMenu->newHost(name);
    event("New host: " + name);
}

void MenuMultiMode::onReconfigure(const std::string& name)
{
    event("Reconfigure: " + name);
}

void MenuMultiMode::onReconfigureFailed(const std::string& name)
{
    event("Reconfigure failed: " + name);
}

void MenuMultiMode::onRoomClosed(const std::string& name)
{
    mRoomClosed = true;
    event("room closed: " + name);
}

void MenuMultiMode::onLobbyMessage(const std::string& sender, const MultiplayerLobbyData& data)
{
    if(data.type == MultiplayerLobbyData::RoomState)
    {
        mMultiMenu->playerReadyChange(sender, data.isReady);
        mMultiMenu->playerSkinChanged(sender, data.characterName);
    }
    peerEvent(sender, "characters", "player [" + sender + "] select character: " + data.characterName);
    if(!data.trackName.empty())
    {
        peerEvent(sender, "tracks", "player [" + sender + "] set track: " + data.trackName);
        peerEvent(sender, "computer cars", "player [" + sender + "] set AI count: " + Conversions::JxToString(data.aiCount));
        peerEvent(sender, "strengths",
                  "player [" + sender + "] set AI strentgh: " + Conversions::JxToString(data.aiStrength));
        peerEvent(sender, "laps", "player [" + sender + "] set laps count: " + Conversions::JxToString(data.lapsCount));
        LobbyRoom::Message race;
        race.trackName = data.trackName;
        race.aiCount = data.aiCount;
        race.aiStrength = data.aiStrength;
        race.lapsCount = data.lapsCount;
        // Into the game state and onto the screen, from the room's host only.
        mMultiMenu->hostRaceUpdate(sender, race);
    }
    mMultiMenu->playerMessage(sender, data.playerMessage);
}

void MenuMultiMode::onSessionReadyToStart()
{
    if(!mModeContext.getGameState().mIsHost)
        return;
    mMultiMenu->onStartPossible();
    // The controller says it after every room-state message: the log tells the changes.
    if(!mStartPossible)
        event("every player is ready: the race may start");
    mStartPossible = true;
}

void MenuMultiMode::onSessionNotReadyToStart()
{
    if(!mModeContext.getGameState().mIsHost)
        return;
    mMultiMenu->onStartNotPossible();
    if(mStartPossible)
        event("not every player is ready: the race may not start");
    mStartPossible = false;
}

void MenuMultiMode::onSessionStart(const MultiplayerSessionStartInfo& info)
{
    mStartInfo = info;
    if(!info.isHost)
    {
        // Every guest races the host's choice.
        const unsigned int strength = std::min(info.aiStrength, unsigned(Insane));
        mModeContext.getGameState().setRaceParameters(info.trackName, AIStrength(strength), info.lapsCount);
    }
    event("session started");
    if(GameModeSwitcher* switcher = mModeContext.getGameModeSwitcher())
        switcher->switchMode(RaceMultiplayer);
}

void MenuMultiMode::onError(const std::string& text)
{
    event("Error: " + text);
    // The player sees it too: a race that could not start leaves the room as it was.
    mMultiMenu->showError("Error: " + text);
}
