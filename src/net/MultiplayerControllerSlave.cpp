/*
 * Joins a room another player hosts and answers the lobby's callbacks for it. startLobbySlave
 * connects, joins the first room whose name matches exactly, and passes this controller as the
 * listener, so the lobby then calls onRoomUpdate, onMessage and onSessionStart here. Room updates
 * go on with the reconfiguration-failure flag masked out, and readable lobby messages reach the
 * listener as lobby data. The host's start data is parsed, passed through placeOnGrid and checked
 * for the own car, then gives one default state record per computer car before the session is
 * entered.
 */
#include "net/MultiplayerControllerSlave.h"

#include "net/MultiplayerControllerEvents.h"
#include "net/lobbynet/Lobby.h"
#include "state/GameLog.h"

#include <algorithm>

MultiplayerControllerSlave::MultiplayerControllerSlave(MultiplayerControllerEvents* events, unsigned sendIntervalMs,
                                                       const MultiplayerCatalogue& catalogue,
                                                       std::shared_ptr<lobbynet::NetClock> clock)
    : MultiplayerController(events, sendIntervalMs, catalogue, std::move(clock))
{
}

MultiplayerControllerSlave::~MultiplayerControllerSlave() = default;

bool MultiplayerControllerSlave::startLobbySlave(std::string host, unsigned short port, std::string playerName,
                                                 std::string roomName)
{
    logMessage("[MultiplayerControllerSlave::startLobbySlave]");
    try
    {
        mLobby = connectLobby(host, port);
        // The room list is a separate query to the same server, made with the controller's clock.
        const std::vector<lobbynet::RoomInfo> rooms = lobbynet::Lobby::getRooms(host, port, mClock);
        // If several rooms share the name, the first in the server's list is taken.
        const auto room = std::find_if(rooms.begin(), rooms.end(),
                                       [&](const lobbynet::RoomInfo& r) { return r.name == roomName; });
        if(room == rooms.end())
        {
            reportError("room not found");
            logCritical("MultiplayerControllerSlave::startLobbySlave", "room not found");
            return false;
        }
        // A nonzero result is a failed join; the exact codes are not looked at.
        if(mLobby->joinRoom(playerName, *room, this) != 0)
        {
            reportError("room not joined");
            logCritical("MultiplayerControllerSlave::startLobbySlave", "room not joined");
            return false;
        }
        logMessage("[MultiplayerControllerSlave::startLobbySlave]: room joined [" + printable(room->name) + "]");
        return true;
    }
    catch(const std::runtime_error& error)
    {
        // Only runtime errors are caught here, and their text goes to mLastError rather than
        // through reportError.
        logCritical("MultiplayerControllerSlave::startLobbySlave", error.what());
        mLastError = error.what();
        return false;
    }
}

void MultiplayerControllerSlave::onRoomUpdate(lobbynet::Lobby*, const lobbynet::RoomInfo&, const std::string& name,
                                              unsigned char flags)
{
    logMessage("[MultiplayerControllerSlave::onRoomUpdate]");
    // A failed reconfiguration is the host's own business.
    reportRoomUpdate(name, flags, static_cast<unsigned char>(~FLAG_RECONFIGURE_FAIL));
}

void MultiplayerControllerSlave::onMessage(lobbynet::Lobby*, const lobbynet::RoomInfo& room,
                                           const std::string& sender, const std::string& message)
{
    // An empty message is dropped before it is logged or parsed.
    if(message.empty())
        return;
    logPeerLine("MultiplayerControllerSlave::onMessage", sender, "message [" + printable(message) + "]");
    MultiplayerLobbyData data;
    // The listener hears only messages that read cleanly, and only when one is set.
    if(readLobbyMessage("MultiplayerControllerSlave::onMessage", room, sender, message, data) && mEvents)
        mEvents->onLobbyMessage(sender, data);
}

void MultiplayerControllerSlave::onSessionStart(lobbynet::Lobby*, const lobbynet::RoomInfo& room,
                                                std::shared_ptr<lobbynet::Session> session, const std::string& data)
{
    const char* const where = "MultiplayerControllerSlave::onSessionStart";
    logMessage("[MultiplayerControllerSlave::onSessionStart]");
    logMessage("[MultiplayerControllerSlave::onSessionStart]: message [" + printable(data) + "]");
    MultiplayerSessionStartInfo info;
    // Unreadable start data is refused against the room's host, and the session is not entered.
    if(!parseSessionStartData(data, mCatalogue, info))
    {
        noteRefusal(where, room.host, "start data not readable", "the start data is not readable");
        reportError("session not started");
        return;
    }
    // placeOnGrid does its own reporting, so a refusal there just returns.
    if(!placeOnGrid(where, room, info))
        return;
    // The own car's character comes from the host's list: without it there is
    // no car to race.
    if(info.playerCharacters.count(getPlayerName()) == 0)
    {
        noteRefusal(where, room.host, "start data without the own car",
                    "the start data has no car for the own player [" + printable(getPlayerName()) + "]");
        reportError("session not started");
        return;
    }
    // The AI list is fitted to the number of human cars before the records are sized. Each
    // computer car left after that gets one default record for later updates to fill.
    fitAICars(where, info.aiCharacters, info.humanNames.size());
    mAIData.assign(info.aiCharacters.size(), MultiplayerSessionData());
    enterSession(where, std::move(session), info);
}
