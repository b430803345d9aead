/*
 * Tests the lobby's room rules by driving Rooms with JSON requests built as the game's client
 * builds them, and compares each message it queues, reduced to one short line, against what the
 * rules say. Fixture joins a Rooms to a FakeLauncher and to a clock the test moves by hand, so
 * session starts, message budgets and timed log summaries can be reached without real ports or
 * waiting. Each step hands one request to Rooms::handle and then drains takeOutgoing, so replies
 * keep the order in which they were queued. LogRecorder swaps the log sink to capture lines, and
 * the quiet sink set at load keeps refusals out of the output otherwise.
 */
#include "Rooms.h"
#include "RoomChange.h"
#include "server/FrontendRequests.h"

#include "net/lobbynet/NetLog.h"
#include "net/lobbynet/Protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using lobbynet::Json;

namespace
{
    // Every refused request is logged; these tests refuse on purpose.
    const bool quietRoomsLog = (lobbynet::setNetLogSink([](const std::string&, bool) {}), true);

    // Hands out made-up sessions, or none when told the ports are all taken.
    class FakeLauncher : public SessionLauncher
    {
    public:
        // Refuses with nullopt while portsFree is false; otherwise records the members and host it
        // was given and numbers the session from the count of successful launches, so the first
        // gives port 9001 and id 4001 and the second 9002 and 4002, which are the numbers the
        // expected lines spell out.
        std::optional<Launched> launch(const std::string& roomName, const std::vector<LaunchMember>& members,
                                       const std::string& hostPlayer) override
        {
            // A refusal neither counts nor records members, so the next launch that succeeds still
            // takes the next number in sequence.
            if(!portsFree)
                return std::nullopt;
            lastMembers = members;
            lastHost = hostPlayer;
            ++launched;
            // The third field is the number the tests later hand to Rooms::sessionEnded, such as
            // 4001 for the first launch.
            return Launched{static_cast<uint16_t>(9000 + launched), roomName, 4000u + static_cast<uint32_t>(launched)};
        }

        // Tests set this to false to stand for every session port being taken.
        bool portsFree = true;
        // Counts only successful launches; both the port and the id are derived from it.
        int launched = 0;
        std::vector<LaunchMember> lastMembers;
        std::string lastHost;
    };

    // Requests as the game's client writes them; clients are 1, 2, 3, ...
    std::string create(const std::string& player, const std::string& room, int limit = 4, int reserved = 0,
                       const std::string& description = "d")
    {
        // Dumped to text because Fixture::run parses each request again, the way a request
        // arriving over the network would be.
        return frontendrequests::createRoom(player, room, limit, reserved, description).dump();
    }
    std::string join(const std::string& player, const std::string& room)
    {
        return frontendrequests::joinRoom(player, room).dump();
    }
    // Wraps a request meant for a room in an Envelop naming that room; all the room-scoped helpers
    // below go through it.
    std::string envelopText(const std::string& room, const Json& inner)
    {
        return frontendrequests::envelop(room, inner).dump();
    }
    std::string leave(const std::string& room) { return envelopText(room, {{"jsonClass", "FrontendMessage$LeaveRoom"}}); }
    // Sent bare rather than enveloped: the misplaced-request test shows that an enveloped
    // CloseRoom is ignored, even from the host.
    std::string closeRoom() { return Json{{"jsonClass", "FrontendMessage$CloseRoom"}}.dump(); }
    std::string eject(const std::string& room, const std::string& player)
    {
        return envelopText(room, {{"jsonClass", "FrontendMessage$EjectPlayer"}, {"playerName", player}});
    }
    std::string reconfigure(const std::string& room, int limit, int reserved)
    {
        return envelopText(room, {{"jsonClass", "FrontendMessage$Reconfigure"}, {"playersLimit", limit},
                              {"playersReserved", reserved}});
    }
    std::string start(const std::string& room, const std::string& data)
    {
        return envelopText(room, {{"jsonClass", "FrontendMessage$StartSession"}, {"data", data}});
    }
    // The sender field defaults to "ann" whoever sends; the chat cases show the relayed message
    // carries the real sender's name regardless of it.
    std::string say(const std::string& room, const std::string& data, bool toSelf, const std::string& sender = "ann")
    {
        return envelopText(room, {{"jsonClass", "FrontendMessage$Message"}, {"sender", sender}, {"data", data},
                              {"toSelf", toSelf}});
    }

    // Renders a room as "name host=H [p1,p2] limit/reserved", for example "r1 host=ann [ann,bob]
    // 4/0"; missing fields show as "?" or 0, so a malformed room still yields a readable line.
    std::string roomSummary(const Json& room)
    {
        std::string players;
        // Puts a comma only between names, so one player gives "[ann]" and none gives "[]".
        for(const Json& p : room.value("players", Json::array()))
            players += (players.empty() ? "" : ",") + p.get<std::string>();
        return room.value("name", "?") + " host=" + room.value("host", "?") + " [" + players + "] " +
               std::to_string(room.value("playersLimit", 0)) + "/" + std::to_string(room.value("playersReserved", 0));
    }

