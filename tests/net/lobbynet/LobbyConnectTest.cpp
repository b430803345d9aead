// Connecting: the greeting and the version rule, and a server that is not there.
#include "LobbyFixture.h"

#include "net/lobbynet/Errors.h"

#include <SFML/Network/TcpListener.hpp>

#include <optional>

using namespace lobbynet;

// Each case uses a fresh peer and lobby; the Lobby constructor waits for the greeting and throws
// ProtocolError on a bad one, whose what() is compared, and "" means the lobby was made.
TEST(LobbyConnectTest, AcceptsOnlyAGreetingOfVersionZeroEight)
{
    struct Case
    {
        const char* what;
        std::optional<std::string> sent;   // nothing: the server stays silent
        const char* error;                 // "" when the lobby is made
    };
    // As the cases show, verMajor counts as 0 when missing or not a number, and verMinor must be a
    // number whose whole part is 8, so 8.9 passes. 1e300 is a valid number but gives a mismatch,
    // while 1e400 is not accepted as JSON at all and so is an unrecognized greeting.
    const std::vector<Case> cases = {
        {"0.8", greetingText(), ""},
        {"verMajor missing, verMinor 8", greetingText(R"("verMinor":8)"), ""},
        {"verMinor 8.9 is 8", greetingText(R"("verMajor":0,"verMinor":8.9)"), ""},
        {"verMajor not a number counts as 0", greetingText(R"("verMajor":"1","verMinor":8)"), ""},
        {"verMinor missing", greetingText(R"("verMajor":0)"), "Lobby[Lobby]: Server version mismatch!"},
        {"verMinor not a number", greetingText(R"("verMajor":0,"verMinor":"8")"), "Lobby[Lobby]: Server version mismatch!"},
        {"0.9", greetingText(R"("verMajor":0,"verMinor":9)"), "Lobby[Lobby]: Server version mismatch!"},
        {"1.8", greetingText(R"("verMajor":1,"verMinor":8)"), "Lobby[Lobby]: Server version mismatch!"},
        {"verMinor past every integer", greetingText(R"("verMajor":0,"verMinor":1e300)"),
         "Lobby[Lobby]: Server version mismatch!"},
        {"another message first", R"({"jsonClass":"FrontendMessage$Message","sender":"a","data":"b"})",
         "Lobby[Lobby]: Unrecognized greeting"},
        {"not JSON", "ROOM", "Lobby[Lobby]: Unrecognized greeting"},
        {"a number JSON cannot hold", greetingText(R"("verMajor":0,"verMinor":1e400)"), "Lobby[Lobby]: Unrecognized greeting"},
        {"no greeting", std::nullopt, "Lobby[Lobby]: No responce from the server"},
    };
    for(const Case& c : cases)
    {
        ScriptedTcpPeer peer;
        // A silent server makes the wait run out: let it do so quickly.
        std::shared_ptr<NetClock> clock = c.sent ? std::shared_ptr<NetClock>(std::make_shared<PatientNetClock>())
                                                 : std::make_shared<FastNetClock>();
        std::string error;
        try
        {
            // connectLobby runs the peer's accept-and-send script on its own thread while the
            // constructor blocks here.
            const std::unique_ptr<Lobby> lobby = connectLobby(peer, c.sent, clock);
            EXPECT_TRUE(lobby->isConnected()) << c.what;
            EXPECT_FALSE(lobby->isInRoom()) << c.what;
        }
        catch(const ProtocolError& e)
        {
            // Only ProtocolError is caught; any other exception leaves the loop and fails the
            // test.
            error = e.what();
        }
        EXPECT_EQ(c.error, error) << c.what;
        if(c.sent)
        {
            // The clock must read under 10100 ms, so a wait that ran to its end would fail here;
            // the answer has to end the wait.
            EXPECT_LT(clock->nowMs(), 10100u) << c.what << ": the answer ended the wait";
        }
    }
}

TEST(LobbyConnectTest, NobodyListeningIsANetworkErrorOfTheFamily)
{
    // The listener is closed at the end of this block, leaving a loopback port that nothing
    // listens on.
    unsigned short port = 0;
    {
        sf::TcpListener listener;
        ASSERT_EQ(sf::Socket::Done, listener.listen(sf::Socket::AnyPort, sf::IpAddress::LocalHost));
        port = listener.getLocalPort();
    }
    // Both loopback and an empty host must fail in the same way.
    for(const std::string& host : {std::string("127.0.0.1"), std::string()})
    {
        try
        {
            Lobby lobby(host, port, std::make_shared<FastNetClock>());
            ADD_FAILURE() << "connected to nobody at '" << host << "'";
        }
        catch(const RuntimeError& e)
        {
            // Caught as the RuntimeError base, then checked to be a NetworkError.
            EXPECT_NE(nullptr, dynamic_cast<const NetworkError*>(&e));
            EXPECT_STREQ("Lobby[Lobby]: Failed to connect to server", e.what());
        }
    }
}
