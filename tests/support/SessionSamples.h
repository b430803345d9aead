// Session host datagrams as a race really sends them, for the session reader's
// benchmark and fuzz seeds: car states with the game's packet keys and values of
// a car in motion, a SessionState relaying them, and one datagram of each
// kind. Header only: it stands on the protocol code alone, as kw-bench-net and
// the fuzz targets need.
#pragma once

#include "net/lobbynet/JsonValues.h"

#include <string>
#include <vector>

namespace sessionsamples
{
    // The car state packet of one car (about 400 bytes): floats written as the
    // game writes them, widened to double.
    inline std::string carState(unsigned car)
    {
        const float f = static_cast<float>(car);
        const lobbynet::Json packet = {
            {"isAcc", car % 2 == 0},
            {"isBrake", car % 3 == 0},
            {"lap", 2 + car % 3},
            {"lappos", static_cast<double>(0.3137f + 0.01f * f)},
            {"rotw", static_cast<double>(0.9238795f)},
            {"rotx", static_cast<double>(0.0123f * f)},
            {"roty", static_cast<double>(0.38268343f)},
            {"rotz", static_cast<double>(-0.0045f * f)},
            {"steering", static_cast<double>(-0.25f + 0.05f * f)},
            {"timestamp", 183250u + 17u * car},
            {"velangx", static_cast<double>(0.0021f * f)},
            {"velangy", static_cast<double>(0.731f - 0.1f * f)},
            {"velangz", static_cast<double>(-0.0013f)},
            {"velx", static_cast<double>(31.418f + f)},
            {"vely", static_cast<double>(-0.27f)},
            {"velz", static_cast<double>(-18.9071f - f)},
            {"x", static_cast<double>(1254.6871f + 13.1f * f)},
            {"y", static_cast<double>(21.30127f)},
            {"z", static_cast<double>(-873.2291f - 7.3f * f)},
        };
        return lobbynet::dumpJson(packet);
    }

    // A SessionState with players "player0".. each carrying its car state.
    inline std::string sessionState(unsigned players)
    {
        lobbynet::Json records = lobbynet::Json::array();
        for(unsigned i = 0; i < players; ++i)
            records.push_back({{"name", "player" + std::to_string(i)},
                               {"data", carState(i)},
                               {"timestamp", 183000u + 350u * i},
                               {"alive", true},
                               {"weak", i == players - 1}});
        return lobbynet::dumpJson({{"jsonClass", "BackendMessage$SessionState"},
                                   {"data", lobbynet::dumpJson(records)},
                                   {"sharedData", ""},
                                   {"sharedTimestamp", 183100u}});
    }

    // One datagram of each kind the session host sends, a full room's
    // SessionState among them (seeds for the readers' fuzz targets).
    inline std::vector<std::string> hostDatagrams()
    {
        return {
            R"({"jsonClass":"BackendMessage$Start"})",
            sessionState(12),
            R"({"jsonClass":"BackendMessage$SessionState","data":"[{\"name\":\"ann\"},{\"name\":\"ann\",\"alive\":true}]","sharedData":"[]","sharedTimestamp":12})",
            R"({"jsonClass":"BackendMessage$Sync","syncId":7,"seqIdx":1025})",
            R"({"jsonClass":"BackendMessage$KeepAlive","timestamp":123456})",
            R"({"jsonClass":"BackendMessage$Ack","seqIdx":1023})",
            R"({"jsonClass":"BackendMessage$ClockSync","id":254,"requestTime":1000,"responseTime":98765})",
            R"({"jsonClass":"BackendMessage$Quit","playerName":"bob"})",
            R"({"jsonClass":"BackendMessage$Message","sender":"bob","data":"gg"})",
        };
    }
}
