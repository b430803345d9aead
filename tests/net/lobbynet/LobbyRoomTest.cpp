// Creating, joining and leaving a room, what each request looks like on the
// wire, and the checks that refuse a request before anything is sent.
#include "LobbyFixture.h"

#include "net/lobbynet/Errors.h"
#include "net/lobbynet/JsonValues.h"

#include <optional>
#include <thread>

using namespace lobbynet;

namespace
{
    // Only name and host are filled: these are the two fields the join checks require. Everything
    // else keeps its default.
    RoomInfo joinable()
    {
        RoomInfo room;
        room.name = "room";
        room.host = "boss";
        return room;
    }
}

TEST_F(LobbyTest, CreateAndJoinReplyCodes)
{
    // A notification arriving where a reply is awaited. The case using it expects code 1, not the
    // room inside it.
    const std::string update = R"({"jsonClass":"FrontendMessage$Update","flags":2,"sender":"bob","room":)" +
                               roomText("room", "boss", {"boss", "bob"}) + "}";
    // Has the room fields but no userParam or players list, so it is not taken as a room.
    const std::string notARoom = R"({"name":"room","host":"me","description":"","playersLimit":12,"playersNumber":0,"playersReserved":0})";
    struct Case
    {
        const char* what;
        bool create;
        std::optional<std::string> reply;   // nothing: the server stays silent
        // The expected result of createRoom or joinRoom, 0 when the reply is a room.
        int code;
    };
    // Reply words map differently per request. For a join, ROOM gives 1, FULL 2 and NAME 3. For a
    // create, ROOM gives 4, while FULL and NAME give 1. Only the bare word counts: a line break or
    // quotes around it give 1, as does silence.
    const std::vector<Case> cases = {
        {"a room to create", true, roomText("room", "me", {"me"}), 0},
        {"a room to join", false, roomText("room", "boss", {"boss", "me"}), 0},
        {"ROOM to create", true, "ROOM", 4},
        {"ROOM to join", false, "ROOM", 1},
        {"FULL to join", false, "FULL", 2},
        {"NAME to join", false, "NAME", 3},
        {"FULL to create", true, "FULL", 1},
        {"NAME to create", true, "NAME", 1},
        {"FULL and a line break", false, "FULL\n", 1},
        {"quoted FULL", false, "\"FULL\"", 1},
        {"a room object without userParam", true, notARoom, 1},
        {"a notification first is taken as the reply", false, update, 1},
        {"nothing to create", true, std::nullopt, 1},
        {"nothing to join", false, std::nullopt, 1},
    };
    for(const Case& c : cases)
    {
        // Each case gets a fresh peer, clock and lobby, so no state or buffered byte carries over
        // between cases.
        ScriptedTcpPeer peer;
        // A silent server makes the wait run out: let it do so quickly.
        std::shared_ptr<NetClock> clock = c.reply ? std::shared_ptr<NetClock>(std::make_shared<PatientNetClock>())
                                                  : std::make_shared<FastNetClock>();
        RecordingLobbyCallback callback;   // outlives the lobby, which may still call it when destroyed
        const std::unique_ptr<Lobby> lobby = connectLobby(peer, greetingText(), clock);
        // The clock reading before the request, used to measure how long the call waited.
        const uint64_t before = clock->nowMs();
        int code = -1;
        withPeer(
            [&] {
                // The server side reads the request first, then answers or stays silent.
                ASSERT_TRUE(peer.receiveValue());
                if(c.reply)
                    peer.send(*c.reply);
            },
            [&] {
                code = c.create ? lobby->createRoom("me", "room", "about room", 12, 3, &callback)
                                : lobby->joinRoom("me", joinable(), &callback);
            });
        EXPECT_EQ(c.code, code) << c.what;
        if(c.reply)
        {
            EXPECT_LT(clock->nowMs() - before, 10100u) << c.what << ": the reply ended the wait";
        }
        // On success the state is set: in the room, host only for a create, and the reply's host
        // recorded.
        if(code == 0)
        {
            EXPECT_EQ(std::vector<std::string>{"joined room"}, callback.calls) << c.what;
            EXPECT_EQ("out as me", callback.seenAtJoin) << c.what << ": flags set after onJoined, the name before";
            EXPECT_TRUE(lobby->isInRoom()) << c.what;
            EXPECT_EQ(c.create, lobby->isHost()) << c.what;
            EXPECT_EQ("me", lobby->getPlayerName()) << c.what;
            EXPECT_EQ(c.create ? "me" : "boss", lobby->getRoomInfo().host) << c.what;
        }
        else
        {
            // After any failure code, the lobby keeps no name, room or flags, and the listener
            // hears nothing.
            EXPECT_TRUE(callback.calls.empty()) << c.what;
            EXPECT_FALSE(lobby->isInRoom()) << c.what;
            EXPECT_FALSE(lobby->isHost()) << c.what;
            EXPECT_EQ("", lobby->getPlayerName()) << c.what;
            EXPECT_EQ("", lobby->getRoomInfo().name) << c.what;
        }
    }
}

