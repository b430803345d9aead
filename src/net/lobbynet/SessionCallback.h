// The listener of a race session and the per-player record it reports. Called
// from inside the session's own calls (startup, receive, quit, destruction) on
// the caller's thread; a listener must not destroy the session that calls it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace lobbynet
{
    class Session;

    // One player's state as the session host relays it: the "data" of the
    // player's latest update (for this game a car state), its time stamp, and
    // the host's flags for the player.
    struct PlayerData
    {
        std::string data;
        uint64_t timestamp = 0;
        bool weak = false;
        bool alive = false;
    };

    class SessionCallback
    {
    public:
        virtual ~SessionCallback() = default;

        virtual void onStart(Session* /*session*/) {}
        // players lives for the call only.
        virtual void onUpdate(Session* /*session*/, const std::map<std::string, PlayerData>& /*players*/,
                              const PlayerData& /*shared*/) {}
        virtual void onMessage(Session* /*session*/, const std::string& /*sender*/, const std::string& /*message*/) {}
        // flag is always false.
        virtual void onSync(Session* /*session*/, unsigned /*syncId*/, bool /*flag*/) {}
        virtual void onQuit(Session* /*session*/, const std::string& /*playerName*/, bool /*timedOut*/) {}
    };
}
