// What the lobby server sends, read the lobby client's way: the input is the TCP
// stream, cut into reads of a size its first byte picks, framed into whole values
// and each value read as one message (an accepted room taken over as the client
// does); the whole input is also read as a room-list reply.
#include "FuzzTarget.h"

#include "net/lobbynet/JsonFramer.h"
#include "net/lobbynet/LobbyMessage.h"
#include "net/lobbynet/RoomFixtures.h"

#include <cstdlib>

namespace
{
    // Small enough that the fuzzer reaches the overflow of an unfinished value.
    constexpr size_t FuzzValueCap = 4096;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t step = size > 0 ? 1 + data[0] % 97 : 1;
    lobbynet::JsonFramer framer(FuzzValueCap);
    lobbynet::RoomInfo current;
    for(size_t at = 0; at < size; at += step)
    {
        framer.append(input.substr(at, step));
        std::string value;
        for(;;)
        {
            const lobbynet::JsonFramer::Result result = framer.next(value);
            if(result == lobbynet::JsonFramer::Result::NeedMore)
                break;
            if(result == lobbynet::JsonFramer::Result::Overflow)
                continue;
            lobbynet::LobbyMessage message = lobbynet::LobbyMessage::read(value);
            // What the client keeps must be what it checked.
            if(message.type == lobbynet::LobbyMessage::Type::SessionStarted && message.port == 0)
                std::abort();
            if(message.type == lobbynet::LobbyMessage::Type::Update ||
               message.type == lobbynet::LobbyMessage::Type::ReconfigureSucc)
                current.swap(message.room);
        }
    }
    lobbynet::LobbyMessage::readRoomList(input);
    return 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    const std::string room = roomText("room", "ann", {"ann", "bob", "cy"}, 3);
    std::vector<std::string> seeds = {
        R"({"jsonClass":"FrontendMessage$Greeting","verMajor":0,"verMinor":8})",
        R"({"jsonClass":"FrontendMessage$Update","flags":2,"sender":"bob","room":)" + room + "}",
        R"({"jsonClass":"FrontendMessage$SessionStarted","port":5000,"name":"race","id":4294967295,"data":"{\"aidata\":[]}"})",
        R"({"jsonClass":"FrontendMessage$Ejected","flags":16})",
        R"({"jsonClass":"FrontendMessage$Message","sender":"bob","data":"{\"type\":0,\"message\":\"hi\"}"})",
        R"({"jsonClass":"FrontendMessage$ReconfigureSucc","room":)" + room + "}",
        R"({"jsonClass":"FrontendMessage$ReconfigureSuck"})",
        "[" + room + "," + roomText("other", "ann", {}) + "]",
        "ROOM",
        "FULL\n",
    };
    // Everything in one stream, as a busy connection delivers it.
    std::string stream;
    for(const std::string& seed : seeds)
        stream += seed;
    seeds.push_back(stream);
    return seeds;
}
