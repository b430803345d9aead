// The quick reading of the network's flat texts (simdjson) against nlohmann
// alone, whatever the bytes: a value the quick reading gives is the very value
// nlohmann gives (number types and float bits included), and the readers built
// on it, the session datagram and the car state packet and shared data, yield
// the same with either reading. The strings of a value are checked the same
// way, as a SessionState carries its player records and their car states in
// strings. Any difference traps. Run it with -dict=tests/fuzz/FlatJson.dict.
#include "FuzzTarget.h"

#include "net/CarStatePackets.h"
#include "net/MultiplayerController.h"
#include "net/lobbynet/FlatJson.h"
#include "net/lobbynet/SameJson.h"
#include "net/lobbynet/SessionDatagram.h"
#include "support/CarStates.h"
#include "support/SessionSamples.h"

#include <cstring>

namespace
{
    using lobbynet::Json;
    using lobbynet::JsonReading;
    using lobbynet::SessionDatagram;

    template <typename T> bool sameBits(const T& a, const T& b)
    {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }

    bool sameCar(const MultiplayerSessionData& a, const MultiplayerSessionData& b)
    {
        return sameBits(a.position, b.position) && sameBits(a.rotation, b.rotation) &&
               sameBits(a.velocity, b.velocity) && sameBits(a.angularVelocity, b.angularVelocity) &&
               a.isAcc == b.isAcc && a.isBrake == b.isBrake && sameBits(a.steering, b.steering) &&
               a.timestamp == b.timestamp && a.lap == b.lap && sameBits(a.lapPosition, b.lapPosition);
    }

    bool samePackets(const std::optional<carstate::Packets>& a, const std::optional<carstate::Packets>& b)
    {
        if(a.has_value() != b.has_value())
            return false;
        if(!a)
            return true;
        if(a->size() != b->size())
            return false;
        for(size_t i = 0; i < a->size(); ++i)
        {
            const auto& x = (*a)[i];
            const auto& y = (*b)[i];
            if(x.has_value() != y.has_value() || (x && !sameCar(*x, *y)))
                return false;
        }
        return true;
    }

    bool samePlayer(const lobbynet::PlayerData& a, const lobbynet::PlayerData& b)
    {
        return a.data == b.data && a.timestamp == b.timestamp && a.alive == b.alive && a.weak == b.weak;
    }

    bool sameDatagram(const SessionDatagram& a, const SessionDatagram& b)
    {
        if(a.kind != b.kind || a.jsonClass != b.jsonClass || a.refusal != b.refusal ||
           a.players.size() != b.players.size() || !samePlayer(a.shared, b.shared) || a.syncId != b.syncId ||
           a.seqIdx != b.seqIdx || a.timestamp != b.timestamp || a.clockId != b.clockId ||
           a.requestTime != b.requestTime || a.responseTime != b.responseTime || a.playerName != b.playerName ||
           a.sender != b.sender || a.text != b.text)
            return false;
        for(auto ai = a.players.begin(), bi = b.players.begin(); ai != a.players.end(); ++ai, ++bi)
        {
            if(ai->first != bi->first || !samePlayer(ai->second, bi->second))
                return false;
        }
        return true;
    }

    // The texts inside text's strings are checked too, down to levels deeper:
    // a SessionState's records, then their car states. Datagrams come only at
    // the top (they read their records themselves).
    void check(const std::string& text, int levels, bool top)
    {
        const std::optional<Json> quick = lobbynet::FlatJson::read(text);
        const std::optional<Json> reference = lobbynet::parseJson(text);
        if(quick && (!reference || !lobbynettest::sameJson(*quick, *reference)))
            __builtin_trap();
        if(top && !sameDatagram(SessionDatagram::read(text, JsonReading::Quick),
                                SessionDatagram::read(text, JsonReading::Nlohmann)))
            __builtin_trap();
        for(const bool inArray : {false, true})
        {
            if(!samePackets(carstate::readPackets(text, inArray, JsonReading::Quick),
                            carstate::readPackets(text, inArray, JsonReading::Nlohmann)))
                __builtin_trap();
        }
        if(levels == 0 || !reference || !reference->is_structured())
            return;
        for(const Json& element : *reference)
        {
            if(element.is_string())
                check(element.get<std::string>(), levels - 1, false);
            else if(element.is_object())
            {
                for(const Json& member : element)
                {
                    if(member.is_string())
                        check(member.get<std::string>(), levels - 1, false);
                }
            }
        }
    }