TEST_F(LobbyTest, SendsEachRequestAsTheServerReadsIt)
{
    // The client is connected but outside any room.
    connect();
    std::string request;
    withPeer(
        [&] {
            // The exact text the server read for the create request.
            request = sent();
            mPeer.send(roomText("room", "me", {"me"}));
        },
        [&] { ASSERT_EQ(0, mLobby->createRoom("me", "room", "about room", 12, 3, "param", &mCallback)); });
    // The comparison is on exact text. The keys come in alphabetical order, and the seven-argument
    // createRoom adds userParam.
    EXPECT_EQ(R"({"description":"about room","jsonClass":"FrontendMessage$CreateRoom","playerName":"me",)"
              R"("playersLimit":12,"playersReserved":3,"roomName":"room","userParam":"param"})",
              request);

    // Room requests travel in an envelope naming the room; its "data" is the request's own text.
    struct Case
    {
        const char* what;
        std::function<void()> request;
        std::string inner;   // "" for a bare request
        // The exact text of a request sent without an envelope.
        std::string bare;
    };
    // Quotes in the said text are escaped inside the inner JSON. startSession without an argument
    // sends an empty data string. Only closeRoom goes out bare.
    const std::vector<Case> cases = {
        {"say", [&] { mLobby->say("hi \"there\"", true); },
         R"({"data":"hi \"there\"","jsonClass":"FrontendMessage$Message","sender":"me","toSelf":true})", ""},
        {"reconfigure", [&] { mLobby->reconfigure(12, 5); },
         R"({"jsonClass":"FrontendMessage$Reconfigure","playersLimit":12,"playersReserved":5})", ""},
        {"eject", [&] { mLobby->eject("bob"); }, R"({"jsonClass":"FrontendMessage$EjectPlayer","playerName":"bob"})",
         ""},
        {"start a session", [&] { mLobby->startSession("start data"); },
         R"({"data":"start data","jsonClass":"FrontendMessage$StartSession"})", ""},
        {"start a session without data", [&] { mLobby->startSession(); },
         R"({"data":"","jsonClass":"FrontendMessage$StartSession"})", ""},
        {"close the room", [&] { mLobby->closeRoom(); }, "", R"({"jsonClass":"FrontendMessage$CloseRoom"})"},
        {"leave", [&] { mLobby->leaveRoom(); }, R"({"jsonClass":"FrontendMessage$LeaveRoom"})", ""},
    };
    for(const Case& c : cases)
    {
        // These run while the client is still host of the created room, so each request passes its
        // state check.
        c.request();
        const std::string text = sent();
        // A bare request is compared whole and is not parsed as an envelope.
        if(!c.bare.empty())
        {
            EXPECT_EQ(c.bare, text) << c.what;
            continue;
        }
        // The envelope is parsed rather than compared as text; only its data field is compared as
        // exact text.
        const std::optional<Json> envelope = parseJsonObject(text);
        ASSERT_TRUE(envelope) << c.what << ": " << text;
        // Exactly three keys: jsonClass, roomName and data.
        EXPECT_EQ(3u, envelope->size()) << c.what;
        EXPECT_EQ("FrontendMessage$Envelop", envelope->value("jsonClass", "")) << c.what;
        EXPECT_EQ("room", envelope->value("roomName", "")) << c.what;
        EXPECT_EQ(c.inner, envelope->value("data", "")) << c.what;
    }

    // A guest's join names the player and the room; the envelope keeps naming
    // the last room entered, also once the client is out of it.
    RoomInfo other = joinable();
    // A room other than the created one, so the roomName in later envelopes shows which room they
    // use.
    other.name = "other";
    withPeer(
        [&] {
            request = sent();
            mPeer.send(roomText("other", "boss", {"boss", "me"}));
        },
        [&] { ASSERT_EQ(0, mLobby->joinRoom("me", other, &mCallback)); });
    // A join names only the player and the room, and goes out without an envelope.
    EXPECT_EQ(R"({"jsonClass":"FrontendMessage$JoinRoom","playerName":"me","roomName":"other"})", request);
    // The LeaveRoom request this sends is read and dropped by the next line.
    mLobby->leaveRoom();
    sent();
    mLobby->startSession();
    // startSession is not refused outside a room, and its envelope still names "other".
    EXPECT_EQ("other", parseJsonObject(sent())->value("roomName", ""));
}