    // One line per message sent: "<client>:<what>", short enough for a table.
    std::string summary(const Rooms::Outgoing& out)
    {
        const std::string to = std::to_string(out.to) + ":";
        // A queued message carries its text either in a RoomChange or directly, and the summary
        // reads whichever one is present.
        const std::string& text = out.change ? out.change->text : out.text;
        // Parses without throwing; text that is not JSON is shown raw after the client number.
        const Json message = Json::parse(text, nullptr, false);
        if(message.is_discarded())
            return to + text;
        const std::string type = message.value("jsonClass", "");
        // With no '$', find gives npos and npos + 1 wraps to 0, so the whole class name is used.
        const std::string name = type.substr(type.find('$') + 1);
        // A message without a jsonClass is a bare room, the reply a creator or joiner receives.
        if(type.empty())
            return to + "room " + roomSummary(message);
        // The flags number is kept as is; in these cases 2 marks a join, 4 a leave, 16 a close, 1
        // an ejection and 0 a reconfigure.
        if(name == "Update")
            return to + "Update " + std::to_string(message.value("flags", -1)) + " " + message.value("sender", "?") +
                   " room " + roomSummary(message["room"]);
        if(name == "Ejected")
            return to + "Ejected " + std::to_string(message.value("flags", -1));
        if(name == "Message")
            return to + "Message " + message.value("sender", "?") + ": " + message.value("data", "?");
        if(name == "SessionStarted")
            return to + "SessionStarted " + std::to_string(message.value("port", 0)) + " " + message.value("name", "?") +
                   " " + std::to_string(message.value("id", 0)) + " " + message.value("data", "?");
        if(name == "ReconfigureSucc")
            return to + "ReconfigureSucc room " + roomSummary(message["room"]);
        // Any other class shows only its name after '$', as with "ReconfigureSuck".
        return to + name;
    }

    // One request as one client sends it; client ids are the numbers Rooms reports messages to.
    struct Step
    {
        ClientId client;
        std::string request;
    };

    // The clock lambda captures this, so a Fixture must stay where it was built; launcher and
    // nowMs are declared before rooms so both exist before Rooms is constructed.
    struct Fixture
    {
        FakeLauncher launcher;
        uint64_t nowMs = 0;
        // Rooms reads the time through the lambda on every call, so assigning nowMs moves its
        // clock at once.
        Rooms rooms{launcher, [this] { return nowMs; }};

        // What the rules sent since the last look.
        std::vector<std::string> said()
        {
            std::vector<std::string> lines;
            for(const Rooms::Outgoing& out : rooms.takeOutgoing())
                lines.push_back(summary(out));
            return lines;
        }

        // Draining after every step keeps each step's replies together and in order, and nothing
        // carries over to a later call.
        std::vector<std::string> run(const std::vector<Step>& steps)
        {
            std::vector<std::string> said;
            for(const Step& step : steps)
            {
                // Every request here must be accepted by handle; a false return fails the test and
                // prints the request.
                EXPECT_TRUE(rooms.handle(step.client, Json::parse(step.request))) << step.request;
                for(const Rooms::Outgoing& out : rooms.takeOutgoing())
                    said.push_back(summary(out));
            }
            return said;
        }

        // Asks for the list under the real datagram limit and summarises each room in the order
        // Rooms lists them.
        std::vector<std::string> list()
        {
            std::vector<std::string> rows;
            for(const Json& room : Json::parse(rooms.roomList(lobbynet::MaxDatagramBytes)))
                rows.push_back(roomSummary(room));
            return rows;
        }
    };

    using Lines = std::vector<std::string>;

    // The lobby's log lines while it lives; the quiet sink again after.
    struct LogRecorder
    {
        // Holds every log line written while the recorder lives.
        Lines lines;
        // The sink captures this, so the recorder must outlive every log call; tests declare it
        // before the Fixture so Rooms is destroyed first.
        LogRecorder()
        {
            lobbynet::setNetLogSink([this](const std::string& line, bool) { lines.push_back(line); });
        }
        // Restores a quiet sink rather than the previous one, so later tests never write into a
        // destroyed recorder.
        ~LogRecorder() { lobbynet::setNetLogSink([](const std::string&, bool) {}); }
        // Counts lines that contain the fragment anywhere, so a prefix such as
        // "[Rooms::closeRoom]" matches every line from that method.
        size_t count(const std::string& part) const
        {
            return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.find(part) != std::string::npos;
            }));
        }
    };

    // Counts exact matches only, unlike LogRecorder::count.
    size_t countOf(const Lines& lines, const std::string& line)
    {
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
    }

    // ann (1) hosts r1 of 4 places; bob (2) and cid (3) joined; dan (4) is connected but in no room.
    const std::vector<Step> roomOfThree = {{1, create("ann", "r1")}, {2, join("bob", "r1")}, {3, join("cid", "r1")}};
}

