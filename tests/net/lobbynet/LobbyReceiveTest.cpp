// Polling: what each notification of the server does, how the stream is cut
// into messages, and what a broken stream leaves.
#include "LobbyFixture.h"

#include "net/lobbynet/Errors.h"
#include "net/lobbynet/Protocol.h"

#include <algorithm>
#include <thread>

using namespace lobbynet;

namespace
{
    // Builds an Update notification from raw room JSON and a tail that must begin with a comma.
    // The room text is spliced in unquoted, so any object can stand where the room goes, including
    // one that is not a room.
    std::string update(const std::string& room, const std::string& rest)
    {
        return R"({"jsonClass":"FrontendMessage$Update","room":)" + room + rest + "}";
    }
}

TEST_F(LobbyTest, EachNotificationCallsItsHandler)
{
    // The room as the update reports it, with "bob" beside "me". In a case where the players stay
    // {"me"}, the update was refused and the lobby kept the room it entered with.
    const std::string bigger = roomText("room", "me", {"me", "bob"});
    // A room hosted by "boss" rather than the client, so the reconfigured case shows that the
    // handler names the new room's host and not the client.
    const std::string bossRoom = roomText("room", "boss", {"boss", "me"});
    struct Case
    {
        const char* what;
        std::string sent;
        // The recorded listener entries, in order; an empty vector means no handler ran.
        std::vector<std::string> calls;
        std::vector<std::string> players;   // of the lobby's room afterwards
        bool logged;                         // a refusal line
    };
    // Flags count by their low 8 bits. 258 = 256 + 2 gives 2, and -252 in two's complement has a
    // low byte of 4. 2.9 becomes 2, while 1e30 fits no integer and is refused. A session needs a
    // port from 1 to 65535 and an id of at most 4294967295 (2^32 - 1). With 0, 70000 or 4294967296
    // the start fails.
    const std::vector<Case> cases = {
        {"update", update(bigger, R"(,"flags":2,"sender":"bob")"), {"update bob 2"}, {"me", "bob"}, false},
        {"update: flags missing are 0", update(bigger, R"(,"sender":"bob")"), {"update bob 0"}, {"me", "bob"}, false},
        {"update: the sender's name is cleaned", update(bigger, R"(,"flags":4,"sender":" b{o}b\n")"),
         {"update bob 4"}, {"me", "bob"}, false},
        {"update: a room that is not a room", update(R"({"name":"room"})", R"(,"flags":2,"sender":"bob")"), {},
         {"me"}, true},
        {"update: no sender", update(bigger, R"(,"flags":2)"), {}, {"me"}, true},
        {"update: flags count by their low 8 bits (258 is a join)", update(bigger, R"(,"flags":258,"sender":"bob")"),
         {"update bob 2"}, {"me", "bob"}, false},
        {"update: flags of a negative number too", update(bigger, R"(,"flags":-252,"sender":"bob")"),
         {"update bob 4"}, {"me", "bob"}, false},
        {"update: flags with a fraction", update(bigger, R"(,"flags":2.9,"sender":"bob")"), {"update bob 2"},
         {"me", "bob"}, false},
        {"update: flags no integer holds", update(bigger, R"(,"flags":1e30,"sender":"bob")"), {}, {"me"}, true},
        {"message", R"({"jsonClass":"FrontendMessage$Message","sender":"bob","data":"hi"})", {"message bob: hi"},
         {"me"}, false},
        {"message without sender", R"({"jsonClass":"FrontendMessage$Message","data":"hi"})", {"message : hi"},
         {"me"}, false},
        {"reconfigured: the new room's host is named",
         R"({"jsonClass":"FrontendMessage$ReconfigureSucc","room":)" + bossRoom + "}", {"update boss 32"},
         {"boss", "me"}, false},
        {"reconfigure refused: the own name", R"({"jsonClass":"FrontendMessage$ReconfigureSuck"})", {"update me 64"},
         {"me"}, false},
        {"session started", R"({"jsonClass":"FrontendMessage$SessionStarted","port":5000,"name":"s","id":7,"data":"go"})",
         {"session go"}, {"me"}, false},
        {"session started: id at the top of 32 bits",
         R"({"jsonClass":"FrontendMessage$SessionStarted","port":65535,"id":4294967295})", {"session "}, {"me"},
         false},
        // A session the client cannot reach is a start that failed: the listener hears of it.
        {"session started: no port", R"({"jsonClass":"FrontendMessage$SessionStarted","id":7,"data":"go"})",
         {"no session go"}, {"me"}, true},
        {"session started: port 0", R"({"jsonClass":"FrontendMessage$SessionStarted","port":0,"id":7,"data":"go"})",
         {"no session go"}, {"me"}, true},
        {"session started: port past 16 bits",
         R"({"jsonClass":"FrontendMessage$SessionStarted","port":70000,"id":7,"data":"go"})", {"no session go"},
         {"me"}, true},
        {"session started: id past 32 bits",
         R"({"jsonClass":"FrontendMessage$SessionStarted","port":5000,"id":4294967296,"data":"go"})",
         {"no session go"}, {"me"}, true},
    };
    for(const Case& c : cases)
    {
        // The room is entered anew for each case, so the calls and players checked below come from
        // this case's notification alone.
        enterRoom(true);
        // Log lines from here on are checked through this. A refusal must write exactly one, and
        // an accepted notification none.
        NetLogLines log;
        mPeer.send(c.sent);
        EXPECT_EQ(1, receiveUntil(*mLobby, 1)) << c.what << ": every message counts, a refused one too";
        EXPECT_EQ(c.calls, mCallback.calls) << c.what;
        EXPECT_EQ(c.players, mLobby->getRoomInfo().players) << c.what;
        EXPECT_EQ(c.logged ? 1u : 0u, log.lines.size()) << c.what;
        if(c.logged && !log.lines.empty())
        {
            // Each refusal line starts with the critical prefix and the message's class name,
            // whatever the reason.
            EXPECT_EQ(0u, log.lines[0].find("[CRITICAL]: [Lobby::receive]: FrontendMessage$")) << log.lines[0];
        }
        // Neither a refusal nor a failed session start takes the client out of the room.
        EXPECT_TRUE(mLobby->isInRoom()) << c.what;
    }
}

