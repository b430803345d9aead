// kw-lobby under a lobby's load: one real kw-lobby on loopback, 500 clients in
// 100 rooms of 5, each client saying one chat line a second to its room for 20 s.
// Run twice: room mates' lines spread over the second, and said at once. Reports
// the lines relayed per second, the relay time (send to arrival at each other
// member; median and 99th percentile), how many clients the server held, and its
// memory from /proc (VmRSS at the end, VmHWM the peak). Goals: all 500 held,
// p99 under 100 ms. Each room's clients come from an address of their own
// (127.0.1.N), as players on their own machines would, within kw-lobby's
// connections per address; a line a second is far within each member's budget
// of Messages, and lines_lost counts any that did not arrive all the same.
//
//   cmake --build build -j2 --target kw-bench-net
//   build/bench/kw-bench-net --benchmark_filter=LobbyServer
//
// KW_LOBBY_BENCH_PROGRAM=/path/to/kw-lobby runs another build of the server
// under the same load, to compare two builds like with like.
//
// The clients run on one Asio loop in this process, which raises its own
// open-file limit (setrlimit) to hold their 500 sockets; kw-lobby raises its own.
#include "support/LobbyProcess.h"

#include "net/lobbynet/JsonFramer.h"
#include "net/lobbynet/JsonValues.h"

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
    using Clock = std::chrono::steady_clock;
    using lobbynet::Json;

    constexpr int Rooms = 100;
    constexpr int PerRoom = 5;
    constexpr int Clients = Rooms * PerRoom;
    constexpr auto ChatTime = std::chrono::seconds(20);
    constexpr auto SetupLimit = std::chrono::seconds(60);

    void raiseOpenFileLimit(rlim_t wanted)
    {
        rlimit limit{};
        if(getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < wanted)
        {
            limit.rlim_cur = std::min(wanted, limit.rlim_max);
            setrlimit(RLIMIT_NOFILE, &limit);
        }
    }

    // A line of /proc/<pid>/status in kB ("VmRSS", "VmHWM"), or -1.
    long procStatusKb(pid_t pid, const std::string& key)
    {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while(std::getline(status, line))
        {
            if(line.rfind(key + ":", 0) == 0)
                return std::stol(line.substr(key.size() + 1));
        }
        return -1;
    }

    struct Load;

    // One lobby client: greets, creates or joins its room, then chats and times
    // what its room mates say.
    struct Client
    {
        enum class Stage { Connecting, Greeted, Creating, Joining, InRoom };

        Client(asio::io_context& io, Load& load, int index) : socket(io), load(load), index(index) {}

        void send(const Json& message);
        void read();
        void onMessage(const std::string& text);
        std::string roomName() const { return "room" + std::to_string(index / PerRoom); }
        bool isHost() const { return index % PerRoom == 0; }

        asio::ip::tcp::socket socket;
        Load& load;
        int index;
        Stage stage = Stage::Connecting;
        // Each room from a loopback address of its own.
        std::string localAddress() const { return "127.0.1." + std::to_string(1 + index / PerRoom); }
        lobbynet::JsonFramer framer{1 << 20};
        std::array<char, 16384> buffer{};
        Clock::time_point nextSay{};
    };

    struct Load
    {
        asio::io_context io;
        std::vector<std::unique_ptr<Client>> clients;
        std::array<bool, Rooms> roomReady{};
        int inRoom = 0;
        bool chatting = false;
        std::vector<double> relayMs;
        long long said = 0;

        void joinWaitingGuests(int room)
        {
            for(int i = room * PerRoom + 1; i < (room + 1) * PerRoom; ++i)
            {
                Client& guest = *clients[static_cast<size_t>(i)];
                if(guest.stage == Client::Stage::Greeted)
                {
                    guest.stage = Client::Stage::Joining;
                    guest.send({{"jsonClass", "FrontendMessage$JoinRoom"}, {"playerName", "p" + std::to_string(i)},
                                {"roomName", guest.roomName()}});
                }
            }
        }
    };

    void Client::send(const Json& message)
    {
        auto text = std::make_shared<std::string>(message.dump());
        asio::async_write(socket, asio::buffer(*text), [text](const asio::error_code&, size_t) {});
    }

    void Client::read()
    {
        socket.async_read_some(asio::buffer(buffer), [this](const asio::error_code& ec, size_t size) {
            if(ec)
                return;
            framer.append(buffer.data(), size);
            std::string value;
            while(framer.next(value) == lobbynet::JsonFramer::Result::Value)
                onMessage(value);
            read();
        });
    }

    void Client::onMessage(const std::string& text)
    {
        const Clock::time_point now = Clock::now();
        const std::optional<Json> message = lobbynet::parseJsonObject(text);
        if(!message)
            return;
        const std::string type = message->value("jsonClass", "");
        switch(stage)
        {
        case Stage::Connecting:
            stage = Stage::Greeted;
            if(isHost())
            {
                stage = Stage::Creating;
                send({{"jsonClass", "FrontendMessage$CreateRoom"}, {"playerName", "p" + std::to_string(index)},
                      {"roomName", roomName()}, {"description", "bench"}, {"playersLimit", 12},
                      {"playersReserved", 0}, {"userParam", ""}});
            }
            else if(load.roomReady[static_cast<size_t>(index / PerRoom)])
                load.joinWaitingGuests(index / PerRoom);
            break;
        case Stage::Creating:
            stage = Stage::InRoom;
            ++load.inRoom;
            load.roomReady[static_cast<size_t>(index / PerRoom)] = true;
            load.joinWaitingGuests(index / PerRoom);
            break;
        case Stage::Joining:
            stage = Stage::InRoom;
            ++load.inRoom;
            break;
        case Stage::Greeted:
            break;
        case Stage::InRoom:
            if(load.chatting && type == "FrontendMessage$Message")
            {
                const long long sent = std::stoll(message->value("data", "0"));
                const long long at = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
                load.relayMs.push_back(static_cast<double>(at - sent) / 1000.0);
            }
            break;
        }
    }

    void tick(Load& load, asio::steady_timer& timer, Clock::time_point end)
    {
        const Clock::time_point now = Clock::now();
        if(now >= end)
            return;
        for(auto& client : load.clients)
        {
            if(client->stage != Client::Stage::InRoom || now < client->nextSay)
                continue;
            client->nextSay += std::chrono::seconds(1);
            const long long at = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
            const Json inner{{"jsonClass", "FrontendMessage$Message"}, {"sender", ""}, {"data", std::to_string(at)},
                             {"toSelf", false}};
            client->send({{"jsonClass", "FrontendMessage$Envelop"}, {"roomName", client->roomName()}, {"data", inner.dump()}});
            ++load.said;
        }
        timer.expires_after(std::chrono::milliseconds(2));
        timer.async_wait([&load, &timer, end](const asio::error_code& ec) {
            if(!ec)
                tick(load, timer, end);
        });
    }

    void runUntil(asio::io_context& io, Clock::time_point end, const std::function<bool()>& done)
    {
        while(!done() && Clock::now() < end)
        {
            io.run_for(std::chrono::milliseconds(10));
            io.restart();
        }
    }
}

