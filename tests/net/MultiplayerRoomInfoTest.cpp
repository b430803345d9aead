// The room browser's list: five parallel lists from the lobby server's room list.
#include "net/MultiplayerRoomInfo.h"

#include "net/lobbynet/PatientNetClock.h"
#include "net/lobbynet/RoomFixtures.h"
#include "net/lobbynet/TestClocks.h"
#include "support/LogCapture.h"

#include <SFML/Network/UdpSocket.hpp>

#include <gtest/gtest.h>

#include <thread>

namespace
{
    // A lobby server on loopback that answers the first request with answer, or stays silent.
    class RoomServer
    {
    public:
        explicit RoomServer(std::string answer) : mAnswer(std::move(answer))
        {
            EXPECT_EQ(sf::Socket::Done, mSocket.bind(sf::Socket::AnyPort, sf::IpAddress::LocalHost));
            mThread = std::thread([this] {
                mSocket.setBlocking(false);
                char buffer[1024];
                for(int i = 0; i < 2000 && !mAnswered; ++i)   // two seconds at most
                {
                    std::size_t received = 0;
                    sf::IpAddress from;
                    unsigned short port = 0;
                    if(mSocket.receive(buffer, sizeof buffer, received, from, port) == sf::Socket::Done)
                    {
                        if(!mAnswer.empty())
                            mSocket.send(mAnswer.data(), mAnswer.size(), from, port);
                        mAnswered = true;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
        }
        ~RoomServer() { mThread.join(); }
        unsigned short port() const { return mSocket.getLocalPort(); }

    private:
        std::string mAnswer;
        sf::UdpSocket mSocket;
        std::atomic<bool> mAnswered{false};
        std::thread mThread;
    };

    struct Lists
    {
        std::vector<std::string> names{"old"}, descriptions{"old"}, hosts{"old"};
        std::vector<std::pair<unsigned int, unsigned int>> slots{{9, 9}};
        std::vector<std::vector<std::string>> players{{"old"}};

        bool fetch(const MultiplayerRoomInfo& info, const std::string& host, unsigned int port)
        {
            return info.getRoomsList(host, port, names, descriptions, hosts, slots, players);
        }
    };
}

TEST(MultiplayerRoomInfoTest, SpreadsTheRoomsOverFiveAlignedLists)
{
    RoomServer server("[" + roomText("one", "ann", {"ann"}, 3) + ",7," + roomText("two", "bob", {"bob", "cy"}) +
                      "]");
    const MultiplayerRoomInfo info(std::make_shared<PatientNetClock>());
    Lists lists;
    ASSERT_TRUE(lists.fetch(info, "127.0.0.1", server.port()));
    EXPECT_EQ((std::vector<std::string>{"one", "", "two"}), lists.names);
    EXPECT_EQ((std::vector<std::string>{"about one", "", "about two"}), lists.descriptions);
    EXPECT_EQ((std::vector<std::string>{"ann", "", "bob"}), lists.hosts);
    EXPECT_EQ((std::vector<std::pair<unsigned int, unsigned int>>{{1, 3}, {0, 0}, {2, 0}}), lists.slots);
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"ann"}, {}, {"bob", "cy"}}), lists.players);

    RoomServer empty("[]");
    EXPECT_TRUE(lists.fetch(info, "127.0.0.1", empty.port()));
    EXPECT_TRUE(lists.names.empty() && lists.hosts.empty() && lists.slots.empty() && lists.players.empty());
}

TEST(MultiplayerRoomInfoTest, AFailedFetchIsFalseWithEmptyListsAndALogLine)
{
    LogCapture log;
    const MultiplayerRoomInfo info(std::make_shared<FastNetClock>());
    struct Case
    {
        const char* what;
        std::string host;
        const char* logged;
    };
    RoomServer silent("");
    for(const Case& c : {Case{"a silent server", "127.0.0.1", "Lobby[Lobby]: Failed to get rooms list!"},
                         Case{"a host that does not resolve", "", "Lobby[Lobby]: failed to open udp socket"}})
    {
        Lists lists;
        EXPECT_FALSE(lists.fetch(info, c.host, silent.port())) << c.what;
        EXPECT_TRUE(lists.names.empty() && lists.descriptions.empty() && lists.hosts.empty() && lists.slots.empty() &&
                    lists.players.empty())
            << c.what;
        EXPECT_TRUE(log.contains(std::string("[MultiplayerRoomInfo::getRoomsList]: ") + c.logged)) << c.what;
    }
}