TEST_F(LobbyTest, AStartedSessionIsHandedOverAndDroppedByTheLobby)
{
    // The client enters as a guest of "boss".
    enterRoom(false, {"boss", "me"});
    // There is no "data" field, so the listener records the session with empty data: "session ".
    const std::string started = R"({"jsonClass":"FrontendMessage$SessionStarted","port":5000,"name":"s","id":7})";
    mPeer.send(started);
    ASSERT_EQ(1, receiveUntil(*mLobby, 1));
    EXPECT_EQ(std::vector<std::string>{"session "}, mCallback.calls);
    // lastSession only observes. Its expiry here means the lobby kept no reference of its own once
    // the handler returned.
    EXPECT_TRUE(mCallback.lastSession.expired()) << "a listener that keeps no copy lets the session go at once";

    // With keepSession set, the listener stores its own shared copy of the second session.
    mCallback.keepSession = true;
    mPeer.send(started);
    ASSERT_EQ(1, receiveUntil(*mLobby, 1));
    EXPECT_EQ(1, mCallback.keptSession.use_count()) << "the listener's copy is the only one";
}

TEST_F(LobbyTest, EjectedEndsThePollAndTheRoom)
{
    enterRoom(false, {"boss", "me"});
    // One read: the ejection and a message behind it.
    mPeer.send(R"({"jsonClass":"FrontendMessage$Ejected","flags":16}{"jsonClass":"FrontendMessage$Message","data":"x"})");
    // Only the ejection is handled: it ends the poll, so the message behind it in the same read is
    // never delivered. Flags 16 reach the listener as "left 16".
    EXPECT_EQ(1, receiveUntil(*mLobby, 1));
    EXPECT_EQ(std::vector<std::string>{"left 16"}, mCallback.calls);
    EXPECT_FALSE(mLobby->isInRoom());
    // The room description outlives the ejection; only the in-room state ends.
    EXPECT_EQ("room", mLobby->getRoomInfo().name);
    try
    {
        // Outside a room, a poll is refused with the same broadcast-named error that say gives.
        mLobby->receive();
        ADD_FAILURE() << "received outside a room";
    }
    catch(const ProtocolError& e)
    {
        EXPECT_STREQ("Lobby[broadcast]: I'm not in a room!", e.what());
    }

    // Flags count by their low 8 bits: 272 is a room closed by its host.
    enterRoom(false, {"boss", "me"});
    // 272 = 256 + 16, so the low 8 bits give 16, the same as the plain ejection above.
    mPeer.send(R"({"jsonClass":"FrontendMessage$Ejected","flags":272})");
    EXPECT_EQ(1, receiveUntil(*mLobby, 1));
    EXPECT_EQ(std::vector<std::string>{"left 16"}, mCallback.calls);
    EXPECT_FALSE(mLobby->isInRoom());

    // Flags no integer holds: refused, the client stays in the room.
    enterRoom(false, {"boss", "me"});
    // -1e300 has no integer value, so the ejection is refused and the listener hears nothing.
    mPeer.send(R"({"jsonClass":"FrontendMessage$Ejected","flags":-1e300})");
    EXPECT_EQ(1, receiveUntil(*mLobby, 1));
    EXPECT_TRUE(mCallback.calls.empty());
    EXPECT_TRUE(mLobby->isInRoom());

    // A handler that leaves the room ends the poll as well.
    bool left = false;
    mCallback.during = [&left](Lobby* lobby) {
        if(!left)
        {
            left = true;
            lobby->leaveRoom();
        }
    };
    mPeer.send(R"({"jsonClass":"FrontendMessage$Message","data":"a"}{"jsonClass":"FrontendMessage$Message","data":"b"})");
    EXPECT_EQ(1, receiveUntil(*mLobby, 1));
    // "a" is handled, the handler leaves and records "left 0". "b", from the same read, is not
    // handled.
    EXPECT_EQ((std::vector<std::string>{"message : a", "left 0"}), mCallback.calls);
}

