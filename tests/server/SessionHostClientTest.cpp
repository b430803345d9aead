// The game's own session client against the session host on loopback: two
// players start, see each other's states and the host's shared data, and quit,
// on a clean network and on a slow one that reorders. (Loss is left to the
// host's rules tests: a client whose two Readys are both lost cannot start.)
#include "SessionHost.h"

#include "net/lobbynet/Session.h"
#include "net/lobbynet/SessionCallback.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace
{
    constexpr uint32_t ClientSessionId = 0x5EC7;
    const asio::ip::address LoopbackAddress = asio::ip::make_address("127.0.0.1");

    // One player's game: starts, sends its state every 50 ms, and reports what
    // it saw of the other player and the shared data.
    class Racer : public lobbynet::SessionCallback
    {
    public:
        Racer(std::string name, std::string other, uint16_t port)
            : mName(std::move(name)), mOther(std::move(other)), mPort(port)
        {
        }

        void onUpdate(lobbynet::Session*, const std::map<std::string, lobbynet::PlayerData>& players,
                      const lobbynet::PlayerData& shared) override
        {
            const auto other = players.find(mOther);
            if(other != players.end() && other->second.data == mOther + "-state")
                mSawOther = true;
            if(shared.data == "computer cars")
                mSawShared = true;
        }
        void onQuit(lobbynet::Session*, const std::string& name, bool) override
        {
            if(name == mOther)
                mOtherQuit = true;
        }

        // Runs on a thread of its own; the session's blocking start-up included.
        std::string race(bool isHost, bool waitForOtherQuit)
        {
            try
            {
                lobbynet::Session session("127.0.0.1", mPort, mName, "race", ClientSessionId);
                session.startup(this, 10000);
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
                while(std::chrono::steady_clock::now() < deadline && session.isStarted())
                {
                    session.broadcast(mName + "-state", isHost ? "computer cars" : "", false);
                    session.receive();
                    if(mSawOther && (isHost || mSawShared) && (!waitForOtherQuit || mOtherQuit))
                        return "";
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                return mName + " did not see the race through";
            }
            catch(const std::exception& error)
            {
                return mName + ": " + error.what();
            }
        }

    private:
        std::string mName;
        std::string mOther;
        uint16_t mPort;
        bool mSawOther = false;
        bool mSawShared = false;
        bool mOtherQuit = false;
    };
}

class SessionHostWithClient : public testing::TestWithParam<NetEmOptions>
{
};

TEST_P(SessionHostWithClient, TwoGamesRaceThroughIt)
{
    asio::io_context io;
    std::promise<uint32_t> endedPromise;
    std::future<uint32_t> ended = endedPromise.get_future();
    auto host = std::make_unique<SessionHost>(io, asio::ip::udp::socket(io, asio::ip::udp::endpoint(LoopbackAddress, 0)),
                                              ClientSessionId, "race", std::vector<SessionMember>{{"alice", LoopbackAddress}, {"bob", LoopbackAddress}},
                                              "alice", GetParam(),
                                              [&endedPromise](uint32_t id) { endedPromise.set_value(id); });
    const uint16_t port = host->port();
    host->start();
    auto work = asio::make_work_guard(io);
    std::thread loop([&io] { io.run(); });

    Racer alice("alice", "bob", port);
    Racer bob("bob", "alice", port);
    // Bob leaves first; Alice waits to hear of it.
    std::future<std::string> aliceResult = std::async(std::launch::async, [&] { return alice.race(true, true); });
    std::future<std::string> bobResult = std::async(std::launch::async, [&] { return bob.race(false, false); });
    EXPECT_EQ(bobResult.get(), "");
    EXPECT_EQ(aliceResult.get(), "");

    // Both sessions are gone, so both sent their Quit: the host ends by itself.
    EXPECT_EQ(ended.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    work.reset();
    io.stop();
    loop.join();
    host.reset();
}

INSTANTIATE_TEST_SUITE_P(Networks, SessionHostWithClient,
                         testing::Values(NetEmOptions{}, NetEmOptions{0.0, 40, 30, 11}),
                         [](const testing::TestParamInfo<NetEmOptions>& info) {
                             return info.param.delayMs > 0 ? std::string("SlowJittery") : std::string("Clean");
                         });
