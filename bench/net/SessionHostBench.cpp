// kw-lobby's session host under race load: sessions of 12 players on real
// loopback sockets, every player sending an Update every 50 ms and receiving
// the host's states. The hosts run the real host code on one event loop on a
// thread of their own, as kw-lobby does; the players run on two other threads.
// Goal: at least 50 such sessions with every player getting 20 states a second.
// "wildcard" binds the hosts to 0.0.0.0, as a lobby open to the network is:
// every answer then names the address it leaves from.
//
//   build/bench/kw-bench-net --benchmark_filter=SessionHost
//
// Counters: states_per_s (SessionState datagrams the players received),
// per_player_per_s, updates_per_s (sent by the players), host_cpu (the host
// thread's CPU time over wall time: 1.0 is one core), host_us_per_state (that
// time per state received, microseconds), players_cpu (the same for
// the players' two threads: a figure near 2 means the players, not the host,
// were the limit) and host_rss_MB (what the process grew by from creating the
// hosts to the end of the run; only the first case of a run shows it whole,
// later ones reuse what the earlier freed: filter for one case to measure it).
#include "SessionHost.h"

#include "net/lobbynet/JsonValues.h"
#include "net/lobbynet/NetLog.h"
#include "net/lobbynet/Protocol.h"

#include <asio/steady_timer.hpp>
#include <benchmark/benchmark.h>