TEST_F(LobbyTest, AnUnknownMessageThrowsAndLeavesTheRestForTheNextPoll)
{
    // The room is entered once. Every case below must leave the client in the room and the stream
    // usable.
    enterRoom(true);
    struct Case
    {
        const char* what;
        std::string sent;
    };
    const std::vector<Case> cases = {
        {"another type", R"({"jsonClass":"FrontendMessage$Envelop"})"},
        {"a greeting", greetingText()},
        {"no jsonClass", R"({"sender":"bob"})"},
        {"not an object", "[1,2]"},
        {"a reply outside a request", "FULL"},
    };
    for(const Case& c : cases)
    {
        // Each unknown text is followed, in the same send, by a valid message. This shows the
        // error consumes only the unknown one.
        mPeer.send(c.sent + R"( {"jsonClass":"FrontendMessage$Message","data":"next"})");
        mCallback.calls.clear();
        std::string error;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The bytes may arrive over several polls, so it polls until the error or a 5 s deadline.
        while(error.empty() && std::chrono::steady_clock::now() < end)
        {
            try
            {
                mLobby->receive();
            }
            catch(const ProtocolError& e)
            {
                error = e.what();
            }
        }
        // A wrong type, a greeting, a missing jsonClass, a non-object and a bare reply word
        // outside a request all get the same error.
        EXPECT_EQ("Lobby[receive]: Unknown message type", error) << c.what;
        // The valid message is already buffered, so one poll hands it over without waiting for the
        // server.
        EXPECT_EQ(1, mLobby->receive()) << c.what;
        EXPECT_EQ(std::vector<std::string>{"message : next"}, mCallback.calls) << c.what;
    }
}

TEST_F(LobbyTest, TheStreamIsCutIntoWholeMessages)
{
    enterRoom(true);
    // The data "a}{" holds braces inside a string. The cutter must treat them neither as the
    // message's end nor as a new start. a is 67 bytes long.
    const std::string a = R"({"jsonClass":"FrontendMessage$Message","sender":"bob","data":"a}{"})";
    const std::string b = R"({"jsonClass":"FrontendMessage$Message","sender":"ann","data":"b"})";

    // Two messages in one read: both are handled, in order.
    mPeer.send(a + "\n" + b);
    EXPECT_EQ(2, receiveUntil(*mLobby, 2));
    EXPECT_EQ((std::vector<std::string>{"message bob: a}{", "message ann: b"}), mCallback.calls);

    // One message in three reads: nothing until the last piece.
    mCallback.calls.clear();
    // The pieces are 10, 40 and 17 bytes long; the braces inside the string fall in the last
    // piece.
    mPeer.send(a.substr(0, 10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));   // lets the pieces arrive apart, decides nothing
    // A partial message is held back, and the poll hands over nothing.
    EXPECT_EQ(0, mLobby->receive());
    mPeer.send(a.substr(10, 40));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(0, mLobby->receive());
    mPeer.send(a.substr(50));
    // The third piece completes the message.
    EXPECT_EQ(1, receiveUntil(*mLobby, 1));
    EXPECT_EQ(std::vector<std::string>{"message bob: a}{"}, mCallback.calls);
}

