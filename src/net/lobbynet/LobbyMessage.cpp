#include "net/lobbynet/LobbyMessage.h"

#include "net/lobbynet/Protocol.h"
#include "state/PlayerNames.h"

#include <limits>

namespace lobbynet
{
    namespace
    {
        const Json& memberOrEmpty(const Json& object, const char* key)
        {
            static const Json empty = Json::object();
            const auto it = object.find(key);
            return it == object.end() ? empty : *it;
        }

        // A key that is missing or not a number keeps the protocol's default of 0;
        // a number that does not fit is not taken as some other value.
        template <typename T, typename Getter>
        bool numberOrZero(const Json& object, const char* key, T& out, Getter get)
        {
            out = 0;
            return !hasNumber(object, key) || get(object, key, out);
        }

        // Flags are read as an integer of which only the low 8 bits count (258 is
        // 2); a missing "flags" is 0, a number no integer can hold is refused.
        bool flagsOf(const Json& object, uint8_t& flags)
        {
            flags = 0;
            const auto value = object.find("flags");
            if(value == object.end() || !value->is_number())
                return true;
            const long double wide = static_cast<long double>(std::numeric_limits<int64_t>::max());
            long double whole = 0;
            if(!integerPart(*value, -wide, wide, whole))
                return false;
            flags = static_cast<uint8_t>(static_cast<uint64_t>(static_cast<int64_t>(whole)) & 0xFFu);
            return true;
        }

        void readGreeting(const Json& object, LobbyMessage& message)
        {
            // A missing "verMajor" counts as 0, a missing "verMinor" as no version at all.
            const long double wide = static_cast<long double>(std::numeric_limits<int64_t>::max());
            long double major = 0;
            long double minor = 0;
            const auto majorValue = object.find("verMajor");
            if(majorValue != object.end() && majorValue->is_number() && !integerPart(*majorValue, -wide, wide, major))
                return;
            const auto minorValue = object.find("verMinor");
            if(minorValue == object.end() || !integerPart(*minorValue, -wide, wide, minor))
                return;
            message.versionAccepted = major == frontend::VersionMajor && minor == frontend::VersionMinor;
        }
    }

    LobbyMessage LobbyMessage::read(const std::string& text)
    {
        LobbyMessage message;
        const std::optional<Json> parsed = parseJsonObject(text);
        if(!parsed)
            return message;
        const Json& object = *parsed;
        getString(object, "jsonClass", message.jsonClass);
        const std::string& type = message.jsonClass;

        auto refuse = [&message](const char* why) {
            message.type = Type::Refused;
            message.refusal = why;
            return message;
        };

        if(type == frontend::Greeting)
        {
            message.type = Type::Greeting;
            readGreeting(object, message);
        }
        else if(type == frontend::Update)
        {
            if(!message.room.deserialize(memberOrEmpty(object, "room")))
                return refuse("the room is not a room");
            if(!getString(object, "sender", message.sender))
                return refuse("it names no sender");
            message.sender = sanitizePlayerName(message.sender);
            if(!flagsOf(object, message.flags))
                return refuse("\"flags\" out of range");
            message.type = Type::Update;
        }
        else if(type == frontend::SessionStarted)
        {
            // Read before the checks: a session the client cannot reach is still
            // reported, as a start that failed.
            getString(object, "name", message.name);
            getString(object, "data", message.data);
            if(!getUInt16(object, "port", message.port) || message.port == 0)
                return refuse("\"port\" is not a port");
            if(!numberOrZero(object, "id", message.id, getUInt32))
                return refuse("\"id\" out of range");
            message.type = Type::SessionStarted;
        }
        else if(type == frontend::Ejected)
        {
            if(!flagsOf(object, message.flags))
                return refuse("\"flags\" out of range");
            message.type = Type::Ejected;
        }
        else if(type == frontend::Message)
        {
            getString(object, "sender", message.sender);
            message.sender = sanitizePlayerName(message.sender);
            getString(object, "data", message.data);
            message.type = Type::Message;
        }
        else if(type == frontend::ReconfigureSucc)
        {
            if(!message.room.deserialize(memberOrEmpty(object, "room")))
                return refuse("the room is not a room");
            message.type = Type::ReconfigureSucc;
        }
        else if(type == frontend::ReconfigureSuck)
            message.type = Type::ReconfigureSuck;
        return message;
    }

    std::vector<RoomInfo> LobbyMessage::readRoomList(const std::string& text)
    {
        std::vector<RoomInfo> rooms;
        const std::optional<Json> list = parseJson(text);
        if(!list || !list->is_array())
            return rooms;
        rooms.resize(list->size());
        // An element that is not a room (an object that fails, or no object at
        // all) keeps its empty description, so the list still has one per room.
        for(size_t i = 0; i < list->size(); ++i)
            rooms[i].deserialize((*list)[i]);
        return rooms;
    }
}
