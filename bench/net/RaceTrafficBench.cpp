// What one client of a 12-car race sends and receives over the session: every
// player runs the game's own session client (lobbynet::Session) on a thread of
// its own against kw-lobby's session host, in-process on loopback, reads the
// session once a frame (60 a second) and sends its car state as the game writes
// it every send interval (350 ms); the room's host also sends its computer cars'
// states as the shared data. A relay between one guest (and the room's host) and
// the session host counts the bytes of every datagram either way: the UDP
// payload, without the 28 bytes of IP and UDP headers each (the datagram counts
// give them). The lobby's TCP connection (room events, its ping) is not counted.
//
//   build/bench/kw-bench-net --benchmark_filter=RaceTraffic
//
// Counters: guest_sent_Bps, guest_received_Bps (bytes a second), guest_sent_dps,
// guest_received_dps (datagrams a second), the same for the host_, and
// state_bytes (one car state packet as the game writes it).
#include "SessionHost.h"

#include "net/MultiplayerController.h"
#include "net/lobbynet/NetLog.h"
#include "net/lobbynet/Protocol.h"
#include "net/lobbynet/Session.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
    constexpr int Players = 12;
    constexpr uint32_t SessionId = 0x7AFF;
    constexpr auto SendInterval = std::chrono::milliseconds(350);
    constexpr auto Frame = std::chrono::microseconds(1000000 / 60);
    const asio::ip::address TrafficLoopback = asio::ip::make_address("127.0.0.1");

    using Clock = std::chrono::steady_clock;

    // A car on its way round the track, as its state packet describes it.
    MultiplayerSessionData carState(int car, uint64_t ms)
    {
        const float t = static_cast<float>(ms) / 1000.0f + static_cast<float>(car);
        MultiplayerSessionData data;
        data.position = Ogre::Vector3(1234.5678f + 31.4f * t, 12.345678f, -987.65432f + 12.3f * t);
        data.rotation = Ogre::Quaternion(Ogre::Radian(0.1f * t), Ogre::Vector3::UNIT_Y);
        data.velocity = Ogre::Vector3(31.456789f * 250.0f, -0.1234567f, 12.345678f * 250.0f);
        data.angularVelocity = Ogre::Vector3(0.0012345f, 1.2345678f, -0.0012345f);
        data.isAcc = true;
        data.steering = -0.25f;
        data.lap = 1;
        data.lapPosition = 0.0456789f * t;
        return data;
    }

    // Passes one client's datagrams to the session host and back, counting them.
    class CountingRelay
    {
    public:
        CountingRelay(asio::io_context& io, uint16_t hostPort)
            : mClientSide(io, asio::ip::udp::endpoint(TrafficLoopback, 0)), mHostSide(io, asio::ip::udp::endpoint(TrafficLoopback, 0)),
              mHost(TrafficLoopback, hostPort), mUp(lobbynet::MaxDatagramBytes + 1), mDown(lobbynet::MaxDatagramBytes + 1)
        {
            fromClient();
            fromHost();
        }

        uint16_t port() const { return mClientSide.local_endpoint().port(); }
        void close()
        {
            asio::error_code ignored;
            mClientSide.close(ignored);
            mHostSide.close(ignored);
        }

        std::atomic<uint64_t> sentBytes{0}, sentDatagrams{0}, receivedBytes{0}, receivedDatagrams{0};

    private:
        void fromClient()
        {
            mClientSide.async_receive_from(asio::buffer(mUp), mClient, [this](const asio::error_code& error, size_t size) {
                if(error == asio::error::operation_aborted || !mClientSide.is_open())
                    return;
                if(!error)
                {
                    sentBytes += size;
                    ++sentDatagrams;
                    asio::error_code ignored;
                    mHostSide.send_to(asio::buffer(mUp.data(), size), mHost, 0, ignored);
                    mClientKnown = true;
                }
                fromClient();
            });
        }

        void fromHost()
        {
            mHostSide.async_receive_from(asio::buffer(mDown), mFrom, [this](const asio::error_code& error, size_t size) {
                if(error == asio::error::operation_aborted || !mHostSide.is_open())
                    return;
                if(!error && mClientKnown)
                {
                    receivedBytes += size;
                    ++receivedDatagrams;
                    asio::error_code ignored;
                    mClientSide.send_to(asio::buffer(mDown.data(), size), mClient, 0, ignored);
                }
                fromHost();
            });
        }

        asio::ip::udp::socket mClientSide;
        asio::ip::udp::socket mHostSide;
        asio::ip::udp::endpoint mHost;
        asio::ip::udp::endpoint mClient;
        asio::ip::udp::endpoint mFrom;
        bool mClientKnown = false;
        std::vector<char> mUp;
        std::vector<char> mDown;
    };

    // One player's game, as the networked race drives its session client.
    class Racer : public lobbynet::SessionCallback
    {
    public:
        Racer(std::string name, int car, uint16_t port, unsigned computerCars)
            : mName(std::move(name)), mCar(car), mPort(port), mComputerCars(computerCars)
        {
        }

        // Until stop; false when the session did not start or broke.
        bool race(const std::atomic<bool>& stop, std::atomic<int>& started)
        {
            try
            {
                lobbynet::Session session("127.0.0.1", mPort, mName, "bench", SessionId);
                session.startup(this, 10000);
                ++started;
                const Clock::time_point begin = Clock::now();
                Clock::time_point lastSent = begin - SendInterval;
                while(!stop && session.isStarted())
                {
                    const Clock::time_point now = Clock::now();
                    if(now - lastSent > SendInterval)
                    {
                        lastSent = now;
                        const auto ms = static_cast<uint64_t>(
                            std::chrono::duration_cast<std::chrono::milliseconds>(now - begin).count());
                        std::vector<MultiplayerSessionData> computers;
                        for(unsigned i = 0; i < mComputerCars; ++i)
                            computers.push_back(carState(Players + static_cast<int>(i), ms));
                        session.broadcast(MultiplayerController::fillDataPacket(carState(mCar, ms), ms),
                                          mComputerCars ? MultiplayerController::fillSharedData(computers, ms) : "",
                                          false);
                    }
                    session.receive();
                    std::this_thread::sleep_for(Frame);
                }
                return session.isStarted();
            }
            catch(const std::exception&)
            {
                return false;
            }
        }

    private:
        std::string mName;
        int mCar;
        uint16_t mPort;
        unsigned mComputerCars;
    };
}

