/*
 * Turns one datagram's text into a SessionDatagram: the text is parsed as JSON, its "jsonClass"
 * picks one reader, and that reader either fills the fields of its kind or marks the datagram
 * Refused with a reason for the log. Player records, names and numbers are checked here so the
 * session acts only on values that fit their fields. A SessionState parses twice, once for the
 * message and once for the player array held as text in its "data".
 */
#include "net/lobbynet/SessionDatagram.h"

#include "net/lobbynet/JsonValues.h"
#include "net/lobbynet/Protocol.h"
#include "state/PlayerNames.h"

namespace lobbynet
{
    namespace
    {
        // Datagrams come at network rate and nearly all have the flat shapes the
        // quick reading takes; whatever it leaves goes through nlohmann, so the
        // value is the same either way.
        std::optional<Json> parseDatagramJson(const std::string& text, JsonReading reading)
        {
            // When the quick reading does not take the text's shape, it yields nothing and the
            // text goes on to nlohmann.
            if(reading == JsonReading::Quick)
            {
                if(std::optional<Json> value = FlatJson::read(text))
                    return value;
            }
            // An empty optional here means the text is not JSON at all; read() then leaves the
            // datagram Unknown.
            return parseJson(text);
        }

        // A key whose default stands when it is missing or of another JSON type,
        // but which, as a number, must fit its field: a value past the field is a
        // bad value, never a wrapped small one.
        bool numberOrDefault(const Json& object, const char* key, uint32_t& out)
        {
            // A missing or non-number key returns true and leaves out at its default. A number
            // that getUInt32 cannot store, such as 4294967296, returns false, and the caller
            // refuses the whole datagram.
            return !hasNumber(object, key) || getUInt32(object, key, out);
        }

        bool numberOrDefault(const Json& object, const char* key, uint64_t& out)
        {
            return !hasNumber(object, key) || getUInt64(object, key, out);
        }

        // Readers write "return refuse(...)" to stop at the first fault. Clearing players drops
        // the records read before the faulty one, so a Refused datagram never carries part of a
        // state.
        void refuse(SessionDatagram& datagram, const char* why)
        {
            datagram.kind = SessionDatagram::Kind::Refused;
            datagram.refusal = why;
            datagram.players.clear();
        }

        // Names from the wire lose what a player could not type; one that loses
        // everything names nobody.
        bool cleanName(std::string& name)
        {
            name = sanitizePlayerName(name);
            return !name.empty();
        }

        void readSessionState(Json& object, SessionDatagram& datagram, JsonReading reading)
        {
            // Read where it lies: the records' text is most of the datagram.
            const auto data = object.find("data");
            if(data == object.end() || !data->is_string())
                return refuse(datagram, "no \"data\" text");
            std::optional<Json> records = parseDatagramJson(data->get_ref<const std::string&>(), reading);
            if(!records || !records->is_array())
                return refuse(datagram, "\"data\" is not a JSON array");
            // The size is checked before any record is read, so a huge array is refused without
            // walking it.
            if(records->size() > SessionDatagram::MaxPlayerRecords)
                return refuse(datagram, "more than 64 player records");
            for(Json& record : *records)
            {
                if(!record.is_object())
                    return refuse(datagram, "a player record that is not an object");
                std::string name;
                // One bad record refuses the whole datagram, not just that record.
                if(!getString(record, "name", name))
                    return refuse(datagram, "a player record without a \"name\" text");
                if(!cleanName(name))
                    return refuse(datagram, "a player record with an empty name");
                PlayerData player;
                // The car state is the bulk of the message: moved, not copied.
                const auto playerData = record.find("data");
                if(playerData != record.end() && playerData->is_string())
                    player.data = std::move(playerData->get_ref<std::string&>());
                if(!numberOrDefault(record, "timestamp", player.timestamp))
                    return refuse(datagram, "a player's \"timestamp\" out of range");
                getBool(record, "alive", player.alive);
                getBool(record, "weak", player.weak);
                // Names are compared after cleaning, so two raw names that clean to the same text
                // collide and the later record wins.
                datagram.players[name] = std::move(player);
            }
            // The result is not checked: a missing or non-text "sharedData" does not refuse the
            // datagram.
            getString(object, "sharedData", datagram.shared.data);
            if(!numberOrDefault(object, "sharedTimestamp", datagram.shared.timestamp))
                return refuse(datagram, "\"sharedTimestamp\" out of range");
            // The wire carries no flags for the shared record: it is always alive and never weak.
            datagram.shared.alive = true;
            datagram.shared.weak = false;
            datagram.kind = SessionDatagram::Kind::SessionState;
        }