// Table-driven: each case starts from a new Fixture, plays its setup steps, then checks the
// replies and the room list.
TEST(RoomsTest, AnswersEachRequestAsTheRulesSay)
{
    // A setup, the steps under test, every line those steps queue, and the room list afterwards.
    struct Case
    {
        const char* what;
        std::vector<Step> before;   // what they say is not looked at
        std::vector<Step> steps;
        Lines said;
        Lines listed;   // the room list afterwards
    };
    // Thirty-two single-byte characters; with one more the room name is refused.
    const std::string longName(32, 'n');
    std::string accented;
    for(int i = 0; i < 32; ++i)
        accented += "\xC3\xA9";   // 32 characters in 64 bytes
    // Suffix of r1 fresh from create("ann", "r1"): one player and the default of 4 places with
    // none reserved.
    const std::string room4 = " host=ann [ann] 4/0";

    // Worked limits: with limit 3 and 1 reserved, ann and bob make 2 + 1 = 3, which reaches the
    // limit, so cid gets FULL; reconfiguring three players to 4/1 passes as 3 + 1 = 4, while 4/2
    // fails as 3 + 2 = 5.
    const std::vector<Case> cases = {
        // Creating.
        {"create", {}, {{1, create("ann", "r1")}}, {"1:room r1" + room4}, {"r1" + room4}},
        {"create 12 places, 11 reserved", {}, {{1, create("ann", "r1", 12, 11)}}, {"1:room r1 host=ann [ann] 12/11"},
         {"r1 host=ann [ann] 12/11"}},
        {"create names of 32 characters",
         {},
         {{1, create(accented, longName)}},
         {"1:room " + longName + " host=" + accented + " [" + accented + "] 4/0"},
         {longName + " host=" + accented + " [" + accented + "] 4/0"}},
        {"room name in use", {{1, create("ann", "r1")}}, {{2, create("bob", "r1")}}, {"2:ROOM"}, {"r1" + room4}},
        {"room name of 33 characters", {}, {{1, create("ann", longName + "x")}}, {"1:ROOM"}, {}},
        {"player name of 33 characters", {}, {{1, create(accented + "e", "r1")}}, {"1:ROOM"}, {}},
        {"empty player name", {}, {{1, create("", "r1")}}, {"1:ROOM"}, {}},
        {"player name with a bracket", {}, {{1, create("an[n", "r1")}}, {"1:ROOM"}, {}},
        {"room name with a line break", {}, {{1, create("ann", "r\n1")}}, {"1:ROOM"}, {}},
        {"player name with a blank in front", {}, {{1, create(" ann", "r1")}}, {"1:ROOM"}, {}},
        {"limit 0", {}, {{1, create("ann", "r1", 0, 0)}}, {"1:ROOM"}, {}},
        {"limit 13", {}, {{1, create("ann", "r1", 13, 0)}}, {"1:ROOM"}, {}},
        {"reserved as many as the limit", {}, {{1, create("ann", "r1", 4, 4)}}, {"1:ROOM"}, {}},
        {"negative reserved", {}, {{1, create("ann", "r1", 4, -1)}}, {"1:ROOM"}, {}},
        {"description of 256 bytes", {}, {{1, create("ann", "r1", 4, 0, std::string(256, 'd'))}}, {"1:room r1" + room4},
         {"r1" + room4}},
        {"description of 257 bytes", {}, {{1, create("ann", "r1", 4, 0, std::string(257, 'd'))}}, {"1:ROOM"}, {}},
        {"no userParam",
         {},
         {{1, R"({"jsonClass":"FrontendMessage$CreateRoom","playerName":"ann","roomName":"r1","description":"",
                  "playersLimit":4,"playersReserved":0})"}},
         {"1:ROOM"},
         {}},
        {"create while in a room", {{1, create("ann", "r1")}}, {{1, create("ann", "r2")}}, {"1:ROOM"}, {"r1" + room4}},

        // Joining.
        {"join: the others hear of it, the joiner only gets the room",
         {{1, create("ann", "r1")}},
         {{2, join("bob", "r1")}},
         {"2:room r1 host=ann [ann,bob] 4/0", "1:Update 2 bob room r1 host=ann [ann,bob] 4/0"},
         {"r1 host=ann [ann,bob] 4/0"}},
        {"join a room that does not exist", {{1, create("ann", "r1")}}, {{2, join("bob", "r2")}}, {"2:ROOM"}, {"r1" + room4}},
        {"join with a taken name", {{1, create("ann", "r1")}}, {{2, join("ann", "r1")}}, {"2:NAME"}, {"r1" + room4}},
        {"join with a refused name", {{1, create("ann", "r1")}}, {{2, join("b=b", "r1")}}, {"2:NAME"}, {"r1" + room4}},
        {"join a room whose players and reserved places reach the limit",
         {{1, create("ann", "r1", 3, 1)}, {2, join("bob", "r1")}},
         {{3, join("cid", "r1")}},
         {"3:FULL"},
         {"r1 host=ann [ann,bob] 3/1"}},
        {"a taken name in a full room is a name fault",
         {{1, create("ann", "r1", 2, 1)}},
         {{2, join("ann", "r1")}},
         {"2:NAME"},
         {"r1 host=ann [ann] 2/1"}},
        {"join while in a room", {{1, create("ann", "r1")}, {2, create("bob", "r2")}}, {{2, join("bob", "r1")}},
         {"2:ROOM"}, {"r1" + room4, "r2 host=bob [bob] 4/0"}},

        // Leaving.
        {"a guest leaves",
         roomOfThree,
         {{2, leave("r1")}},
         {"1:Update 4 bob room r1 host=ann [ann,cid] 4/0", "3:Update 4 bob room r1 host=ann [ann,cid] 4/0"},
         {"r1 host=ann [ann,cid] 4/0"}},
        {"the host leaves: the room closes for the others as a CloseRoom does",
         roomOfThree,
         {{1, leave("r1")}},
         {"2:Update 16 ann room r1 host=ann [ann,bob,cid] 4/0", "2:Ejected 16",
          "3:Update 16 ann room r1 host=ann [ann,bob,cid] 4/0", "3:Ejected 16"},
         {}},
        {"the guests of a room whose host left are in no room",
         roomOfThree,
         {{1, leave("r1")}, {2, say("r1", "hi", true)}, {3, create("cid", "r1")}},
         {"2:Update 16 ann room r1 host=ann [ann,bob,cid] 4/0", "2:Ejected 16",
          "3:Update 16 ann room r1 host=ann [ann,bob,cid] 4/0", "3:Ejected 16", "3:room r1 host=cid [cid] 4/0"},
         {"r1 host=cid [cid] 4/0"}},
        {"the last player leaves: the room is gone", {{1, create("ann", "r1")}}, {{1, leave("r1")}}, {}, {}},
        {"a player who left may join again",
         {{1, create("ann", "r1")}, {2, join("bob", "r1")}, {2, leave("r1")}},
         {{2, join("bob", "r1")}},
         {"2:room r1 host=ann [ann,bob] 4/0", "1:Update 2 bob room r1 host=ann [ann,bob] 4/0"},
         {"r1 host=ann [ann,bob] 4/0"}},
        {"leave naming a room the sender is not in",
         {{1, create("ann", "r1")}, {2, create("bob", "r2")}},
         {{2, leave("r1")}},
         {},
         {"r1" + room4, "r2 host=bob [bob] 4/0"}},

        // Closing.
        {"the host closes: each guest hears it closed, then is ejected",
         roomOfThree,
         {{1, closeRoom()}},
         {"2:Update 16 ann room r1 host=ann [ann,bob,cid] 4/0", "2:Ejected 16",
          "3:Update 16 ann room r1 host=ann [ann,bob,cid] 4/0", "3:Ejected 16"},
         {}},
        {"after a close everyone may create again",
         roomOfThree,
         {{1, closeRoom()}, {2, create("bob", "r1")}},
         {"2:Update 16 ann room r1 host=ann [ann,bob,cid] 4/0", "2:Ejected 16",
          "3:Update 16 ann room r1 host=ann [ann,bob,cid] 4/0", "3:Ejected 16", "2:room r1 host=bob [bob] 4/0"},
         {"r1 host=bob [bob] 4/0"}},
        {"a guest cannot close", roomOfThree, {{2, closeRoom()}}, {}, {"r1 host=ann [ann,bob,cid] 4/0"}},
        {"close out of a room", {}, {{4, closeRoom()}}, {}, {}},

        // Ejecting.
        {"the host ejects a guest",
         roomOfThree,
         {{1, eject("r1", "bob")}},
         {"2:Ejected 1", "1:Update 1 bob room r1 host=ann [ann,cid] 4/0", "3:Update 1 bob room r1 host=ann [ann,cid] 4/0"},
         {"r1 host=ann [ann,cid] 4/0"}},
        {"a guest cannot eject", roomOfThree, {{2, eject("r1", "cid")}}, {}, {"r1 host=ann [ann,bob,cid] 4/0"}},
        {"the host cannot eject itself", roomOfThree, {{1, eject("r1", "ann")}}, {}, {"r1 host=ann [ann,bob,cid] 4/0"}},
        {"eject a name not in the room", roomOfThree, {{1, eject("r1", "dan")}}, {}, {"r1 host=ann [ann,bob,cid] 4/0"}},
        {"an ejected player is out of the room",
         roomOfThree,
         {{1, eject("r1", "bob")}, {2, say("r1", "hi", true)}},
         {"2:Ejected 1", "1:Update 1 bob room r1 host=ann [ann,cid] 4/0", "3:Update 1 bob room r1 host=ann [ann,cid] 4/0"},
         {"r1 host=ann [ann,cid] 4/0"}},

        // Reconfiguring.
        {"the host reconfigures: it gets the room, the others an Update with flags 0",
         roomOfThree,
         {{1, reconfigure("r1", 6, 2)}},
         {"1:ReconfigureSucc room r1 host=ann [ann,bob,cid] 6/2", "2:Update 0 ann room r1 host=ann [ann,bob,cid] 6/2",
          "3:Update 0 ann room r1 host=ann [ann,bob,cid] 6/2"},
         {"r1 host=ann [ann,bob,cid] 6/2"}},
        {"reconfigure to exactly the players and reserved places",
         roomOfThree,
         {{1, reconfigure("r1", 4, 1)}},
         {"1:ReconfigureSucc room r1 host=ann [ann,bob,cid] 4/1", "2:Update 0 ann room r1 host=ann [ann,bob,cid] 4/1",
          "3:Update 0 ann room r1 host=ann [ann,bob,cid] 4/1"},
         {"r1 host=ann [ann,bob,cid] 4/1"}},
        {"reconfigure to fewer places than players and reserved", roomOfThree, {{1, reconfigure("r1", 4, 2)}},
         {"1:ReconfigureSuck"}, {"r1 host=ann [ann,bob,cid] 4/0"}},
        {"reconfigure to 13 places", roomOfThree, {{1, reconfigure("r1", 13, 0)}}, {"1:ReconfigureSuck"},
         {"r1 host=ann [ann,bob,cid] 4/0"}},
        {"reconfigure with reserved as many as the limit", {{1, create("ann", "r1")}}, {{1, reconfigure("r1", 3, 3)}},
         {"1:ReconfigureSuck"}, {"r1" + room4}},
        {"a guest cannot reconfigure", roomOfThree, {{2, reconfigure("r1", 6, 0)}}, {}, {"r1 host=ann [ann,bob,cid] 4/0"}},

        // Chat.
        {"a message goes to the others, signed with the sender's own name",
         roomOfThree,
         {{2, say("r1", "hi", false, "ann")}},
         {"1:Message bob: hi", "3:Message bob: hi"},
         {"r1 host=ann [ann,bob,cid] 4/0"}},
        {"toSelf brings it back to the sender too",
         roomOfThree,
         {{2, say("r1", "hi", true)}},
         {"1:Message bob: hi", "2:Message bob: hi", "3:Message bob: hi"},
         {"r1 host=ann [ann,bob,cid] 4/0"}},
        {"a message of 16 KiB",
         {{1, create("ann", "r1")}, {2, join("bob", "r1")}},
         {{1, say("r1", std::string(16384, 'x'), false)}},
         {"2:Message ann: " + std::string(16384, 'x')},
         {"r1 host=ann [ann,bob] 4/0"}},
        {"a message past 16 KiB is dropped",
         {{1, create("ann", "r1")}, {2, join("bob", "r1")}},
         {{1, say("r1", std::string(16385, 'x'), true)}},
         {},
         {"r1 host=ann [ann,bob] 4/0"}},
        {"a message for a room the sender is not in", roomOfThree, {{4, say("r1", "hi", true)}}, {},
         {"r1 host=ann [ann,bob,cid] 4/0"}},
        {"a message from a member naming another room",
         {{1, create("ann", "r1")}, {2, join("bob", "r1")}, {3, create("cid", "r2")}},
         {{3, say("r1", "hi", true)}},
         {},
         {"r1 host=ann [ann,bob] 4/0", "r2 host=cid [cid] 4/0"}},

        // Starting the session.
        {"the host starts: every member gets the session and the host's data unchanged",
         roomOfThree,
         {{1, start("r1", R"({"humandata":["\u00e9"]})")}},
         {"1:SessionStarted 9001 r1 4001 {\"humandata\":[\"\\u00e9\"]}",
          "2:SessionStarted 9001 r1 4001 {\"humandata\":[\"\\u00e9\"]}",
          "3:SessionStarted 9001 r1 4001 {\"humandata\":[\"\\u00e9\"]}"},
         {"r1 host=ann [ann,bob,cid] 4/0"}},
        {"one running session per room",
         roomOfThree,
         {{1, start("r1", "a")}, {1, start("r1", "b")}},
         {"1:SessionStarted 9001 r1 4001 a", "2:SessionStarted 9001 r1 4001 a", "3:SessionStarted 9001 r1 4001 a"},
         {"r1 host=ann [ann,bob,cid] 4/0"}},
        {"a guest cannot start", roomOfThree, {{2, start("r1", "a")}}, {}, {"r1 host=ann [ann,bob,cid] 4/0"}},
    };

    // Cases share nothing: each builds its own Fixture, so rooms, budgets and launch numbers begin
    // from scratch.
    for(const Case& c : cases)
    {
        // Labels any failure inside the loop with the case's description.
        SCOPED_TRACE(c.what);
        Fixture f;
        // The setup's replies are dropped, though each setup request must still be accepted.
        f.run(c.before);
        EXPECT_EQ(f.run(c.steps), c.said);
        EXPECT_EQ(f.list(), c.listed);
    }
}

