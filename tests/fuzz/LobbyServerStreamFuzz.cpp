// kw-lobby's reading of a client's TCP stream: the input is what one client
// sends, cut into requests by the stream cutter and handed to the room rules, as
// a connection does. It is fed twice into a lobby where ann hosts "r1" with bob:
// whole as ann's stream (the host's paths) and in 5-byte reads as a stranger's.
#include "FuzzTarget.h"

#include "ClientStream.h"
#include "Rooms.h"

#include "net/lobbynet/NetLog.h"
#include "net/lobbynet/Protocol.h"

namespace
{
    class FakeLauncher : public SessionLauncher
    {
    public:
        std::optional<Launched> launch(const std::string& roomName, const std::vector<LaunchMember>&,
                                       const std::string&) override
        {
            // Every other start finds no free port.
            if(++mStarts % 2 == 0)
                return std::nullopt;
            return Launched{9000, roomName, static_cast<uint32_t>(mStarts)};
        }

    private:
        int mStarts = 0;
    };

    std::string envelop(const char* inner)
    {
        return lobbynet::dumpJson(lobbynet::Json{{"jsonClass", lobbynet::frontend::Envelop}, {"roomName", "r1"}, {"data", inner}});
    }

    const std::string createRoom = R"({"jsonClass":"FrontendMessage$CreateRoom","playerName":"ann","roomName":"r1",)"
                                   R"("description":"1.21.0","playersLimit":12,"playersReserved":3,"userParam":""})";
    const std::string joinRoom = R"({"jsonClass":"FrontendMessage$JoinRoom","playerName":"bob","roomName":"r1"})";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (lobbynet::setNetLogSink([](const std::string&, bool) {}), true);
    (void)quiet;
    FakeLauncher launcher;
    Rooms rooms(launcher);
    ClientStream ann(rooms, 1), bob(rooms, 2), stranger(rooms, 3);
    ann.feed(createRoom.data(), createRoom.size());
    bob.feed(joinRoom.data(), joinRoom.size());

    const char* bytes = reinterpret_cast<const char*>(data);
    ann.feed(bytes, size);
    for(size_t at = 0; at < size; at += 5)
    {
        if(!stranger.feed(bytes + at, std::min<size_t>(5, size - at)))
            break;
    }
    rooms.sessionEnded(1);
    rooms.roomList(lobbynet::MaxDatagramBytes);
    rooms.disconnect(1);
    rooms.disconnect(3);
    rooms.takeOutgoing();
    return 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    const std::string chat = envelop(R"({"jsonClass":"FrontendMessage$Message","sender":"x","data":"hi","toSelf":true})");
    return {
        createRoom,
        joinRoom,
        R"({"jsonClass":"FrontendMessage$CloseRoom"})",
        R"({"jsonClass":"FrontendMessage$GetRooms"})",
        envelop(R"({"jsonClass":"FrontendMessage$Reconfigure","playersLimit":6,"playersReserved":2})"),
        envelop(R"({"jsonClass":"FrontendMessage$LeaveRoom"})"),
        envelop(R"({"jsonClass":"FrontendMessage$EjectPlayer","playerName":"bob"})"),
        envelop(R"({"jsonClass":"FrontendMessage$StartSession","data":"{\"aidata\":[]}"})"),
        chat,
        // A stream of several, as a busy client's reads join them.
        R"({"jsonClass":"FrontendMessage$JoinRoom","playerName":"cid","roomName":"r1"} )" + chat +
            envelop(R"({"jsonClass":"FrontendMessage$StartSession","data":""})") +
            envelop(R"({"jsonClass":"FrontendMessage$StartSession","data":""})") + createRoom,
    };
}
