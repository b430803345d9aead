/*
 * Hosts the room. It creates the room, keeps each room player's chosen character and ready flag as
 * players join, leave and send their room state, and starts the race session once everyone is
 * ready. Room updates and lobby messages arrive through the lobby callbacks during the per-frame
 * poll, and each change to the player list or a ready flag ends with the listener hearing whether
 * a start is possible. startSession only sends the start data through the lobby. The host enters
 * the session when the lobby's onSessionStart comes back, and builds the grid from the room as it
 * is at that moment.
 */
#include "net/MultiplayerControllerMaster.h"

#include "net/MultiplayerControllerEvents.h"
#include "net/lobbynet/Lobby.h"
#include "state/GameLog.h"

#include <algorithm>

MultiplayerControllerMaster::MultiplayerControllerMaster(MultiplayerControllerEvents* events,
                                                         unsigned sendIntervalMs,
                                                         const MultiplayerCatalogue& catalogue,
                                                         std::shared_ptr<lobbynet::NetClock> clock)
    : MultiplayerController(events, sendIntervalMs, catalogue, std::move(clock))
{
}

MultiplayerControllerMaster::~MultiplayerControllerMaster() = default;

bool MultiplayerControllerMaster::startLobbyMaster(std::string host, unsigned short port, std::string playerName,
                                                   std::string roomName, unsigned limit, unsigned reserved,
                                                   const std::string& description)
{
    logMessage("[MultiplayerControllerMaster::startLobbyMaster]");
    int result = 1;
    try
    {
        mLobby = connectLobby(host, port);
        // The room is asked for limit plus reserved places, with reserved of them held back. For
        // example, limit 4 and reserved 2 asks for 6 places, 2 of them reserved.
        result = mLobby->createRoom(playerName, roomName, description, limit + reserved, reserved, this);
    }
    catch(const std::runtime_error& error)
    {
        // A connection or creation error is kept for getLastError but never reaches the listener,
        // unlike a nonzero result below, which is reported as room not created.
        logCritical("MultiplayerControllerMaster::startLobbyMaster", error.what());
        mLastError = error.what();
        return false;
    }
    if(result != 0)
    {
        reportError("room not created");
        logMessage("[MultiplayerControllerMaster::startLobbyMaster]: room not created");
        return false;
    }
    // The host is the first entry of the player list, with the default character and not ready, so
    // it counts toward the all-ready check like any guest.
    addPlayer(playerName);
    logMessage("[MultiplayerControllerMaster::startLobbyMaster]: room created [" + printable(roomName) + "]");
    return true;
}

void MultiplayerControllerMaster::reconfigureSession(unsigned aiCount)
{
    if(!mLobby)
        return;
    try
    {
        // A client error is only logged. Without a lobby client nothing is asked.
        mLobby->reconfigure(RoomPlaces, aiCount);
    }
    catch(const std::runtime_error& error)
    {
        logCritical("MultiplayerControllerMaster::reconfigureSession", error.what());
    }
}

void MultiplayerControllerMaster::startSession(const std::string& trackName, unsigned aiStrength,
                                               unsigned lapsCount)
{
    // Only the host starts, and only when at least two players are in the list and all of them are
    // ready. Otherwise the call does nothing and tells no one.
    if(!isLobbyHost() || mReadyFlags.empty() || !checkAllPlayersReady())
        return;
    // The flags are cleared before the start goes out, so a repeated call does nothing until every
    // player is ready again, whether or not the send succeeds.
    resetPlayersReady();
    // This cuts the stored computer-car list itself, so the host's own grid in onSessionStart
    // starts from the already cut list.
    fitAICars("MultiplayerControllerMaster::startSession", mAICharacters, mPlayerCharacters.size());
    const std::string data =
        fillSessionStartData(mPlayerCharacters, mAICharacters, trackName, aiStrength, lapsCount);
    logMessage("[MultiplayerControllerMaster::startSession]: start session");
    try
    {
        mLobby->startSession(data);
    }
    catch(const std::runtime_error& error)
    {
        logCritical("MultiplayerControllerMaster::startSession", error.what());
    }
}

void MultiplayerControllerMaster::addPlayer(const std::string& name)
{
    logMessage("[MultiplayerControllerMaster::addPlayer]");
    // emplace leaves an existing entry alone, so a name reported as joining twice keeps its
    // character and ready flag.
    mPlayerCharacters.emplace(name, DefaultCharacter);
    mReadyFlags.emplace(name, false);
}

void MultiplayerControllerMaster::removePlayer(const std::string& name)
{
    logMessage("[MultiplayerControllerMaster::removePlayer]");
    mPlayerCharacters.erase(name);
    mReadyFlags.erase(name);
}