// Covers refused starts, what the launcher is given, and a room starting again once its session
// has ended.
TEST(RoomsTest, SessionsTakeTheMembersAndAFreePortAndMayRunAgainOnceEnded)
{
    LogRecorder log;
    Fixture f;
    f.run(roomOfThree);
    // Client 4 gets an address of its own, so its refusal comes from a different origin than the
    // host of r1.
    f.rooms.connected(4, "10.0.0.4");
    f.run({{4, create("dan", "r4")}});
    // From here every launch returns nullopt until the flag is set back.
    f.launcher.portsFree = false;
    // A refused start queues no reply for anyone and leaves the room standing.
    EXPECT_EQ(f.run({{1, start("r1", "a")}}), Lines{}) << "no free port: refused, nobody told";
    // Hosts of any address meet it alike: one line, the rest counted.
    f.run({{4, start("r4", "a")}, {1, start("r1", "a")}});
    // Three refusals from two hosts produce a single full line; the other two are only counted.
    EXPECT_EQ(log.count("no session port is free"), 1u);
    EXPECT_EQ(log.lines.back(),
              "[Rooms::startSession]: room \"r1\" (connection 1) cannot start its session: no session port is free");
    // Moving the clock a whole report period makes flushLog write the count of refusals held back
    // since the full line.
    f.nowMs += Rooms::RefusalReportMs;
    f.rooms.flushLog();
    EXPECT_EQ(log.lines.back(),
              "[Rooms::startSession]: StartSession refused (no session port is free) from every host: 2 more in the "
              "last 10 s");

    f.launcher.portsFree = true;
    // One SessionStarted for each of the three members.
    EXPECT_EQ(f.run({{1, start("r1", "a")}}).size(), 3u);
    ASSERT_EQ(f.launcher.lastMembers.size(), 3u);
    // Members reach the launcher in joining order, so index 1 is bob, client 2.
    EXPECT_EQ(f.launcher.lastMembers[1].name, "bob");
    EXPECT_EQ(f.launcher.lastMembers[1].client, 2u);
    EXPECT_EQ(f.launcher.lastHost, "ann");

    // Ending the session frees r1 to start again; the launcher has counted one launch, so the next
    // gets 9002 and 4002.
    f.rooms.sessionEnded(4001);
    EXPECT_EQ(f.run({{1, start("r1", "b")}}),
              (Lines{"1:SessionStarted 9002 r1 4002 b", "2:SessionStarted 9002 r1 4002 b", "3:SessionStarted 9002 r1 4002 b"}));
}