static void LobbyServerChat(benchmark::State& state)
{
    raiseOpenFileLimit(4096);
    for(auto _ : state)
    {
        const char* program = std::getenv("KW_LOBBY_BENCH_PROGRAM");
        LobbyProcess lobby(program && *program ? program : KW_LOBBY_PROGRAM, {"--max-clients", "1000"});
        Load load;
        const asio::ip::tcp::endpoint server(asio::ip::make_address("127.0.0.1"), lobby.port());
        for(int i = 0; i < Clients; ++i)
        {
            load.clients.push_back(std::make_unique<Client>(load.io, load, i));
            Client& client = *load.clients.back();
            asio::error_code bound;
            client.socket.open(asio::ip::tcp::v4(), bound);
            client.socket.bind({asio::ip::make_address(client.localAddress()), 0}, bound);
            client.socket.async_connect(server, [&client](const asio::error_code& ec) {
                if(!ec)
                {
                    client.socket.set_option(asio::ip::tcp::no_delay(true));
                    client.read();
                }
            });
        }
        runUntil(load.io, Clock::now() + SetupLimit, [&] { return load.inRoom == Clients; });
        if(load.inRoom != Clients)
        {
            state.SkipWithError(("only " + std::to_string(load.inRoom) + " clients got into their rooms").c_str());
            break;
        }

        // Each client says its line at its own moment of the second, 2 ms after the
        // one before. Spread: room mates 200 ms apart. Together: a room's five lines
        // within 8 ms, so each member's paced sends (20 ms apart) queue them.
        const bool together = state.range(0) == 1;
        const Clock::time_point start = Clock::now();
        for(int i = 0; i < Clients; ++i)
        {
            const int slot = together ? i : (i % PerRoom) * Rooms + i / PerRoom;
            load.clients[static_cast<size_t>(i)]->nextSay = start + std::chrono::microseconds(slot * 1000000 / Clients);
        }
        load.chatting = true;
        asio::steady_timer timer(load.io);
        tick(load, timer, start + ChatTime);
        runUntil(load.io, start + ChatTime, [] { return false; });
        // The last lines still on their way.
        runUntil(load.io, Clock::now() + std::chrono::milliseconds(500), [] { return false; });
        const double seconds = std::chrono::duration<double>(ChatTime).count();

        std::vector<double> times = load.relayMs;
        std::sort(times.begin(), times.end());
        auto percentile = [&](double p) {
            return times.empty() ? -1.0 : times[std::min(times.size() - 1, static_cast<size_t>(p * static_cast<double>(times.size())))];
        };
        state.counters["clients_held"] = load.inRoom;
        state.counters["lines_said"] = static_cast<double>(load.said);
        state.counters["relayed_per_s"] = static_cast<double>(times.size()) / seconds;
        state.counters["lines_lost"] = static_cast<double>(load.said * (PerRoom - 1)) - static_cast<double>(times.size());
        state.counters["relay_p50_ms"] = percentile(0.50);
        state.counters["relay_p99_ms"] = percentile(0.99);
        state.counters["relay_max_ms"] = times.empty() ? -1.0 : times.back();
        state.counters["server_rss_kb"] = static_cast<double>(procStatusKb(lobby.pid(), "VmRSS"));
        state.counters["server_hwm_kb"] = static_cast<double>(procStatusKb(lobby.pid(), "VmHWM"));
        for(auto& client : load.clients)
        {
            asio::error_code ignored;
            client->socket.close(ignored);
        }
    }
}
BENCHMARK(LobbyServerChat)->ArgName("roomSaysTogether")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