TEST_F(LobbyTest, RefusesRequestsInTheWrongStateBeforeSendingAnything)
{
    connect();
    // noHost and noName are each invalid in one field only.
    RoomInfo noHost = joinable();
    noHost.host.clear();
    RoomInfo noName = joinable();
    noName.name.clear();
    Lobby& lobby = *mLobby;
    RecordingLobbyCallback* callback = &mCallback;
    struct Case
    {
        const char* what;
        std::function<void()> request;
        std::string error;
    };
    // Outside a room. The checks run in order: the first that fails is reported.
    const std::vector<Case> outside = {
        {"create: empty name first", [&] { lobby.createRoom("", "", "", 0, 0, nullptr); },
         "Lobby[createRoom]: playerName can't be empty!"},
        {"create: empty room name", [&] { lobby.createRoom("me", "", "", 0, 0, nullptr); },
         "Lobby[createRoom]: roomName can't be empty!"},
        {"create: no callback", [&] { lobby.createRoom("me", "room", "", 0, 0, nullptr); },
         "Lobby[createRoom]: callback can't be null!"},
        {"create: limit 0, reserved 0", [&] { lobby.createRoom("me", "room", "", 0, 0, callback); },
         "Lobby[createRoom]: players limit can't be less than 1"},
        {"create: reserved 1 of 1", [&] { lobby.createRoom("me", "room", "", 1, 1, callback); },
         "Lobby[createRoom]: players reserved number can't be greater or equal to player limit"},
        {"join: empty name first", [&] { lobby.joinRoom("", noHost, nullptr); },
         "Lobby[joinRoom]: PlayerName can't be empty!"},
        {"join: a room without host", [&] { lobby.joinRoom("me", noHost, nullptr); },
         "Lobby[joinRoom]: Room info is invalid!"},
        {"join: a room without name", [&] { lobby.joinRoom("me", noName, callback); },
         "Lobby[joinRoom]: Room info is invalid!"},
        {"join: no callback", [&] { lobby.joinRoom("me", joinable(), nullptr); },
         "Lobby[joinRoom]: Callback can't be null!"},
        {"reconfigure", [&] { lobby.reconfigure(12, 3); },
         "Lobby[reconfigure]: Can't reconfigure the room. I'm not the host!"},
        {"leave", [&] { lobby.leaveRoom(); }, "Lobby[leaveRoom]: Can't leave room. I'm not joined!"},
        {"eject", [&] { lobby.eject("bob"); }, "Lobby[eject]: Can't eject a player. I'm not the host!"},
        {"close", [&] { lobby.closeRoom(); }, "Lobby[closeRoom]: Can't close room. I'm not the host!"},
        {"say", [&] { lobby.say("hi", false); }, "Lobby[broadcast]: I'm not in a room!"},
        {"receive", [&] { lobby.receive(); }, "Lobby[broadcast]: I'm not in a room!"},
        {"poll the ping", [&] { lobby.pollPing(); }, "Lobby[pollPing]: I'm not in a room!"},
        {"read the ping", [&] { lobby.getLastPing(); }, "Lobby[getLastPing]: I'm not in a room!"},
    };
    // Each request must throw ProtocolError with exactly the expected text.
    auto expectRefused = [&](const std::vector<Case>& cases) {
        for(const Case& c : cases)
        {
            try
            {
                c.request();
                ADD_FAILURE() << c.what << ": not refused";
            }
            catch(const ProtocolError& e)
            {
                EXPECT_EQ(c.error, e.what()) << c.what;
            }
        }
        // The one request without checks goes out first: nothing went before it.
        lobby.startSession("probe");
        // The text is parsed twice: first the envelope, then the StartSession text held in its
        // data.
        EXPECT_EQ("probe", parseJsonObject(parseJsonObject(sent())->value("data", ""))->value("data", ""));
    };
    // The outside cases show the order. Limit 0 fails before reserved is looked at. Reserved 1 of
    // limit 1 fails because reserved must stay below the limit.
    expectRefused(outside);
    EXPECT_FALSE(lobby.isInRoom());

    // In a room as a guest: no second join, no host requests.
    withPeer(
        [&] {
            // The join request is read here so it is not what the probe check finds later.
            sent();
            mPeer.send(roomText("room", "boss", {"boss", "me"}));
        },
        [&] { ASSERT_EQ(0, lobby.joinRoom("me", joinable(), callback)); });
    // As a guest, a second join and every host request are refused.
    expectRefused({
        {"join again", [&] { lobby.joinRoom("me", joinable(), callback); }, "Lobby[joinRoom]: Already joined!"},
        {"reconfigure", [&] { lobby.reconfigure(12, 3); },
         "Lobby[reconfigure]: Can't reconfigure the room. I'm not the host!"},
        {"eject", [&] { lobby.eject("bob"); }, "Lobby[eject]: Can't eject a player. I'm not the host!"},
        {"close", [&] { lobby.closeRoom(); }, "Lobby[closeRoom]: Can't close room. I'm not the host!"},
    });
    // Once in a room, the ping calls are allowed, for a guest too.
    EXPECT_NO_THROW(lobby.pollPing());
    EXPECT_EQ(0, lobby.getLastPing());

    // A create from inside a room is sent, and moves the client there as host.
    withPeer(
        [&] {
            // The create request is read before the room reply goes out.
            sent();
            mPeer.send(roomText("mine", "me", {"me"}));
        },
        [&] { ASSERT_EQ(0, lobby.createRoom("me", "mine", "", 12, 0, callback)); });
    // A create from inside a room passes no "Already joined" check, and the client becomes host of
    // "mine".
    EXPECT_TRUE(lobby.isHost());
    // The same limit rules as createRoom apply: the limit must be at least 1 and reserved below
    // it, so 12 of 12 is refused.
    expectRefused({
        {"reconfigure: limit 0", [&] { lobby.reconfigure(0, 0); },
         "Lobby[reconfigure]: players limit can't be less than 1"},
        {"reconfigure: reserved 12 of 12", [&] { lobby.reconfigure(12, 12); },
         "Lobby[reconfigure]: players reserved number can't be greater or equal to player limit"},
    });

    // Once out of the room the host flag stays, but host requests are refused.
    lobby.leaveRoom();
    // The LeaveRoom request is dropped, so the probe check later sees only its own text.
    sent();
    // The host flag survives leaving, but the refusals below show the in-room check still applies.
    EXPECT_TRUE(lobby.isHost());
    expectRefused({
        {"reconfigure after leaving", [&] { lobby.reconfigure(12, 3); },
         "Lobby[reconfigure]: Can't reconfigure the room. I'm not the host!"},
        {"leave twice", [&] { lobby.leaveRoom(); }, "Lobby[leaveRoom]: Can't leave room. I'm not joined!"},
    });
}