        void readSync(const Json& object, SessionDatagram& datagram)
        {
            // Unlike "seqIdx", which defaults to 0, "syncId" is required.
            if(!hasNumber(object, "syncId") || !getUInt32(object, "syncId", datagram.syncId))
                return refuse(datagram, "no \"syncId\" that fits 32 bits");
            if(!numberOrDefault(object, "seqIdx", datagram.seqIdx))
                return refuse(datagram, "\"seqIdx\" out of range");
            datagram.kind = SessionDatagram::Kind::Sync;
        }

        void readKeepAlive(const Json& object, SessionDatagram& datagram)
        {
            uint64_t timestamp = 0;
            if(!numberOrDefault(object, "timestamp", timestamp))
                return refuse(datagram, "\"timestamp\" out of range");
            // The timestamp is set only when the key holds a number, so a missing one stays empty
            // instead of reading as time 0, and the session then skips updatePing.
            if(hasNumber(object, "timestamp"))
                datagram.timestamp = timestamp;
            datagram.kind = SessionDatagram::Kind::KeepAlive;
        }

        void readAck(const Json& object, SessionDatagram& datagram)
        {
            if(!numberOrDefault(object, "seqIdx", datagram.seqIdx))
                return refuse(datagram, "\"seqIdx\" out of range");
            datagram.kind = SessionDatagram::Kind::Ack;
        }

        // An answer that cannot be matched or measured is ignored by the session,
        // as an answer to an earlier request is: nothing here is refused.
        void readClockSync(const Json& object, SessionDatagram& datagram)
        {
            uint8_t id = SessionDatagram::NoClockId;
            // A missing id, or one past 8 bits such as 300, leaves NoClockId, which matches no
            // request.
            if(getUInt8(object, "id", id))
                datagram.clockId = id;
            uint64_t time = 0;
            // Each time is set only when it reads: an answer lacking either time keeps that
            // optional empty and is ignored.
            if(getUInt64(object, "requestTime", time))
                datagram.requestTime = time;
            if(getUInt64(object, "responseTime", time))
                datagram.responseTime = time;
            datagram.kind = SessionDatagram::Kind::ClockSync;
        }

        void readQuit(const Json& object, SessionDatagram& datagram)
        {
            if(!getString(object, "playerName", datagram.playerName))
                return refuse(datagram, "no \"playerName\" text");
            if(!cleanName(datagram.playerName))
                return refuse(datagram, "an empty \"playerName\"");
            datagram.kind = SessionDatagram::Kind::Quit;
        }

        void readMessage(const Json& object, SessionDatagram& datagram)
        {
            if(!getString(object, "data", datagram.text))
                return refuse(datagram, "no \"data\" text");
            // A missing "sender" does not refuse the message; only its text is required.
            getString(object, "sender", datagram.sender);
            datagram.sender = sanitizePlayerName(datagram.sender);
            datagram.kind = SessionDatagram::Kind::Message;
        }
    }

    SessionDatagram SessionDatagram::read(const std::string& text)
    {
        return read(text, JsonReading::Quick);
    }

    SessionDatagram SessionDatagram::read(const std::string& text, JsonReading reading)
    {
        SessionDatagram datagram;
        std::optional<Json> object = parseDatagramJson(text, reading);
        // Without an object or a "jsonClass" text, the kind stays Unknown, which the session's
        // handle() treats as fatal.
        if(!object || !object->is_object() || !getString(*object, "jsonClass", datagram.jsonClass))
            return datagram;
        const std::string& type = datagram.jsonClass;
        // A Start carries nothing else to read. A jsonClass that matches no branch leaves the kind
        // Unknown, with jsonClass kept for the error.
        if(type == backend::Start)
            datagram.kind = Kind::Start;
        else if(type == backend::SessionState)
            readSessionState(*object, datagram, reading);
        else if(type == backend::Sync)
            readSync(*object, datagram);
        else if(type == backend::KeepAlive)
            readKeepAlive(*object, datagram);
        else if(type == backend::Ack)
            readAck(*object, datagram);
        else if(type == backend::ClockSync)
            readClockSync(*object, datagram);
        else if(type == backend::Quit)
            readQuit(*object, datagram);
        else if(type == backend::Message)
            readMessage(*object, datagram);
        return datagram;
    }
}