// Shows that a dropped connection is treated as leaving, and a dropped host as closing.
TEST(RoomsTest, ADroppedConnectionLeavesItsRoomAndADroppedHostClosesIt)
{
    Fixture f;
    f.run(roomOfThree);
    f.run({{1, start("r1", "a")}});
    // A guest dropping out sends the same Update with flags 4 that a LeaveRoom does.
    f.rooms.disconnect(2);
    EXPECT_EQ(f.said(),
              (Lines{"1:Update 4 bob room r1 host=ann [ann,cid] 4/0", "3:Update 4 bob room r1 host=ann [ann,cid] 4/0"}));
    // Only cid remains to be told, and the Update still lists ann, the host whose loss closed the
    // room.
    f.rooms.disconnect(1);
    EXPECT_EQ(f.said(), (Lines{"3:Update 16 ann room r1 host=ann [ann,cid] 4/0", "3:Ejected 16"}));
    EXPECT_EQ(f.rooms.roomCount(), 0u);
    // The session it started is not the room's: it runs on, and its end finds no room.
    f.rooms.sessionEnded(4001);
    f.rooms.disconnect(3);
    // The second disconnect names a client Rooms no longer knows; it must queue nothing and not
    // fail.
    f.rooms.disconnect(3);
    EXPECT_EQ(f.said(), Lines{});
}