    std::string carPacket(unsigned car)
    {
        return MultiplayerController::fillDataPacket(carstates::movingCar(car), 183250 + car);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    check(std::string(reinterpret_cast<const char*>(data), size), 2, true);
    return 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    std::vector<std::string> shared;
    for(unsigned car = 0; car < MultiplayerController::MaxAICars; ++car)
        shared.push_back(carPacket(car));
    const auto joined = [&](size_t count) {
        std::string text = "[";
        for(size_t i = 0; i < count; ++i)
            text += (i ? "," : "") + shared[i];
        return text + "]";
    };
    std::vector<std::string> seeds = {
        sessionsamples::sessionState(1),
        sessionsamples::carState(3),
        carPacket(0),
        joined(11),
        joined(2),
        "[7," + carPacket(1) + ",{\"y\":1},null,\"x\"]",
        "{\"boost\":[1,{\"x\":\"no\"}]," + carPacket(2).substr(1),
        carPacket(4).substr(0, carPacket(4).size() - 1) + ",\"x\":\"far\"}",
        R"({"jsonClass":"BackendMessage$Ack","seqIdx":1023.5})",
        // Escapes, code points and surrogates, good and lone.
        R"({"a":"\u0000x","b":"\ud83d\ude00","c":"\u00e9\u20AC\uffff","d":"\/\b\f\n\r\t\"\\"})",
        R"({"a":"\ud800"})",
        R"({"a":"\udc00x"})",
        R"({"a":"\ud800\u0041"})",
        R"({"a":"\ud800\n"})",
        R"({"a":"\q","b":"\u12G4","c":"\u12"})",
        R"({"\u006a\u0073onClass":"BackendMessage$Ack"})",
        // Raw UTF-8, well-formed and not (overlong, surrogate, past U+10FFFF, cut).
        "{\"a\":\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\"}",
        "{\"a\":\"\xC0\x80\",\"b\":\"\xED\xA0\x80\",\"c\":\"\xF4\x90\x80\x80\"}",
        "{\"a\":\"\xE0\x9F\xBF\",\"b\":\"\xF0\x8F\xBF\xBF\",\"c\":\"\xE2\x82\"}",
        "{\"a\":\"tab\there\"}",
        // Numbers at the limits of nlohmann's integer types, and floats.
        R"([0,-0,1,-1,18446744073709551615,-9223372036854775808,9223372036854775807])",
        R"({"a":18446744073709551616})",
        R"({"a":-9223372036854775809})",
        R"({"a":1.5,"b":-0.0,"c":1e3,"d":1E-3,"e":-0.5e+2})",
        R"([2.2250738585072011e-308,4.9e-324,2.4703282292062328e-324,1e-400,-1e-400,3.4028235e38])",
        R"({"a":1e400})",
        R"({"a":01})",
        R"({"a":-})",
        R"({"a":1.})",
        R"({"a":.5})",
        // Nesting past the flat shapes, and repeated keys.
        R"({"a":{"b":1}})",
        R"([[1],{"a":[2]}])",
        std::string(200, '[') + std::string(200, ']'),
        R"({"a":1,"a":"x","b":true,"b":null})",
        R"([{"k":1,"k":2},{}])",
        // Whitespace everywhere, literals, empties, trailing bytes, a byte-order mark.
        " \t\r\n[ { \"a\" : true , \"b\"\n:\rfalse } , null , \"s\" ]\r\n ",
        R"({"a":tru})",
        R"({"a":truex})",
        R"({"a":nul,"b":fals})",
        "{}",
        "[]",
        R"({"":""})",
        R"({"a":1},)",
        R"({"a":1,})",
        R"([1,])",
        R"({a:1})",
        "\xEF\xBB\xBF{\"a\":1}",
        "\xEF\xBB{\"a\":1}",
        "",
        "7",
    };
    for(std::string& datagram : sessionsamples::hostDatagrams())
        seeds.push_back(std::move(datagram));
    return seeds;
}