TEST_F(LobbyTest, LeavingAndDestroyingInARoomSayGoodbye)
{
    // The client enters as a guest of "boss".
    enterRoom(false, {"boss", "me"});
    mLobby->leaveRoom();
    // Leaving reports flags 0 to the listener.
    EXPECT_EQ(std::vector<std::string>{"left 0"}, mCallback.calls);
    EXPECT_FALSE(mLobby->isInRoom());
    EXPECT_EQ("room", mLobby->getRoomInfo().name) << "the room description is kept";
    EXPECT_NE(std::string::npos, sent().find("FrontendMessage$LeaveRoom"));

    enterRoom(false, {"boss", "me"});
    // Destroying the lobby inside a room does what leaveRoom does: it reports "left 0" and sends
    // LeaveRoom.
    mLobby.reset();
    EXPECT_EQ(std::vector<std::string>{"left 0"}, mCallback.calls);
    EXPECT_NE(std::string::npos, sent().find("FrontendMessage$LeaveRoom"));

    // Out of a room, destruction says nothing: the connection just ends.
    connect();
    mCallback.calls.clear();
    mLobby.reset();
    EXPECT_TRUE(mCallback.calls.empty());
    // The peer reads no request once the lobby is gone.
    EXPECT_EQ("", sent());
}

TEST_F(LobbyTest, AMessageLargerThanTheSendQueueIsDroppedWholeAndTheStreamGoesOn)
{
    // Megabytes, more than loopback holds while the server does not read: a
    // text goes into the queue whole or not at all, so the stream never holds
    // part of one.
    enterRoom(true);
    NetLogLines log;
    // The clock reading before the sends. If it is unchanged afterwards, neither send waited.
    const uint64_t before = mClock->nowMs();
    // 3 << 20 = 3145728 bytes of data, more than the queue takes while the server is not reading.
    mLobby->say(std::string(3 << 20, 'a'), false);
    mLobby->say("after", false);
    EXPECT_EQ(before, mClock->nowMs()) << "no send waits";
    // Dropping the big message does not end the connection.
    EXPECT_TRUE(mLobby->isConnected());
    ASSERT_EQ(1u, log.lines.size());
    // The single log line comes from send, for the dropped message.
    EXPECT_EQ(0u, log.lines[0].find("[CRITICAL]: [Lobby::send]: a message of ")) << log.lines[0];
    // The first whole request the server reads is the later one, so no byte of the dropped one
    // entered the stream.
    const std::optional<std::string> received = mPeer.receiveValue(5000);
    ASSERT_TRUE(received);
    const std::optional<Json> envelope = parseJsonObject(*received);
    ASSERT_TRUE(envelope);
    EXPECT_EQ("after", parseJsonObject(envelope->value("data", ""))->value("data", ""));
}