// handle returns false for requests no client sends and true for known requests in the wrong
// place; in every case nothing is queued and r1 stays as it was.
TEST(RoomsTest, RequestsNoClientSendsEndTheConnectionAndMisplacedOnesAreIgnored)
{
    struct Case
    {
        const char* request;
        bool handled;
    };
    const std::vector<Case> cases = {
        {R"({"jsonClass":"FrontendMessage$Nonsense"})", false},
        {R"({"no":"class"})", false},
        {R"({"jsonClass":"FrontendMessage$Greeting","verMajor":0,"verMinor":8})", false},
        {R"({"jsonClass":"FrontendMessage$Envelop","roomName":"r1","data":"not json"})", false},
        {R"({"jsonClass":"FrontendMessage$Envelop","roomName":"r1","data":"[1,2]"})", false},
        {R"({"jsonClass":"FrontendMessage$Envelop","roomName":"r1"})", false},
        {R"({"jsonClass":"FrontendMessage$Envelop","roomName":"r1","data":"{\"jsonClass\":\"FrontendMessage$Shout\"}"})",
         false},
        // Known names in the wrong place: the client's fault, not a stranger's.
        {R"({"jsonClass":"FrontendMessage$LeaveRoom"})", true},
        {R"({"jsonClass":"FrontendMessage$GetRooms"})", true},
        {R"({"jsonClass":"FrontendMessage$Envelop","roomName":"r1","data":"{\"jsonClass\":\"FrontendMessage$CloseRoom\"}"})",
         true},
    };
    for(const Case& c : cases)
    {
        Fixture f;
        f.run(roomOfThree);
        // Client 1 is r1's host, so even the enveloped CloseRoom, which a host could send bare,
        // must leave the room alone.
        EXPECT_EQ(f.rooms.handle(1, Json::parse(c.request)), c.handled) << c.request;
        EXPECT_TRUE(f.rooms.takeOutgoing().empty()) << c.request;
        EXPECT_EQ(f.list(), Lines{"r1 host=ann [ann,bob,cid] 4/0"}) << c.request;
    }
}

// Fills the lobby with 200 large rooms and checks that the list stays within one datagram and is
// made of whole rooms.
TEST(RoomsTest, TheRoomListHoldsWholeRoomsWithinTheDatagram)
{
    Fixture f;
    // With no rooms the list is an empty JSON array.
    EXPECT_EQ(f.rooms.roomList(lobbynet::MaxDatagramBytes), "[]");
    // Each room is about 600 bytes: far more than one datagram takes.
    for(ClientId client = 1; client <= 200; ++client)
        f.run({{client, create("p" + std::to_string(client), "room" + std::to_string(client), 12, 0,
                               std::string(256, 'd'))}});
    // Each create comes from a new client, so no room budget or name clash stops any of the 200.
    ASSERT_EQ(f.rooms.roomCount(), 200u);
    const std::string list = f.rooms.roomList(lobbynet::MaxDatagramBytes);
    EXPECT_LE(list.size(), lobbynet::MaxDatagramBytes);
    const Json rooms = Json::parse(list, nullptr, false);
    ASSERT_TRUE(rooms.is_array());
    // Bounds rather than an exact count, so the check holds if the encoding of a room changes in
    // size.
    EXPECT_GT(rooms.size(), 50u);
    EXPECT_LT(rooms.size(), 200u);
    lobbynet::RoomInfo info;
    for(const Json& room : rooms)
        EXPECT_TRUE(info.deserialize(room));
    // A room that would not fit at all leaves the list empty rather than cut.
    EXPECT_EQ(f.rooms.roomList(100), "[]");
}

