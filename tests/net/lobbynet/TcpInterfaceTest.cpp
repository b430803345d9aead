// The lobby client's sends against a server that stops reading: nothing the game
// sends waits on the socket, the queue goes out whole once the server reads
// again, and a connection whose queue takes nothing for 10 s is lost.
#include "LobbyFixture.h"

#include "net/lobbynet/JsonFramer.h"
#include "net/lobbynet/Protocol.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>

using namespace lobbynet;

namespace
{
    // A lobby server on loopback with a small receive buffer, which greets, takes
    // the room request, answers it and then reads only when told to.
    class StubbornServer
    {
    public:
        StubbornServer()
        {
            mListener = ::socket(AF_INET, SOCK_STREAM, 0);
            // Accepted connections take the listener's buffer size: the client's
            // socket fills after a few kilobytes rather than megabytes.
            const int small = 4096;
            ::setsockopt(mListener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = 0;
            EXPECT_EQ(0, ::bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address));
            EXPECT_EQ(0, ::listen(mListener, 1));
            socklen_t length = sizeof address;
            ::getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length);
            mPort = ntohs(address.sin_port);
        }
        ~StubbornServer()
        {
            if(mConnection >= 0)
                ::close(mConnection);
            ::close(mListener);
        }

        unsigned short port() const { return mPort; }

        // Accepts, greets and answers the first whole value with the room.
        void serve()
        {
            pollfd waiting{mListener, POLLIN, 0};
            ASSERT_EQ(1, ::poll(&waiting, 1, 5000)) << "no connection";
            mConnection = ::accept(mListener, nullptr, nullptr);
            ASSERT_GE(mConnection, 0);
            write(greetingText());
            ASSERT_EQ(1u, read(1, 5000).size()) << "no room request";
            write(roomText("room", "me", {"me"}));
        }

        // The whole values that arrive until want of them came or timeoutMs passed
        // without a byte (and, when given, mayStop says nothing more is on its way).
        std::vector<std::string> read(size_t want, int timeoutMs, const std::function<bool()>& mayStop = {})
        {
            std::vector<std::string> values;
            char buffer[65536];
            while(values.size() < want)
            {
                std::string value;
                if(mFramer.next(value) == JsonFramer::Result::Value)
                {
                    values.push_back(value);
                    continue;
                }
                pollfd readable{mConnection, POLLIN, 0};
                const int ready = ::poll(&readable, 1, timeoutMs);
                if(ready == 0 && mayStop && !mayStop())
                    continue;
                if(ready != 1)
                    break;
                const ssize_t got = ::recv(mConnection, buffer, sizeof buffer, 0);
                if(got <= 0)
                    break;
                mFramer.append(buffer, static_cast<size_t>(got));
            }
            return values;
        }

    private:
        void write(const std::string& bytes)
        {
            ASSERT_EQ(static_cast<ssize_t>(bytes.size()), ::send(mConnection, bytes.data(), bytes.size(), MSG_NOSIGNAL));
        }

        int mListener = -1;
        int mConnection = -1;
        unsigned short mPort = 0;
        JsonFramer mFramer{MaxLobbyReadBytes};
    };

    struct StalledLobby
    {
        StalledLobby()
        {
            withPeer([this] { server.serve(); },
                     [this] {
                         lobby = std::make_unique<Lobby>("127.0.0.1", server.port(), clock);
                         ASSERT_EQ(0, lobby->createRoom("me", "room", "", 12, 0, &callback));
                     });
        }

        // Chat lines of 4 KB until the socket takes no more and bytes wait in
        // the queue; how many were said. None of them may wait on the clock.
        int fill()
        {
            const uint64_t before = clock->nowMs();
            int said = 0;
            while(lobby->getQueuedBytes() == 0 && said < 20000)
            {
                lobby->say(std::to_string(said) + std::string(4096, 'x'), false);
                ++said;
            }
            EXPECT_GT(lobby->getQueuedBytes(), 0u) << "the socket took " << said << " lines";
            EXPECT_EQ(before, clock->nowMs()) << "a send waited";
            return said;
        }

        StubbornServer server;
        std::shared_ptr<PatientNetClock> clock = std::make_shared<PatientNetClock>();
        RecordingLobbyCallback callback;
        std::unique_ptr<Lobby> lobby;
    };
}

