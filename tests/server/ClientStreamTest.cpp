/*
 * Feeds raw bytes to ClientStream, which finds each JSON request however the reads split it and
 * applies it to a Rooms. The second test checks that bytes which are not a known request, or a
 * value still open past 64 KiB, end the stream and set refusal(), and that every later feed
 * returns false.
 */
#include "ClientStream.h"

#include "net/lobbynet/NetLog.h"

#include <gtest/gtest.h>

namespace
{
    // Every stream refused is logged; these tests refuse on purpose.
    const bool quietLog = (lobbynet::setNetLogSink([](const std::string&, bool) {}), true);

    class NoSessions : public SessionLauncher
    {
    public:
        // Answers every launch with nothing, so the Rooms under test need no real sessions.
        std::optional<Launched> launch(const std::string&, const std::vector<LaunchMember>&, const std::string&) override
        {
            return std::nullopt;
        }
    };

    const std::string createA =
        R"({"jsonClass":"FrontendMessage$CreateRoom","playerName":"ann","roomName":"a","description":"",)"
        R"("playersLimit":4,"playersReserved":0,"userParam":""})";
    // This description holds a brace, bracket and quote inside a JSON string, and the framer must
    // not count them as structure.
    const std::string createB =
        R"({"jsonClass":"FrontendMessage$CreateRoom","playerName":"bob","roomName":"b","description":"{[\"",)"
        R"("playersLimit":4,"playersReserved":0,"userParam":""})";
}

TEST(ClientStreamTest, FindsEveryRequestHoweverTheStreamCutsThem)
{
    NoSessions launcher;
    Rooms rooms(launcher);
    ClientStream first(rooms, 1), second(rooms, 2);

    // Two requests in one read, with blanks between.
    const std::string both = createA + " \r\n" + R"({"jsonClass":"FrontendMessage$Envelop","roomName":"a",)"
                                                  R"("data":"{\"jsonClass\":\"FrontendMessage$LeaveRoom\"}"})";
    EXPECT_TRUE(first.feed(both.data(), both.size()));
    EXPECT_EQ(rooms.takeOutgoing().size(), 1u);
    EXPECT_EQ(rooms.roomCount(), 0u) << "the leave after the create was seen";

    // One request a byte at a time, brackets and quotes inside its strings.
    for(char c : createB)
        EXPECT_TRUE(second.feed(&c, 1));
    // Only the last byte closes the value, so room b exists only once all of createB has been fed.
    EXPECT_EQ(rooms.takeOutgoing().size(), 1u);
    EXPECT_EQ(rooms.roomCount(), 1u);
}

TEST(ClientStreamTest, EndsAStreamThatIsNoneOfOurClients)
{
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"bytes that are not JSON", "GET / HTTP/1.1\r\n\r\n"},
        {"a broken object", R"({"jsonClass":})"},
        {"a value that is not an object", "[1,2,3]"},
        {"an unknown request", R"({"jsonClass":"FrontendMessage$Shout"})"},
        {"a value past 64 KiB still unfinished", R"({"jsonClass":")" + std::string(65 * 1024, 'x')},
        {"a good request, then garbage", createA + "}"},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        NoSessions launcher;
        Rooms rooms(launcher);
        ClientStream stream(rooms, 1);
        EXPECT_FALSE(stream.feed(c.bytes.data(), c.bytes.size()));
        EXPECT_FALSE(stream.refusal().empty()) << "the reason, for the server's log";
        // Nothing after the fault counts.
        EXPECT_FALSE(stream.feed(createB.data(), createB.size()));
        // Only the good-request-then-garbage case creates room a before its fault, and createB
        // after a fault never adds room b.
        EXPECT_LE(rooms.roomCount(), 1u);
        rooms.takeOutgoing();
    }

    // Just under the cap is still a request.
    NoSessions launcher;
    Rooms rooms(launcher);
    ClientStream stream(rooms, 1);
    // The 60 KiB pad plus the other fields stays under the 64 KiB cap.
    const std::string big = R"({"jsonClass":"FrontendMessage$GetRooms","pad":")" + std::string(60 * 1024, 'x') + "\"}";
    EXPECT_TRUE(stream.feed(big.data(), big.size()));
    EXPECT_TRUE(stream.refusal().empty());
}