TEST_F(LobbyTest, AReplyFollowedByAnUpdateInOneRead)
{
    // The client is connected but not yet in a room; the create request is answered below.
    connect();
    withPeer(
        [&] {
            // The server reads the create request before its answer goes out.
            sent();
            // The reply room and an update naming bob leave in one send, so they may reach the
            // client in the same read.
            mPeer.send(roomText("room", "me", {"me"}) +
                       update(roomText("room", "me", {"me", "bob"}), R"(,"flags":2,"sender":"bob")"));
        },
        [&] { ASSERT_EQ(0, mLobby->createRoom("me", "room", "", 12, 0, &mCallback)); });
    // createRoom took only the reply; the update was not handled during the call.
    EXPECT_EQ(std::vector<std::string>{"joined room"}, mCallback.calls);
    // The update stayed buffered: this poll needs no more bytes from the server.
    EXPECT_EQ(1, mLobby->receive());
    EXPECT_EQ((std::vector<std::string>{"joined room", "update bob 2"}), mCallback.calls);
    // Two players: the buffered update replaced the room from the reply.
    EXPECT_EQ(2u, mLobby->getRoomInfo().playersNumber);
}

TEST_F(LobbyTest, ABrokenStreamEndsTheConnection)
{
    // A message that never ends within the read size: dropped with a critical line.
    enterRoom(true);
    {
        NetLogLines log;
        // The text is written from another thread, since sending several megabytes can block while
        // the client is not reading.
        std::thread flood([this] {
            // Neither the string nor the object ever closes, and the text is longer than
            // MaxLobbyReadBytes by its prefix, so no complete message fits in a read.
            mPeer.send(R"({"jsonClass":"FrontendMessage$Message","data":")" + std::string(MaxLobbyReadBytes, 'x'));
        });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Each poll hands over nothing; polling goes on until the lobby drops the connection or 20
        // s pass.
        while(mLobby->isConnected() && std::chrono::steady_clock::now() < end)
            EXPECT_EQ(0, mLobby->receive());
        flood.join();
        EXPECT_FALSE(mLobby->isConnected());
        ASSERT_EQ(1u, log.lines.size());
        EXPECT_EQ(0u, log.lines[0].find("[CRITICAL]: [Lobby::receive]: a message longer than 4194304 bytes"));
        // Nothing from the flood reaches the listener.
        EXPECT_TRUE(mCallback.calls.empty());
    }

    // The server closes the connection after one last message: it is still handled.
    enterRoom(true);
    // The last message and the close arrive together. The message is still handed over before the
    // end of the stream is seen.
    mPeer.send(R"({"jsonClass":"FrontendMessage$Message","data":"bye"})");
    mPeer.close();
    EXPECT_EQ(1, receiveUntil(*mLobby, 1));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Further polls find the stream closed and end the connection.
    while(mLobby->isConnected() && std::chrono::steady_clock::now() < end)
        EXPECT_EQ(0, mLobby->receive());
    EXPECT_FALSE(mLobby->isConnected());
    EXPECT_TRUE(mLobby->isInRoom()) << "a lost connection changes nothing else";
    // Saying something after the connection ended does not throw.
    EXPECT_NO_THROW(mLobby->say("anyone?", false));
}

TEST_F(LobbyTest, RefusedMessagesAreLoggedFirstOfEachKindThenCounted)
{
    enterRoom(true);
    NetLogLines log;
    // The update has no sender, so each copy is refused.
    const std::string noSender = update(roomText("room", "me", {"me"}), R"(,"flags":2)");
    // Without a port, each copy is a failed start, which is also refused and logged.
    const std::string noPort = R"({"jsonClass":"FrontendMessage$SessionStarted","id":7})";
    std::string flood;
    // 50 pairs make 100 refusals in one send, alternating between the two kinds.
    for(int i = 0; i < 50; ++i)
        flood += noSender + noPort;
    mPeer.send(flood);
    // All 100 count as received.
    EXPECT_EQ(100, receiveUntil(*mLobby, 100));
    // Only the first refusal of each kind is written; the other 49 of each are counted.
    ASSERT_EQ(2u, log.lines.size());
    EXPECT_EQ("[CRITICAL]: [Lobby::receive]: FrontendMessage$Update refused: it names no sender", log.lines[0]);
    EXPECT_EQ("[CRITICAL]: [Lobby::receive]: FrontendMessage$SessionStarted refused: \"port\" is not a port",
              log.lines[1]);

    // The counts come with a poll once the period is over, refusals or not.
    mClock->advance(10000);
    // After 10000 ms on the lobby's clock, this poll writes one count line per kind, 4 lines in
    // all.
    EXPECT_EQ(0, mLobby->receive());
    ASSERT_EQ(4u, log.lines.size());
    // The order of the two count lines is not fixed, so the Update count is looked up among them.
    const std::vector<std::string> counts(log.lines.begin() + 2, log.lines.end());
    EXPECT_NE(counts.end(), std::find(counts.begin(), counts.end(),
                                      "[CRITICAL]: FrontendMessage$Update refused: it names no sender from the lobby "
                                      "server: 49 more in the last 10 s"));
}
