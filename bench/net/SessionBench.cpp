// The session client's work for one SessionState of a full room (12 players,
// each with a car state): the reading alone, and the whole road from the socket
// to the listener through Session::receive on loopback. Goal: under 20 us.
#include "net/lobbynet/Session.h"
#include "net/lobbynet/SessionDatagram.h"
#include "support/SessionSamples.h"

#include <SFML/Network/IpAddress.hpp>
#include <SFML/Network/UdpSocket.hpp>
#include <benchmark/benchmark.h>

#include <thread>

namespace
{
    class CountingSessionCallback : public lobbynet::SessionCallback
    {
    public:
        void onUpdate(lobbynet::Session*, const std::map<std::string, lobbynet::PlayerData>& players,
                      const lobbynet::PlayerData&) override
        {
            seen += players.size();
        }
        size_t seen = 0;
    };
}

static void SessionStateRead(benchmark::State& state)
{
    const std::string text = sessionsamples::sessionState(12);
    for(auto _ : state)
    {
        lobbynet::SessionDatagram datagram = lobbynet::SessionDatagram::read(text);
        benchmark::DoNotOptimize(datagram.players);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(SessionStateRead);

// Sending the datagram from the host's socket is part of each round, so this is
// an upper bound of what the game pays per SessionState.
static void SessionStateReceive(benchmark::State& state)
{
    sf::UdpSocket host;
    if(host.bind(sf::Socket::AnyPort, sf::IpAddress::LocalHost) != sf::Socket::Done)
    {
        state.SkipWithError("cannot bind");
        return;
    }
    CountingSessionCallback callback;
    lobbynet::Session session("127.0.0.1", host.getLocalPort(), "player0", "bench", 1);
    sf::IpAddress client;
    unsigned short clientPort = 0;
    std::thread answer([&] {
        char buffer[65536];
        std::size_t received = 0;
        if(host.receive(buffer, sizeof buffer, received, client, clientPort) == sf::Socket::Done)
            host.send("{\"jsonClass\":\"BackendMessage$Start\"}", 36, client, clientPort);
    });
    session.startup(&callback, 10000);
    answer.join();

    const std::string text = sessionsamples::sessionState(12);
    for(auto _ : state)
    {
        host.send(text.data(), text.size(), client, clientPort);
        unsigned tries = 0;
        while(session.receive() == 0)
        {
            if(++tries == 10000000)
            {
                state.SkipWithError("the datagram never arrived");
                return;
            }
        }
    }
    state.counters["players"] = static_cast<double>(callback.seen) / static_cast<double>(state.iterations());
}
BENCHMARK(SessionStateReceive);