// Bob's flood is cut to his burst at time 0, his budget refills with time, and neither cid's
// messages nor the room's own Updates draw on it.
TEST(RoomsTest, EachMembersMessagesHaveABudgetAndTheRoomsOwnMessagesNone)
{
    LogRecorder log;
    Fixture f;
    f.run(roomOfThree);
    // Bob floods; what passes his budget reaches the others, the rest is dropped at once.
    for(int i = 0; i < 100; ++i)
        f.rooms.handle(2, Json::parse(say("r1", "flood", false)));
    Lines said = f.said();
    // Both other members receive exactly the burst; bob himself gets nothing because toSelf is
    // false.
    EXPECT_EQ(countOf(said, "1:Message bob: flood"), Rooms::MessageBurst);
    EXPECT_EQ(countOf(said, "3:Message bob: flood"), Rooms::MessageBurst);
    EXPECT_EQ(said.size(), 2u * Rooms::MessageBurst);
    // The first drop is logged in full with the rate; later drops are only counted.
    EXPECT_EQ(log.count("sends more than 20 Messages a second"), 1u);

    // Cid's budget is his own, and nothing Bob did holds back the room's own messages.
    f.nowMs = 500;
    // Dan's join replies and the three Updates are the room's own messages and pass although bob
    // is over his budget.
    EXPECT_EQ(f.run({{3, say("r1", "my finish", false)}, {4, join("dan", "r1")}}),
              (Lines{"1:Message cid: my finish", "2:Message cid: my finish", "4:room r1 host=ann [ann,bob,cid,dan] 4/0",
                     "1:Update 2 dan room r1 host=ann [ann,bob,cid,dan] 4/0",
                     "2:Update 2 dan room r1 host=ann [ann,bob,cid,dan] 4/0",
                     "3:Update 2 dan room r1 host=ann [ann,bob,cid,dan] 4/0"}));
    // Half a second gives Bob ten more.
    for(int i = 0; i < 20; ++i)
        f.rooms.handle(2, Json::parse(say("r1", "flood", false)));
    // Half a second refills half the per-second rate, so this many of the twenty get through.
    EXPECT_EQ(countOf(f.said(), "1:Message bob: flood"), Rooms::MessagesPerSecond / 2);

    // The count of what was dropped, once a second.
    f.nowMs = 900;
    f.rooms.flushLog();
    EXPECT_EQ(log.count("more in the last"), 0u);
    f.nowMs = 1000;
    f.rooms.flushLog();
    // The count leaves out the drop already logged in full, so it covers every later drop up to
    // this flush.
    EXPECT_EQ(log.count("[Rooms::relayMessage]: Messages over the budget of 20 a second dropped from connection 2: "
                        "69 more in the last 1 s"),
              1u)
        << log.lines.back();
    // The drops are each sender's: every message passed out of every message tagged with its sender.
    f.rooms.handle(1, Json::parse(say("r1", "hi", false)));
    // Each relayed copy names the connection it came from, which is how drops are charged to that
    // sender.
    for(const Rooms::Outgoing& out : f.rooms.takeOutgoing())
        EXPECT_EQ(out.relayedFrom, 1u);
}

// Room requests draw on a budget shared by every connection from one address, so a new connection
// from it gets no fresh budget.
TEST(RoomsTest, RoomRequestsHaveABudgetPerOriginThatReconnectingDoesNotRenew)
{
    Fixture f;
    for(ClientId client : {1, 2, 3})
        f.rooms.connected(client, "10.0.0.1");
    f.rooms.connected(4, "10.0.0.2");
    f.run({{1, create("ann", "r1", 12, 0)}, {4, join("dan", "r1")}});
    // Ann's create took one of her address's budget; her reconfigures take the rest.
    Lines said;
    // RoomRequestBurst + 5 reconfigures after the create: burst - 1 of them pass and the remaining
    // 6 are refused.
    for(uint32_t i = 0; i < Rooms::RoomRequestBurst + 5; ++i)
        for(const std::string& line : f.run({{1, reconfigure("r1", 12, i % 2)}}))
            said.push_back(line);
    const auto starting = [&said](const std::string& start) {
        return static_cast<uint32_t>(std::count_if(said.begin(), said.end(),
                                                   [&start](const std::string& line) { return line.rfind(start, 0) == 0; }));
    };
    EXPECT_EQ(starting("1:ReconfigureSucc"), Rooms::RoomRequestBurst - 1);
    EXPECT_EQ(countOf(said, "1:ReconfigureSuck"), 6u);
    // A refused reconfigure changes nothing, so the other members are told only about those that
    // passed.
    EXPECT_EQ(starting("4:Update"), Rooms::RoomRequestBurst - 1) << "dan hears only those that passed";
    // Another connection from her address finds the budget spent; one from elsewhere does not.
    EXPECT_EQ(f.run({{2, join("bob", "r1")}}), Lines{"2:ROOM"});
    EXPECT_EQ(f.run({{5, join("eve", "r1")}}).size(), 3u);
    // Leaving is always free, and the budget comes back with time.
    EXPECT_EQ(f.run({{5, leave("r1")}}).size(), 2u);
    // One request's worth of time refills one place in the address's budget, enough for cid's
    // join.
    f.nowMs = 1000 / Rooms::RoomRequestsPerSecond;
    // Eve has gone, so cid takes the third place, after dan.
    EXPECT_EQ(f.run({{3, join("cid", "r1")}}).front(), "3:room r1 host=ann [ann,dan,cid] 12/0");
}

// A refusal of one kind from one connection is logged once, and the rest are summed into a line
// when each report period ends.
TEST(RoomsTest, RefusedRequestsAreLoggedOnceThenCountedEveryTenSeconds)
{
    LogRecorder log;
    Fixture f;
    f.run(roomOfThree);
    log.lines.clear();
    // Twenty thousand refusals of the same kind from bob, a guest.
    for(int i = 0; i < 20000; ++i)
        f.rooms.handle(2, Json::parse(closeRoom()));
    f.rooms.handle(2, Json::parse(eject("r1", "cid")));
    f.rooms.handle(3, Json::parse(closeRoom()));
    EXPECT_EQ(f.said(), Lines{});
    // A different kind of refusal from bob and the same kind from cid are each logged in full.
    EXPECT_EQ(log.lines, (Lines{"[Rooms::closeRoom]: connection 2 is not a room's host: CloseRoom ignored",
                                "[Rooms::envelop]: \"bob\" (connection 2) sent FrontendMessage$EjectPlayer but is not "
                                "the host of room \"r1\": ignored",
                                "[Rooms::closeRoom]: connection 3 is not a room's host: CloseRoom ignored"}));
    log.lines.clear();
    f.nowMs = Rooms::RefusalReportMs;
    f.rooms.flushLog();
    // The summary counts everything after the first line: 20000 - 1 = 19999.
    EXPECT_EQ(log.lines, Lines{"[Rooms::closeRoom]: CloseRoom refused (not a room's host) from connection 2: 19999 more "
                               "in the last 10 s"});
    // A client that goes takes its entry along: a new one is named in full.
    f.rooms.handle(2, Json::parse(closeRoom()));
    // Disconnecting reports that pending count at once instead of waiting for the next flush.
    f.rooms.disconnect(2);
    EXPECT_EQ(log.count("1 more in the last"), 1u);
}

