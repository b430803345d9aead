// What one datagram from the session host says, read from its text without
// trusting it: Session's start-up and receive act on this and nothing else, so
// the whole reading of untrusted session input sits here (and is fuzzed alone).
// Costs two JSON parses for a SessionState (the message, then its player array),
// both by FlatJson's quick reading when the datagram has the shapes the host sends.
#pragma once

#include "net/lobbynet/FlatJson.h"
#include "net/lobbynet/SessionCallback.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace lobbynet
{
    struct SessionDatagram
    {
        enum class Kind
        {
            // Not a JSON object, or no known "jsonClass": the session cannot go on reading.
            Unknown,
            // A known message whose keys or values cannot be taken (see refusal).
            Refused,
            Start,
            SessionState,
            Sync,
            KeepAlive,
            Ack,
            ClockSync,
            Quit,
            Message,
        };

        // At most this many player records in one SessionState: a room holds 12.
        static constexpr size_t MaxPlayerRecords = 64;
        // Clock-sync ids run 0..254; an answer carrying anything else matches no request.
        static constexpr uint8_t NoClockId = 255;

        Kind kind = Kind::Unknown;
        std::string jsonClass;
        // Why a Refused message was refused, for the log.
        std::string refusal;

        // SessionState: the players by name (a later record of a name replaces an
        // earlier one) and the shared record (alive, never weak).
        std::map<std::string, PlayerData> players;
        PlayerData shared;
        // Sync ("syncId", "seqIdx") and Ack ("seqIdx", 0 when missing).
        uint32_t syncId = 0;
        uint32_t seqIdx = 0;
        // KeepAlive: the host's time, when it sent one.
        std::optional<uint64_t> timestamp;
        // ClockSync: the answer's id and both times, each only when usable.
        uint8_t clockId = NoClockId;
        std::optional<uint64_t> requestTime;
        std::optional<uint64_t> responseTime;
        // Quit ("playerName") and Message ("sender"): names cleaned as typed names are.
        std::string playerName;
        std::string sender;
        // Message: the text.
        std::string text;

        // Never throws; a zero-byte text is Unknown too (the session never hands one in).
        static SessionDatagram read(const std::string& text);
        // The same with the JSON reading asked for: both give the same datagram
        // for every text (nlohmann alone is the reference for the checks).
        static SessionDatagram read(const std::string& text, JsonReading reading);
    };
}