TEST(TcpInterfaceTest, SendsNeverWaitAndTheQueueGoesOutWholeOnceTheServerReads)
{
    NetLogLines log;
    StalledLobby stalled;
    Lobby& lobby = *stalled.lobby;
    int said = stalled.fill();

    // Beyond the queue's bound a line is dropped whole, with one line for the log.
    const uint64_t before = stalled.clock->nowMs();
    const int filled = said;
    for(int i = 0; i < 200; ++i)
        lobby.say(std::to_string(said++) + std::string(4096, 'x'), false);
    EXPECT_EQ(before, stalled.clock->nowMs()) << "a send waited";
    EXPECT_LE(lobby.getQueuedBytes(), MaxLobbyQueueBytes);
    ASSERT_EQ(1u, log.lines.size());
    EXPECT_EQ(0u, log.lines[0].find("[CRITICAL]: [Lobby::send]: a message of ")) << log.lines[0];
    EXPECT_TRUE(lobby.isConnected());

    // The server reads again: each poll writes what it takes, and every line
    // arrives whole and in order, the dropped ones missing.
    std::atomic<bool> reading{true};
    std::atomic<bool> writerDone{false};
    std::vector<std::string> received;
    withPeer(
        [&] {
            // Quiet alone is no end: the writer may be held up on a busy machine.
            received = stalled.server.read(static_cast<size_t>(said), 500, [&] { return writerDone.load(); });
            reading = false;
        },
        [&] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while(reading && std::chrono::steady_clock::now() < end)
            {
                // Time passes, never the stall limit without a byte taken.
                stalled.clock->advance(10);
                lobby.receive();
                if(lobby.getQueuedBytes() == 0)
                    writerDone = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            writerDone = true;
        });
    EXPECT_EQ(0u, lobby.getQueuedBytes());
    EXPECT_TRUE(lobby.isConnected());
    ASSERT_GT(received.size(), static_cast<size_t>(filled)) << "the queue went out";
    EXPECT_LT(received.size(), static_cast<size_t>(said)) << "lines past the queue's bound were dropped";
    long previous = -1;
    for(size_t i = 0; i < received.size(); ++i)
    {
        const std::optional<Json> envelope = parseJsonObject(received[i]);
        ASSERT_TRUE(envelope) << i;
        std::string data;
        ASSERT_TRUE(getString(*envelope, "data", data)) << i;
        const std::optional<Json> message = parseJsonObject(data);
        ASSERT_TRUE(message) << i;
        std::string chat;
        ASSERT_TRUE(getString(*message, "data", chat)) << i;
        const long number = std::stol(chat);
        ASSERT_EQ(chat, std::to_string(number) + std::string(4096, 'x')) << i << ": a line arrived whole";
        EXPECT_GT(number, previous) << i << ": in the order said";
        // Until the queue was full, nothing was dropped.
        if(i < static_cast<size_t>(filled))
            EXPECT_EQ(static_cast<long>(i), number);
        previous = number;
    }
}

TEST(TcpInterfaceTest, AQueueThatTakesNothingForTenSecondsLosesTheConnection)
{
    NetLogLines log;
    StalledLobby stalled;
    Lobby& lobby = *stalled.lobby;
    stalled.fill();

    // Polls within the limit keep the connection, however long the queue waits.
    stalled.clock->advance(LobbyQueueStallMs - 1);
    EXPECT_EQ(0, lobby.receive());
    EXPECT_TRUE(lobby.isConnected());
    EXPECT_TRUE(log.lines.empty());

    stalled.clock->advance(1);
    EXPECT_EQ(0, lobby.receive());
    EXPECT_FALSE(lobby.isConnected()) << "the room is lost: the game leaves it";
    EXPECT_EQ(0u, lobby.getQueuedBytes());
    ASSERT_EQ(1u, log.lines.size());
    EXPECT_EQ("[CRITICAL]: [Lobby::send]: the server has taken nothing of what waits to be sent for 10 s: "
              "the connection is dropped",
              log.lines[0]);

    // Later sends go nowhere and wait on nothing.
    const uint64_t before = stalled.clock->nowMs();
    EXPECT_NO_THROW(lobby.say("anyone?", false));
    EXPECT_EQ(before, stalled.clock->nowMs());
    EXPECT_TRUE(lobby.isInRoom()) << "a lost connection changes nothing else";
}