#include <pthread.h>
#include <time.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
    using lobbynet::Json;
    namespace backend = lobbynet::backend;

    constexpr int PlayersPerSession = 12;
    constexpr auto UpdateEvery = std::chrono::microseconds(50000);
    constexpr int ClientThreads = 2;
    const asio::ip::address Loopback = asio::ip::make_address("127.0.0.1");

    // A car state as the game writes it: 19 numbers and flags, about 400 bytes.
    std::string carState(uint64_t timestamp)
    {
        return lobbynet::dumpJson({{"isAcc", true},         {"isBrake", false},       {"lap", 2},
                                   {"lappos", 0.4567891},    {"rotw", 0.70710678},    {"rotx", 0.0123456},
                                   {"roty", 0.70710678},     {"rotz", -0.0123456},    {"steering", -0.25},
                                   {"timestamp", timestamp}, {"velangx", 0.0012345},  {"velangy", 1.2345678},
                                   {"velangz", -0.0012345},  {"velx", 23.456789},     {"vely", -0.1234567},
                                   {"velz", -41.234567},     {"x", 1234.5678},        {"y", 12.345678},
                                   {"z", -987.65432}});
    }

    long residentKiB()
    {
        std::ifstream status("/proc/self/status");
        std::string key;
        long value = 0;
        while(status >> key)
        {
            if(key == "VmRSS:")
            {
                status >> value;
                return value;
            }
        }
        return 0;
    }

    double threadCpuSeconds(std::thread& thread)
    {
        clockid_t clock;
        timespec now{};
        if(pthread_getcpuclockid(thread.native_handle(), &clock) != 0 || clock_gettime(clock, &now) != 0)
            return 0.0;
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

    struct Counts
    {
        std::atomic<uint64_t> states{0};
        std::atomic<uint64_t> updates{0};
        std::atomic<uint64_t> starts{0};
        std::atomic<uint64_t> clockAnswers{0};
    };

    // One player's socket: counts what arrives, sends what it is told.
    class Player
    {
    public:
        Player(asio::io_context& io, std::string name, asio::ip::udp::endpoint host, uint32_t sessionId, Counts& counts)
            : mName(std::move(name))
            , mSocket(io, asio::ip::udp::endpoint(Loopback, 0))
            , mHost(host)
            , mSessionId(sessionId)
            , mCounts(counts)
            , mBuffer(lobbynet::MaxDatagramBytes + 1, '\0')
        {
            asio::socket_base::receive_buffer_size size(1 << 20);
            asio::error_code ignored;
            mSocket.set_option(size, ignored);
            receive();
        }

        void send(const Json& inner)
        {
            auto text = std::make_shared<std::string>(lobbynet::dumpJson(
                {{"jsonClass", backend::Envelop}, {"sessionId", mSessionId}, {"data", lobbynet::dumpJson(inner)}}));
            asio::error_code ignored;
            mSocket.send_to(asio::buffer(*text), mHost, 0, ignored);
        }
        void ready() { send({{"jsonClass", backend::Ready}, {"playerName", mName}}); }
        void clockSync() { send({{"jsonClass", backend::ClockSync}, {"id", 1}, {"requestTime", 0}, {"responseTime", 0}}); }
        void update(uint64_t timestamp)
        {
            send({{"jsonClass", backend::Update},
                  {"playerName", mName},
                  {"timestamp", timestamp},
                  {"forceBroadcast", false},
                  {"data", carState(timestamp)},
                  {"sharedData", ""}});
            mCounts.updates.fetch_add(1, std::memory_order_relaxed);
        }
        void close()
        {
            asio::error_code ignored;
            mSocket.close(ignored);
        }

    private:
        void receive()
        {
            mSocket.async_receive_from(asio::buffer(mBuffer), mFrom, [this](const asio::error_code& error, size_t size) {
                if(error == asio::error::operation_aborted || !mSocket.is_open())
                    return;
                if(!error)
                    count(size);
                receive();
            });
        }

        void count(size_t size)
        {
            // Only the type matters here: a search, not a parse.
            const std::string_view text(mBuffer.data(), size);
            if(text.find(backend::SessionState) != std::string_view::npos)
                mCounts.states.fetch_add(1, std::memory_order_relaxed);
            else if(text.find(backend::Start) != std::string_view::npos)
                mCounts.starts.fetch_add(1, std::memory_order_relaxed);
            else if(text.find(backend::ClockSync) != std::string_view::npos)
                mCounts.clockAnswers.fetch_add(1, std::memory_order_relaxed);
        }

        std::string mName;
        asio::ip::udp::socket mSocket;
        asio::ip::udp::endpoint mHost;
        uint32_t mSessionId;
        Counts& mCounts;
        std::vector<char> mBuffer;
        asio::ip::udp::endpoint mFrom;
    };

    // The 12 players of one session and their 50 ms rhythm, at a phase of its own.
    class SessionLoad
    {
    public:
        // spread: each player on a phase of its own, so every Update reaches the
        // host alone (as in a race, and the most work for a host that answers
        // each at once); otherwise the 12 come together.
        SessionLoad(asio::io_context& io, uint16_t hostPort, uint32_t sessionId, Counts& counts, int phaseMs, bool spread)
            : mTimer(io), mPhase(phaseMs), mSpread(spread)
        {
            for(int i = 0; i < PlayersPerSession; ++i)
                mPlayers.push_back(std::make_unique<Player>(io, "player" + std::to_string(i),
                                                            asio::ip::udp::endpoint(Loopback, hostPort), sessionId,
                                                            counts));
        }
        void ready()
        {
            for(auto& player : mPlayers)
                player->ready();
        }
        void clockSync()
        {
            for(auto& player : mPlayers)
                player->clockSync();
        }
        void startUpdates()
        {
            mTimer.expires_after(std::chrono::milliseconds(mPhase));
            wait();
        }
        void close()
        {
            mClosed = true;
            mTimer.cancel();
            for(auto& player : mPlayers)
                player->close();
        }

    private:
        void wait()
        {
            mTimer.async_wait([this](const asio::error_code& error) {
                // A tick already due when close() ran still comes, without an error.
                if(error || mClosed)
                    return;
                if(mSpread)
                {
                    mPlayers[mNext]->update(++mTimestamp);
                    mNext = (mNext + 1) % mPlayers.size();
                    mTimer.expires_at(mTimer.expiry() + UpdateEvery / PlayersPerSession);
                }
                else
                {
                    for(auto& player : mPlayers)
                        player->update(++mTimestamp);
                    mTimer.expires_at(mTimer.expiry() + UpdateEvery);
                }
                wait();
            });
        }

        asio::steady_timer mTimer;
        int mPhase;
        bool mSpread;
        size_t mNext = 0;
        uint64_t mTimestamp = 0;
        bool mClosed = false;
        std::vector<std::unique_ptr<Player>> mPlayers;
    };

    bool waitFor(const std::atomic<uint64_t>& counter, uint64_t target)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while(counter.load() < target)
        {
            if(std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
}

static void BM_SessionHost12PlayerStates(benchmark::State& state)
{
    const int sessions = static_cast<int>(state.range(0));
    const bool spread = state.range(1) != 0;
    // Bound to 0.0.0.0 as a lobby open to the network is: each answer then
    // carries the address it leaves from.
    const asio::ip::address hostAddress = state.range(2) != 0 ? asio::ip::make_address("0.0.0.0") : Loopback;
    lobbynet::setNetLogSink([](const std::string&, bool) {});
    for(auto _ : state)
    {
        Counts counts;
        std::vector<std::unique_ptr<asio::io_context>> clientIos;
        for(int i = 0; i < ClientThreads; ++i)
            clientIos.push_back(std::make_unique<asio::io_context>());
        asio::io_context hostIo;

        // The players' sockets and buffers first, so the growth measured is the hosts'.
        std::vector<uint16_t> ports;
        std::vector<std::unique_ptr<SessionHost>> hosts;
        std::vector<std::unique_ptr<SessionLoad>> loads;
        std::vector<std::vector<SessionMember>> members(sessions);
        for(int s = 0; s < sessions; ++s)
        {
            for(int i = 0; i < PlayersPerSession; ++i)
                members[s].push_back({"player" + std::to_string(i), Loopback});
        }
        std::vector<asio::ip::udp::socket> sockets;
        for(int s = 0; s < sessions; ++s)
        {
            sockets.emplace_back(hostIo, asio::ip::udp::endpoint(hostAddress, 0));
            asio::socket_base::receive_buffer_size size(1 << 20);
            asio::error_code ignored;
            sockets.back().set_option(size, ignored);
            ports.push_back(sockets.back().local_endpoint().port());
            loads.push_back(std::make_unique<SessionLoad>(*clientIos[s % ClientThreads], ports.back(),
                                                          1000u + static_cast<uint32_t>(s), counts,
                                                          (s * 50) / sessions, spread));
        }
        const long rssBefore = residentKiB();
        for(int s = 0; s < sessions; ++s)
        {
            hosts.push_back(std::make_unique<SessionHost>(hostIo, std::move(sockets[s]), 1000u + static_cast<uint32_t>(s),
                                                          "bench" + std::to_string(s), members[s], "player0",
                                                          NetEmOptions{}, nullptr));
            hosts.back()->start();
        }

        auto hostWork = asio::make_work_guard(hostIo);
        std::thread hostThread([&hostIo] { hostIo.run(); });
        std::vector<std::thread> clientThreads;
        std::vector<asio::executor_work_guard<asio::io_context::executor_type>> clientWork;
        for(auto& io : clientIos)
        {
            clientWork.push_back(asio::make_work_guard(*io));
            clientThreads.emplace_back([&io] { io->run(); });
        }

        const auto onClients = [&](auto work) {
            for(int s = 0; s < sessions; ++s)
                asio::post(*clientIos[s % ClientThreads], [&, s, work] { work(*loads[s]); });
        };
        onClients([](SessionLoad& load) { load.ready(); });
        const uint64_t players = static_cast<uint64_t>(sessions) * PlayersPerSession;
        bool ok = waitFor(counts.starts, players);
        onClients([](SessionLoad& load) { load.clockSync(); });
        ok = ok && waitFor(counts.clockAnswers, players);
        if(!ok)
            state.SkipWithError("the sessions did not start");
        onClients([](SessionLoad& load) { load.startUpdates(); });

        std::this_thread::sleep_for(std::chrono::seconds(1));   // warm-up
        const uint64_t states0 = counts.states.load();
        const uint64_t updates0 = counts.updates.load();
        const double cpu0 = threadCpuSeconds(hostThread);
        double clientCpu0 = 0.0;
        for(std::thread& thread : clientThreads)
            clientCpu0 += threadCpuSeconds(thread);
        const auto wall0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        const double cpu = threadCpuSeconds(hostThread) - cpu0;
        double clientCpu = -clientCpu0;
        for(std::thread& thread : clientThreads)
            clientCpu += threadCpuSeconds(thread);
        const uint64_t states = counts.states.load() - states0;
        const uint64_t updates = counts.updates.load() - updates0;
        const long rssAfter = residentKiB();

        onClients([](SessionLoad& load) { load.close(); });
        clientWork.clear();
        for(std::thread& thread : clientThreads)
            thread.join();
        hostWork.reset();
        hostIo.stop();
        hostThread.join();
        hosts.clear();

        state.SetIterationTime(wall);
        state.counters["states_per_s"] = static_cast<double>(states) / wall;
        state.counters["per_player_per_s"] = static_cast<double>(states) / wall / static_cast<double>(players);
        state.counters["updates_per_s"] = static_cast<double>(updates) / wall;
        state.counters["host_cpu"] = cpu / wall;
        // The host's work per state a player received: the figure that stays when the rate varies.
        state.counters["host_us_per_state"] = states ? cpu * 1e6 / static_cast<double>(states) : 0.0;
        state.counters["players_cpu"] = clientCpu / wall;
        state.counters["host_rss_MB"] = static_cast<double>(rssAfter - rssBefore) / 1024.0;
    }
}
BENCHMARK(BM_SessionHost12PlayerStates)
    ->ArgNames({"sessions", "spread", "wildcard"})
    ->ArgsProduct({{10, 50, 100}, {0, 1}, {0}})
    ->Args({50, 0, 1})
    ->Args({50, 1, 1})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
