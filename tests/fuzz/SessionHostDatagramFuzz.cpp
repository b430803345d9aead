// kw-lobby's session host reading one datagram: the rules it runs on every
// datagram it receives, without sockets, once in a session still waiting for
// its players and once in a running one, followed by the tick that builds the
// state every player gets.
#include "FuzzTarget.h"

#include "SessionHostRules.h"

#include "net/lobbynet/JsonValues.h"
#include "net/lobbynet/NetLog.h"
#include "net/lobbynet/Protocol.h"

namespace
{
    using lobbynet::Json;
    namespace backend = lobbynet::backend;

    constexpr uint32_t SessionId = 4242;
    const asio::ip::address Loopback = asio::ip::make_address("127.0.0.1");
    const SessionHostRules::Endpoint Alice{Loopback, 40001};
    const SessionHostRules::Endpoint Bob{Loopback, 40002};

    std::string envelope(const Json& inner)
    {
        return lobbynet::dumpJson(
            {{"jsonClass", backend::Envelop}, {"sessionId", SessionId}, {"data", lobbynet::dumpJson(inner)}});
    }

    SessionHostRules makeRules()
    {
        return SessionHostRules(SessionId, "fuzz", {{"alice", Loopback}, {"bob", Loopback}}, "alice", 0);
    }

    void check(const SessionHostRules::Outbox& out)
    {
        for(const SessionHostRules::Outgoing& outgoing : out)
        {
            if(!outgoing.bytes || outgoing.bytes->size() > lobbynet::MaxDatagramBytes)
                __builtin_trap();   // the host would send what no client may read
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Every hostile input is logged as dropped: quiet, or the run is all writing.
    static const bool quiet = (lobbynet::setNetLogSink([](const std::string&, bool) {}), true);
    (void)quiet;
    const std::string datagram(reinterpret_cast<const char*>(data), size);
    SessionHostRules::Outbox out;

    SessionHostRules waiting = makeRules();
    waiting.receive(datagram, Alice, 10, out);
    waiting.tick(50, out);
    check(out);
    out.clear();

    SessionHostRules running = makeRules();
    running.receive(envelope({{"jsonClass", backend::Ready}, {"playerName", "alice"}}), Alice, 0, out);
    running.receive(envelope({{"jsonClass", backend::Ready}, {"playerName", "bob"}}), Bob, 0, out);
    running.receive(envelope({{"jsonClass", backend::ClockSync}, {"id", 1}, {"requestTime", 0}}), Bob, 0, out);
    running.receive(datagram, Alice, 20, out);
    running.flush(20, out);
    running.tick(50, out);
    check(out);
    return 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    const Json update = {{"jsonClass", backend::Update},  {"playerName", "alice"}, {"timestamp", 12345},
                         {"forceBroadcast", false},         {"data", "{\"pos\":[1.5,2,3]}"},
                         {"sharedData", "[{\"ai\":1}]"}};
    return {
        envelope({{"jsonClass", backend::Ready}, {"playerName", "alice"}}),
        envelope(update),
        envelope({{"jsonClass", backend::Message}, {"sender", "alice"}, {"data", "hello"}}),
        envelope({{"jsonClass", backend::KeepAlive}, {"playerName", "alice"}, {"timestamp", 99}}),
        envelope({{"jsonClass", backend::RequestSync}, {"playerName", "alice"}, {"delay", 5}, {"syncId", 7}, {"seqIdx", 3}}),
        envelope({{"jsonClass", backend::RequestSync}, {"playerName", "alice"}, {"delay", 5}, {"syncId", 7},
                  {"seqIdx", backend::SeqIdxUnreliable}}),
        envelope({{"jsonClass", backend::ClockSync}, {"id", 1}, {"requestTime", 1000}, {"responseTime", 0}}),
        envelope({{"jsonClass", backend::Quit}, {"playerName", "alice"}}),
    };
}