// range(0): the humans of the 12 cars; the host drives the others.
static void RaceTraffic(benchmark::State& state)
{
    const int humans = static_cast<int>(state.range(0));
    const unsigned computerCars = static_cast<unsigned>(Players - humans);
    lobbynet::setNetLogSink([](const std::string&, bool) {});
    for(auto _ : state)
    {
        asio::io_context io;
        std::vector<SessionMember> members;
        for(int i = 0; i < humans; ++i)
            members.push_back({"player" + std::to_string(i), TrafficLoopback});
        SessionHost host(io, asio::ip::udp::socket(io, asio::ip::udp::endpoint(TrafficLoopback, 0)), SessionId, "bench",
                         members, "player0", NetEmOptions{}, nullptr);
        host.start();
        CountingRelay hostRelay(io, host.port());
        CountingRelay guestRelay(io, host.port());
        auto work = asio::make_work_guard(io);
        std::thread loop([&io] { io.run(); });

        std::atomic<bool> stop{false};
        std::atomic<int> started{0};
        std::atomic<int> failed{0};
        std::vector<std::unique_ptr<Racer>> racers;
        std::vector<std::thread> threads;
        for(int i = 0; i < humans; ++i)
        {
            const uint16_t port = i == 0 ? hostRelay.port() : i == 1 ? guestRelay.port() : host.port();
            racers.push_back(std::make_unique<Racer>(members[static_cast<size_t>(i)].name, i, port,
                                                     i == 0 ? computerCars : 0));
            threads.emplace_back([&, i] {
                if(!racers[static_cast<size_t>(i)]->race(stop, started))
                    ++failed;
            });
        }
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
        while(started < humans && failed == 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        bool ok = started == humans;

        std::this_thread::sleep_for(std::chrono::seconds(2));   // every state flowing
        const auto snapshot = [](const CountingRelay& relay) {
            return std::array<uint64_t, 4>{relay.sentBytes.load(), relay.sentDatagrams.load(),
                                           relay.receivedBytes.load(), relay.receivedDatagrams.load()};
        };
        const auto guest0 = snapshot(guestRelay), host0 = snapshot(hostRelay);
        const Clock::time_point wall0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
        const auto guest1 = snapshot(guestRelay), host1 = snapshot(hostRelay);
        ok = ok && failed == 0;

        stop = true;
        for(std::thread& thread : threads)
            thread.join();
        guestRelay.close();
        hostRelay.close();
        host.stop();
        work.reset();
        io.stop();
        loop.join();
        if(!ok)
        {
            state.SkipWithError("the session did not run for every player");
            break;
        }

        state.SetIterationTime(wall);
        const char* const names[] = {"sent_Bps", "sent_dps", "received_Bps", "received_dps"};
        for(size_t k = 0; k < 4; ++k)
        {
            state.counters[std::string("guest_") + names[k]] = static_cast<double>(guest1[k] - guest0[k]) / wall;
            state.counters[std::string("host_") + names[k]] = static_cast<double>(host1[k] - host0[k]) / wall;
        }
        state.counters["state_bytes"] =
            static_cast<double>(MultiplayerController::fillDataPacket(carState(0, 123456), 123456).size());
    }
}
BENCHMARK(RaceTraffic)->ArgName("humans")->Arg(12)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
