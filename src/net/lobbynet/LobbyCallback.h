// The listener of a lobby client: what happened in the room, reported from inside
// the client's own calls (createRoom, joinRoom, leaveRoom, receive, destruction),
// on the caller's thread. The room handed over is the client's own description,
// after the change. The game's multiplayer controller is the one listener.
#pragma once

#include "net/lobbynet/Protocol.h"

#include <cstdint>
#include <memory>
#include <string>

namespace lobbynet
{
    class Lobby;
    class RoomInfo;
    class Session;

    class LobbyCallback
    {
    public:
        virtual ~LobbyCallback() = default;

        virtual void onJoined(Lobby* /*lobby*/, const RoomInfo& /*room*/) {}
        virtual void onLeft(Lobby* /*lobby*/, const RoomInfo& /*room*/, unsigned char /*flags*/) {}
        virtual void onRoomUpdate(Lobby* /*lobby*/, const RoomInfo& /*room*/, const std::string& /*playerName*/,
                                  unsigned char /*flags*/) {}
        virtual void onMessage(Lobby* /*lobby*/, const RoomInfo& /*room*/, const std::string& /*sender*/,
                               const std::string& /*message*/) {}
        // The lobby lets go of its own reference when this returns: a listener that
        // keeps no copy lets the session end at once. session is null when the
        // server announced a session this client cannot reach (no port, port 0
        // or past 16 bits, an id past 32 bits): the start has failed.
        virtual void onSessionStart(Lobby* /*lobby*/, const RoomInfo& /*room*/, std::shared_ptr<Session> /*session*/,
                                    const std::string& /*data*/) {}

        static constexpr uint8_t FLAG_IS_EJECTED = frontend::FlagIsEjected;
        static constexpr uint8_t FLAG_JOINED = frontend::FlagJoined;
        static constexpr uint8_t FLAG_LEFT = frontend::FlagLeft;
        static constexpr uint8_t FLAG_NEW_HOST = frontend::FlagNewHost;
        static constexpr uint8_t FLAG_ROOM_CLOSED_BY_HOST = frontend::FlagRoomClosedByHost;
        static constexpr uint8_t FLAG_RECONFIGURED_BY_HOST = frontend::FlagReconfiguredByHost;
        static constexpr uint8_t FLAG_RECONFIGURE_FAIL = frontend::FlagReconfigureFail;
    };
}
