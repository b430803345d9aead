// One lobby Update of a room of 12 players, as the lobby client takes it in while
// the lobby screen polls once a frame (goal: under 10 µs):
//   LobbyUpdateRead     reading the value and taking the room over, as receive
//                       does once the value is cut from the stream;
//   LobbyUpdateReceive  the whole way on loopback: the server writes the Update,
//                       Lobby::receive reads, frames, checks and reports it
//                       (the socket calls of both ends included).
// Run: build/bench/kw-bench-net --benchmark_filter=Lobby
#include "net/lobbynet/Lobby.h"
#include "net/lobbynet/LobbyMessage.h"
#include "net/lobbynet/RoomFixtures.h"

#include <SFML/Network/TcpListener.hpp>
#include <SFML/Network/TcpSocket.hpp>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <thread>

namespace
{
    constexpr unsigned RoomPlayers = 12;

    lobbynet::RoomInfo fullRoom()
    {
        std::vector<std::string> players;
        for(unsigned i = 0; i < RoomPlayers; ++i)
            players.push_back("player" + std::to_string(i));
        return makeRoom("Sunday evening cup", "player0", players);
    }

    std::string updateText()
    {
        return lobbynet::dumpJson({{"jsonClass", "FrontendMessage$Update"},
                                   {"flags", 2},
                                   {"sender", "player11"},
                                   {"room", fullRoom().toJson()}});
    }

    class CountingLobbyCallback : public lobbynet::LobbyCallback
    {
    public:
        void onRoomUpdate(lobbynet::Lobby*, const lobbynet::RoomInfo& room, const std::string& playerName,
                          unsigned char flags) override
        {
            mUpdates += room.players.size() + playerName.size() + flags;
        }
        size_t mUpdates = 0;
    };

    void sendAll(sf::TcpSocket& socket, const std::string& text)
    {
        if(socket.send(text.data(), text.size()) != sf::Socket::Done)
            throw std::runtime_error("bench server: send failed");
    }
}

static void LobbyUpdateRead(benchmark::State& state)
{
    const std::string text = updateText();
    lobbynet::RoomInfo room = fullRoom();
    CountingLobbyCallback callback;
    for(auto _ : state)
    {
        lobbynet::LobbyMessage message = lobbynet::LobbyMessage::read(text);
        if(message.type != lobbynet::LobbyMessage::Type::Update)
            state.SkipWithError("the update was refused");
        room.swap(message.room);
        callback.onRoomUpdate(nullptr, room, message.sender, message.flags);
    }
    benchmark::DoNotOptimize(callback.mUpdates);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(LobbyUpdateRead);

static void LobbyUpdateReceive(benchmark::State& state)
{
    sf::TcpListener listener;
    if(listener.listen(sf::Socket::AnyPort, sf::IpAddress::LocalHost) != sf::Socket::Done)
    {
        state.SkipWithError("cannot listen on loopback");
        return;
    }
    // The server's part of getting into a room: greet, read the create, answer with the room.
    sf::TcpSocket server;
    std::thread setUp([&] {
        if(listener.accept(server) != sf::Socket::Done)
            return;
        sendAll(server, R"({"jsonClass":"FrontendMessage$Greeting","verMajor":0,"verMinor":8})");
        char request[4096];
        std::size_t received = 0;
        server.receive(request, sizeof request, received);
        sendAll(server, lobbynet::dumpJson(fullRoom().toJson()));
    });
    CountingLobbyCallback callback;
    std::unique_ptr<lobbynet::Lobby> lobby;
    try
    {
        lobby = std::make_unique<lobbynet::Lobby>("127.0.0.1", listener.getLocalPort());
        lobby->createRoom("player0", "Sunday evening cup", "about Sunday evening cup", 12, 0, &callback);
    }
    catch(const std::exception& e)
    {
        setUp.join();
        state.SkipWithError(e.what());
        return;
    }
    setUp.join();
    if(!lobby->isInRoom())
    {
        state.SkipWithError("the room was not entered");
        return;
    }

    const std::string text = updateText();
    for(auto _ : state)
    {
        sendAll(server, text);
        int handled = 0;
        while(handled == 0 && lobby->isConnected())
            handled = lobby->receive();
        if(handled == 0)
        {
            state.SkipWithError("the connection was lost");
            break;
        }
    }
    benchmark::DoNotOptimize(callback.mUpdates);
    lobby.reset();
}
BENCHMARK(LobbyUpdateReceive);