// Refusal logs are kept per address, so connections that come and go one after another share a
// single entry.
TEST(RoomsTest, RefusalsAreLoggedPerOriginSoReconnectingRenewsNothing)
{
    LogRecorder log;
    Fixture f;
    // A hundred connections of one address, one after another, each refused twice.
    for(ClientId client = 1; client <= 100; ++client)
    {
        f.rooms.connected(client, "10.0.0.1");
        // Both requests are refused: no connection hosts a room, and no room r1 exists.
        f.run({{client, closeRoom()}, {client, leave("r1")}});
        f.rooms.disconnect(client);
    }
    f.rooms.connected(101, "10.0.0.2");
    f.run({{101, closeRoom()}});
    // Two of one address flooding a room: one line for both.
    f.rooms.connected(102, "10.0.0.3");
    f.rooms.connected(103, "10.0.0.3");
    // Clients 102 and 103 share an address, so their flood is logged as one origin.
    f.run({{102, create("ann", "r2")}, {103, join("bob", "r2")}});
    for(int i = 0; i < 50; ++i)
        for(ClientId client : {102, 103})
            f.rooms.handle(client, Json::parse(say("r2", "flood", false)));
    EXPECT_EQ(log.count("[Rooms::closeRoom]"), 2u);
    EXPECT_EQ(log.count("[Rooms::closeRoom]: connection 1 is not a room's host"), 1u);
    EXPECT_EQ(log.count("[Rooms::envelop]: connection 1 sent FrontendMessage$LeaveRoom for room \"r1\""), 1u);
    EXPECT_EQ(log.count("[Rooms::closeRoom]: connection 101 is not a room's host"), 1u) << "another address is its own";
    EXPECT_EQ(log.count("sends more than 20 Messages a second"), 1u);

    log.lines.clear();
    f.nowMs = Rooms::RefusalReportMs;
    f.rooms.flushLog();
    EXPECT_EQ(log.lines,
              (Lines{"[Rooms::closeRoom]: CloseRoom refused (not a room's host) from 10.0.0.1: 99 more in the last 10 s",
                     "[Rooms::envelop]: requests for a room the client is not in ignored from 10.0.0.1: 99 more in the "
                     "last 10 s",
                     "[Rooms::relayMessage]: Messages over the budget of 20 a second dropped from 10.0.0.3: 19 more in "
                     "the last 10 s"}));
}

// Each address may run at most a set number of sessions at once, counted until each one ends,
// whether or not its room still exists.
TEST(RoomsTest, OneOriginRunsAtMostItsShareOfRacesUntilOneEnds)
{
    LogRecorder log;
    Fixture f;
    // Clients 1 to 5 share one address; client 6 has its own.
    for(ClientId client = 1; client <= 5; ++client)
        f.rooms.connected(client, "10.0.0.1");
    f.rooms.connected(6, "10.0.0.2");
    // Four races of one address, two of them in rooms closed since: all four count.
    for(ClientId client = 1; client <= 4; ++client)
    {
        const std::string room = "r" + std::to_string(client);
        // Each start takes the next launch number, so client n gets port 9000 + n and id 4000 + n.
        const Lines said = f.run({{client, create("p" + std::to_string(client), room)}, {client, start(room, "a")}});
        EXPECT_EQ(said.back(), std::to_string(client) + ":SessionStarted " + std::to_string(9000 + client) + " " +
                                   room + " " + std::to_string(4000 + client) + " a");
        // Closing these two rooms leaves their sessions running, and they still count against the
        // address.
        if(client <= 2)
            f.run({{client, closeRoom()}});
    }
    // The fifth is refused as a start without a free port is: nobody is told, the room stays.
    f.run({{5, create("p5", "r5")}, {6, create("p6", "r6")}});
    // Neither refused start queues anything and r5 stays; only the first is logged in full.
    EXPECT_EQ(f.run({{5, start("r5", "a")}, {5, start("r5", "a")}}), Lines{});
    EXPECT_EQ(log.lines.back(), "[Rooms::startSession]: room \"r5\" (connection 5) cannot start its session: 10.0.0.1 "
                                "runs 4 races already (--max-races-per-address)");
    EXPECT_EQ(log.count("--max-races-per-address"), 1u) << "once, then counted";
    // The other address is not limited, and this fifth launch gets 9005.
    EXPECT_EQ(f.run({{6, start("r6", "b")}}), Lines{"6:SessionStarted 9005 r6 4005 b"}) << "another address starts";

    // A race that ends, its room closed or not, is one fewer.
    f.rooms.sessionEnded(4001);
    // The launch counter stands at 5, so this start gets 9006 and 4006.
    EXPECT_EQ(f.run({{5, start("r5", "c")}}), Lines{"5:SessionStarted 9006 r5 4006 c"});
    // The address is back at its limit, so the new r3 is created but its start is refused without
    // a reply.
    EXPECT_EQ(f.run({{3, closeRoom()}, {3, create("p3", "r3")}, {3, start("r3", "d")}}), Lines{"3:room r3 host=p3 [p3] 4/0"});
}