void MultiplayerControllerMaster::setPlayerReady(const std::string& name, const std::string& character)
{
    logMessage("[MultiplayerControllerMaster::setPlayerReady]");
    // operator[] inserts a name that is absent, so both maps stay keyed by the same names.
    mPlayerCharacters[name] = character;
    mReadyFlags[name] = true;
}

void MultiplayerControllerMaster::resetPlayerReady(const std::string& name)
{
    logMessage("[MultiplayerControllerMaster::resetPlayerReady]");
    mReadyFlags[name] = false;
}

void MultiplayerControllerMaster::resetPlayersReady()
{
    logMessage("[MultiplayerControllerMaster::resetPlayersReady]");
    for(auto& flag : mReadyFlags)
        flag.second = false;
}

bool MultiplayerControllerMaster::checkAllPlayersReady() const
{
    logMessage("[MultiplayerControllerMaster::checkAllPlayersReady]");
    const size_t ready = static_cast<size_t>(
        std::count_if(mReadyFlags.begin(), mReadyFlags.end(), [](const auto& flag) { return flag.second; }));
    // Three players with three ready gives true. A lone ready host gives false, and so do two
    // ready out of three.
    return ready == mPlayerCharacters.size() && ready >= 2;
}

void MultiplayerControllerMaster::checkAllPlayersReadyOrNot() const
{
    logMessage("[MultiplayerControllerMaster::checkAllPlayersReadyOrNot]");
    if(!mEvents)
        return;
    if(!mReadyFlags.empty() && checkAllPlayersReady())
        mEvents->onSessionReadyToStart();
    else
        mEvents->onSessionNotReadyToStart();
}

std::vector<std::string> MultiplayerControllerMaster::getAllPlayersSkins() const
{
    std::vector<std::string> skins;
    // The skins come in the player map's key order, the order in which the start data lists the
    // players.
    for(const auto& player : mPlayerCharacters)
        skins.push_back(player.second);
    return skins;
}

void MultiplayerControllerMaster::onRoomUpdate(lobbynet::Lobby*, const lobbynet::RoomInfo&,
                                               const std::string& name, unsigned char flags)
{
    logMessage("[MultiplayerControllerMaster::onRoomUpdate]");
    reportRoomUpdate(
        name, flags, 0xFF,
        [&](unsigned char flag) {
            // Only ejected, joined and left reach this change. An ejected or departed player drops
            // out of both the character list and the ready flags.
            if(flag == FLAG_JOINED)
                addPlayer(name);
            else
                removePlayer(name);
        },
        [&] { checkAllPlayersReadyOrNot(); });
}

void MultiplayerControllerMaster::onMessage(lobbynet::Lobby*, const lobbynet::RoomInfo& room,
                                            const std::string& sender, const std::string& message)
{
    // An empty message is dropped before anything is logged.
    if(message.empty())
        return;
    logPeerLine("MultiplayerControllerMaster::onMessage", sender, "message [" + printable(message) + "]");
    // A guest logs the message but reads nothing further here.
    if(!isLobbyHost())
        return;
    MultiplayerLobbyData data;
    if(!readLobbyMessage("MultiplayerControllerMaster::onMessage", room, sender, message, data))
        return;
    if(data.type != MultiplayerLobbyData::RoomState)
    {
        if(mEvents)
            mEvents->onLobbyMessage(sender, data);
        return;
    }
    // Readiness counts only for the players the room reported: a name the
    // host never saw join would be a player nobody can race.
    if(mPlayerCharacters.count(sender) == 0)
        noteRefusal("MultiplayerControllerMaster::onMessage", sender, "room state from outside the player list",
                    "room state of [" + printable(sender) + "], who is not in the player list: not counted");
    else if(data.isReady)
        setPlayerReady(sender, data.characterName);
    else
        resetPlayerReady(sender);
    // A room state from a sender outside the list still reaches the listener, though it changes no
    // readiness.
    if(mEvents)
        mEvents->onLobbyMessage(sender, data);
    checkAllPlayersReadyOrNot();
}

void MultiplayerControllerMaster::onSessionStart(lobbynet::Lobby*, const lobbynet::RoomInfo& room,
                                                 std::shared_ptr<lobbynet::Session> session, const std::string&)
{
    logMessage("[MultiplayerControllerMaster::onSessionStart]");
    MultiplayerSessionStartInfo info;
    // placeOnGrid has already logged and reported a missing own place, so this only stops.
    if(!placeOnGrid("MultiplayerControllerMaster::onSessionStart", room, info))
        return;
    info.aiCharacters = mAICharacters;
    // The grid is the room's as the session starts, which may hold more players
    // than the start data was written for: the guests cut the computer cars to
    // it, and so does the host, or the grids would differ.
    fitAICars("MultiplayerControllerMaster::onSessionStart", info.aiCharacters, info.humanNames.size());
    info.playerCharacters = mPlayerCharacters;
    enterSession("MultiplayerControllerMaster::onSessionStart", std::move(session), info);
}
