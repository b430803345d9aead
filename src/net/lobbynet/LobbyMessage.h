// One message from the lobby server, read from the text of one whole JSON value
// of the stream (or one room-list datagram) into what the lobby client acts on.
// It checks everything a peer could get wrong: missing keys take the protocol's
// defaults, while numbers that do not fit their field, an Update that names
// nobody or a room object that is not a room make the message Refused (a
// refused SessionStarted keeps its "name" and "data"). Flags count by their low
// 8 bits. Pure:
// no socket, no log, never throws; cost is one JSON parse of the text.
#pragma once

#include "net/lobbynet/RoomInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lobbynet
{
    class LobbyMessage
    {
    public:
        enum class Type
        {
            Greeting,
            Update,
            SessionStarted,
            Ejected,
            Message,
            ReconfigureSucc,
            ReconfigureSuck,
            Refused,   // a known type whose values cannot be taken (why: refusal)
            Unknown    // not an object, no "jsonClass" text, or a type the client does not know
        };

        static LobbyMessage read(const std::string& text);
        // The reply to GetRooms: one description per element of the array, an
        // empty one where an element is not a room; no rooms when the text is
        // not an array.
        static std::vector<RoomInfo> readRoomList(const std::string& text);

        Type type = Type::Unknown;
        std::string jsonClass;   // as received; empty when missing or not a text
        std::string refusal;

        bool versionAccepted = false;   // Greeting: version 0.8
        RoomInfo room;                  // Update, ReconfigureSucc: the room after the change
        std::string sender;             // Update (the player concerned), Message; cleaned as names are
        uint8_t flags = 0;              // Update, Ejected
        uint16_t port = 0;              // SessionStarted: the session's UDP port on the lobby host
        uint32_t id = 0;                // SessionStarted: the session id
        std::string name;               // SessionStarted: the session name
        std::string data;               // SessionStarted (the host's start data), Message (the text)
    };
}
