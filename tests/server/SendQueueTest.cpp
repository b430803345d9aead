// What waits for one lobby connection, on a driven clock: which messages go
// when too much waits, how the room's news merges while it waits (read back as
// the game reads it), and when a client counts as not reading.
#include "SendQueue.h"

#include "net/lobbynet/JsonValues.h"
#include "net/lobbynet/Protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

using lobbynet::Json;
namespace frontend = lobbynet::frontend;

namespace
{
    // Ids are single digits because drain reads a message's sender back from its first character;
    // 0 is used throughout for the room's own messages, which the queue counts apart from relayed
    // ones.
    constexpr ClientId Own = 0;
    constexpr ClientId Ann = 1;
    constexpr ClientId Bob = 2;

    // How many of each sender's messages wait, and the text of the oldest of each.
    struct Contents
    {
        std::map<ClientId, size_t> counts;
        std::map<ClientId, std::string> oldest;
    };

    // Empties the queue in delivery order, pairing each take with written so each message is
    // finished before the next is taken. It counts messages per sender and keeps the first text
    // seen from each, which is that sender's oldest left, since the queue keeps each sender's
    // order.
    Contents drain(SendQueue& queue)
    {
        Contents contents;
        while(!queue.empty())
        {
            const std::string text = queue.take();
            queue.written(0);
            // message() and the large texts below all begin with the sender's digit, e.g. "1:5"
            // gives '1' - '0' = 1, Ann.
            const ClientId from = static_cast<ClientId>(text[0] - '0');
            if(contents.counts[from]++ == 0)
                contents.oldest[from] = text;
        }
        return contents;
    }

    std::string message(ClientId from, int n) { return std::to_string(from) + ":" + std::to_string(n); }
}

TEST(SendQueueTest, PastTheCapTheBusiestMembersOldestGoAndTheRoomsOwnStay)
{
    SendQueue queue;
    size_t dropped = 0;
    // Ann alone fills the relayed part first. The assertions below put MaxMessages at 100 (Ann's
    // 70 kept plus Bob's 30), so her 90 fit without loss.
    for(int i = 0; i < 90; ++i)
        dropped += queue.push(message(Ann, i), Ann, 0).dropped;
    for(int i = 0; i < 30; ++i)
    {
        dropped += queue.push(message(Own, i), Own, 0).dropped;
        dropped += queue.push(message(Bob, i), Bob, 0).dropped;
    }
    // The room's own messages take no relayed Message's place.
    EXPECT_EQ(queue.relayed(), SendQueue::MaxMessages);
    EXPECT_EQ(queue.size(), SendQueue::MaxMessages + 30);
    // Trace: 120 relayed pushes against a cap of 100 drop 20. All of them are Ann's, as the
    // busiest sender, and they go oldest first, so Ann:0 to Ann:19 go and Ann:20 is her oldest
    // left; the 30 own messages sit on top of the cap.
    EXPECT_EQ(dropped, 90u + 30u - SendQueue::MaxMessages);
    const Contents contents = drain(queue);
    EXPECT_EQ(contents.counts.at(Own), 30u) << "the room's own messages are never dropped";
    EXPECT_EQ(contents.counts.at(Bob), 30u) << "the quieter member loses nothing";
    EXPECT_EQ(contents.counts.at(Ann), 70u);
    EXPECT_EQ(contents.oldest.at(Ann), message(Ann, 20)) << "the oldest went first";
}

TEST(SendQueueTest, BytesCountTooAndOnlyTheRoomsOwnPastTheCeilingOverflow)
{
    SendQueue queue;
    // 100 texts of 16 KiB (1,600 KiB in all) would fit the message cap by count, so holding size
    // under MaxMessages shows the byte cap dropped some first.
    const std::string big(16 * 1024, 'x');
    for(int i = 0; i < 100; ++i)
        queue.push(std::to_string(Ann) + big, Ann, 0);
    EXPECT_LE(queue.bytes(), SendQueue::MaxBytes);
    EXPECT_LT(queue.size(), SendQueue::MaxMessages);

    SendQueue own;
    SendQueue::Pushed pushed;
    // Filling exactly MaxOwnMessages own messages reports no overflow; only the push after that
    // does.
    for(size_t i = 0; i < SendQueue::MaxOwnMessages; ++i)
        pushed = own.push(message(Own, 1), Own, 0);
    EXPECT_FALSE(pushed.overflow);
    EXPECT_EQ(own.size(), SendQueue::MaxOwnMessages);
    EXPECT_TRUE(own.push(message(Own, 1), Own, 0).overflow);
}

TEST(SendQueueTest, StalledOnlyWhenMessagesWaitAndTheSocketTookNothingForThirtySeconds)
{
    SendQueue queue;
    // The first argument of stalled is the current time in ms; an empty queue is not stalled even
    // at 100000.
    EXPECT_FALSE(queue.stalled(100000)) << "nothing waits";
    queue.push("a", Own, 1000);
    queue.push("b", Own, 2000);
    // The wait is counted from the oldest waiting message's push time (1000, not 2000): stalled
    // exactly at 1000 + StallMs, not a millisecond before.
    EXPECT_FALSE(queue.stalled(1000 + SendQueue::StallMs - 1));
    EXPECT_TRUE(queue.stalled(1000 + SendQueue::StallMs));
    // Being written is still waiting; each message the socket takes is progress.
    queue.take();
    // take hands "a" to the socket, but it still waits; written(20000) marks it sent and restarts
    // the stall clock at 20000, so "b", taken next, counts from there rather than from its push at
    // 2000.
    queue.written(20000);
    queue.take();
    EXPECT_FALSE(queue.stalled(20000 + SendQueue::StallMs - 1));
    EXPECT_TRUE(queue.stalled(20000 + SendQueue::StallMs));
    // Once "b" is written nothing waits, so even 200000 is no stall.
    queue.written(60000);
    EXPECT_FALSE(queue.stalled(200000));
    // A queue that was idle waits from its next message on.
    queue.push("c", Own, 300000);
    EXPECT_FALSE(queue.stalled(300000 + SendQueue::StallMs - 1));
}

namespace
{
    // Room "r1" as the rules keep it for the member being sent to (ann, its host).
    struct ModelRoom
    {
        // Starts as ann's room r1 with three players and a limit of 12, matching GameView's first
        // rows.
        std::vector<std::string> players{"ann", "bob", "cid"};
        uint32_t limit = 12;

        static ClientId clientOf(const std::string& player)
        {
            // Gives each name a fixed id from 10 up, in order of first use, shared by every case
            // in the run, so chat senders never collide with Own, Ann or Bob; clients.size() is
            // read before the insert, so the first name gets 10.
            static std::map<std::string, ClientId> clients;
            return clients.emplace(player, clients.size() + 10).first->second;
        }
        lobbynet::RoomInfo info() const
        {
            lobbynet::RoomInfo room;
            room.name = "r1";
            room.host = "ann";
            room.playersLimit = limit;
            room.players = players;
            room.playersNumber = static_cast<uint32_t>(players.size());
            return room;
        }
        std::shared_ptr<const RoomChange> change(uint8_t flags, const std::string& player) const
        {
            // A reconfigure (flags 0) names no client; every other change carries the id of the
            // player it is about.
            return std::make_shared<const RoomChange>(info(), flags, player, flags == 0 ? 0 : clientOf(player));
        }
        std::shared_ptr<const RoomChange> join(const std::string& player)
        {
            // The joiner is added before the snapshot, so the change's room already lists it;
            // leave removes first, so its room no longer does. A player must be in the room to
            // leave.
            players.push_back(player);
            return change(frontend::FlagJoined, player);
        }
        std::shared_ptr<const RoomChange> leave(const std::string& player, uint8_t flags)
        {
            players.erase(std::find(players.begin(), players.end(), player));
            return change(flags, player);
        }
    };

    std::string said(const std::string& sender, const std::string& data)
    {
        // A relayed chat line, in the form the game gets it.
        return lobbynet::dumpJson(Json{{"jsonClass", frontend::Message}, {"sender", sender}, {"data", data}});
    }

    // Lists as "[ann,bob,cid]", the form the expected lines use.
    std::string listed(const std::vector<std::string>& players)
    {
        std::string list;
        for(const std::string& player : players)
            list += (list.empty() ? "" : ",") + player;
        return "[" + list + "]";
    }

    // What ann's game makes of what it is sent, as its lobby client does: each
    // Update replaces the room it holds and its flag bits change the rows of
    // the room screen; a Message counts only from a player of the room it holds.
    struct GameView
    {
        std::vector<std::string> rows{"ann", "bob", "cid"};
        lobbynet::RoomInfo room;
        std::vector<std::string> lines;   // one per message, short enough for a table
        std::vector<std::string> refused;

        void read(const std::string& text)
        {
            // Each Update line reads as "Update flags sender [players] limit"; in the cases below
            // joins show flags 2, leaves 4 and the host's closing 16.
            const Json message = Json::parse(text);
            const std::string type = message.value("jsonClass", "");
            const std::string sender = message.value("sender", "");
            if(type == frontend::Update)
            {
                ASSERT_TRUE(room.deserialize(message["room"])) << text;
                const int flags = message.value("flags", 0);
                // A join adds a row only once; a leave or an ejection removes the sender's row.
                if((flags & frontend::FlagJoined) && std::find(rows.begin(), rows.end(), sender) == rows.end())
                    rows.push_back(sender);
                if((flags & (frontend::FlagLeft | frontend::FlagIsEjected)) != 0)
                    rows.erase(std::remove(rows.begin(), rows.end(), sender), rows.end());
                lines.push_back("Update " + std::to_string(flags) + " " + sender + " " + listed(room.players) + " " +
                                std::to_string(room.playersLimit));
            }
            else if(type == frontend::Message)
            {
                // Checked against the room from the latest Update read, so a word read after its
                // speaker's leaving Update, or before its joining one, lands in refused.
                if(std::find(room.players.begin(), room.players.end(), sender) == room.players.end())
                    refused.push_back(text);
                lines.push_back(sender + ": " + message.value("data", ""));
            }
            else
                lines.push_back(type.substr(type.find('$') + 1));
        }
        void readAll(SendQueue& queue)
        {
            while(!queue.empty())
                read(queue.take());
        }
    };

    // A step of a case: "+x" x joins, "-x" leaves, "!x" is ejected, "~" the
    // room is reconfigured, "*" closed by its host, "x:hi" x says hi, "#Type"
    // the room's own message of that type, "." one message taken (and read).
    void play(const std::vector<std::string>& steps, ModelRoom& room, SendQueue& queue, GameView& view)
    {
        for(const std::string& step : steps)
        {
            // name is the text after the first character; chat steps split at the colon instead.
            const std::string name = step.substr(1);
            const size_t colon = step.find(':');
            // Room news goes through the push that takes a shared RoomChange and a time;
            // everything else is pushed as text with its sender.
            if(step[0] == '+')
                queue.push(room.join(name), 0);
            else if(step[0] == '-')
                queue.push(room.leave(name, frontend::FlagLeft), 0);
            else if(step[0] == '!')
                queue.push(room.leave(name, frontend::FlagIsEjected), 0);
            else if(step == "~")
            {
                // Only the limit changes (12 to 6); the news names ann with flags 0.
                room.limit = 6;
                queue.push(room.change(0, "ann"), 0);
            }
            else if(step == "*")
                queue.push(room.change(frontend::FlagRoomClosedByHost, "ann"), 0);
            else if(step[0] == '#')
                queue.push(lobbynet::dumpJson(Json{{"jsonClass", "FrontendMessage$" + name}}), Own, 0);
            else if(step == ".")
                view.read(queue.take());
            else
            {
                // Anything else is "sender:words"; the sender gets its fixed id from clientOf.
                const std::string sender = step.substr(0, colon);
                queue.push(said(sender, step.substr(colon + 1)), ModelRoom::clientOf(sender), 0);
            }
        }
    }
}

TEST(SendQueueTest, TheRoomsNewsMergesWhileItWaitsAndTheGameStillSeesTheRoomRight)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> steps;
        std::vector<std::string> heard;
    };
    // Trace of the first case: cid leaves, then x and y each come and go while nothing is read.
    // The merged news tells only cid's leaving (flags 4), with the room as it is then, [ann,bob]
    // with limit 12.
    const Case cases[] = {
        {"one who came and went before it was told is not told of", {"-cid", "+x", "-x", "+y", "!y"},
         {"Update 4 cid [ann,bob] 12"}},
        {"nobody's place changed: the room is told as it is", {"+x", "-x"}, {"Update 0 ann [ann,bob,cid] 12"}},
        {"one who left and came back is told both, in order", {"-bob", "+bob"},
         {"Update 4 bob [ann,cid,bob] 12", "Update 2 bob [ann,cid,bob] 12"}},
        {"each change in the last room, leaves first, joins in the room's order", {"+x", "+z", "+y", "-cid", "!x", "-z", "+z", "~"},
         {"Update 4 cid [ann,bob,y,z] 6", "Update 2 y [ann,bob,y,z] 6", "Update 2 z [ann,bob,y,z] 6"}},
        {"a player's words go before its leaving, and it is listed till then", {"+x", "bob:bye", "x:hey", "-bob", "-x"},
         {"Update 2 x [ann,cid,x,bob] 12", "bob: bye", "Update 4 bob [ann,cid,x] 12", "x: hey",
          "Update 4 x [ann,cid] 12"}},
        {"one who left, came back and spoke again is told in place", {"+x", "bob:bye", "-bob", "+bob", "bob:back"},
         {"Update 4 bob [ann,cid,x,bob] 12", "Update 2 x [ann,cid,x,bob] 12", "Update 2 bob [ann,cid,x,bob] 12",
          "bob: bye", "bob: back"}},
        {"nothing merges across the room's other messages", {"+x", "#SessionStarted", "-x", "+y"},
         {"Update 2 x [ann,bob,cid,x] 12", "SessionStarted", "Update 4 x [ann,bob,cid,y] 12",
          "Update 2 y [ann,bob,cid,y] 12"}},
        {"news begun to be sent takes no more: what came meanwhile goes first", {"+x", "+y", ".", "bob:hi", "-y"},
         {"Update 2 x [ann,bob,cid,x,y] 12", "Update 2 y [ann,bob,cid,x,y] 12", "bob: hi",
          "Update 4 y [ann,bob,cid,x] 12"}},
        {"a closed room is told as it closed", {"+x", "*"},
         {"Update 2 x [ann,bob,cid,x] 12", "Update 16 ann [ann,bob,cid,x] 12"}},
    };
    // Each case starts from a fresh room, queue and view; only clientOf's ids carry over.
    for(const Case& c : cases)
    {
        ModelRoom room;
        SendQueue queue;
        GameView view;
        play(c.steps, room, queue, view);
        view.readAll(queue);
        EXPECT_EQ(view.lines, c.heard) << c.what;
        // refused.front() is only evaluated when the expectation fails, that is when refused holds
        // something.
        EXPECT_TRUE(view.refused.empty()) << c.what << ": " << view.refused.front();
        // The closing case is left out of the row and player comparisons.
        if(c.steps.back() != "*")
        {
            EXPECT_EQ(view.rows, room.players) << c.what;
            EXPECT_EQ(view.room.players, room.players) << c.what << ": the last Update is the room as it is";
        }
    }
}

TEST(SendQueueTest, PastTwelveLeavingWithWordsWaitingTheRestLeaveWithoutTheirWords)
{
    ModelRoom room;
    // Ann is alone; then bob and p0 to p12 join, each p says bye, and all thirteen leave while
    // every word still waits.
    room.players = {"ann"};
    SendQueue queue;
    GameView view;
    view.rows = room.players;
    std::vector<std::string> steps{"+bob"};
    for(int i = 0; i < 13; ++i)
        steps.push_back("+p" + std::to_string(i));
    for(int i = 0; i < 13; ++i)
        steps.push_back("p" + std::to_string(i) + ":bye");
    play(steps, room, queue, view);
    size_t departed = 0;
    // departed sums, per leaving push, the words of departing players the queue gave up. With
    // twelve departures able to wait behind words, only p12's bye goes, so twelve byes are read.
    for(int i = 0; i < 13; ++i)
        departed += queue.push(room.leave("p" + std::to_string(i), frontend::FlagLeft), 0).departed;
    EXPECT_EQ(departed, 1u) << "the thirteenth's word";
    view.readAll(queue);
    EXPECT_TRUE(view.refused.empty()) << view.refused.front();
    EXPECT_EQ(std::count_if(view.lines.begin(), view.lines.end(),
                            [](const std::string& line) { return line.find(": bye") != std::string::npos; }),
              12);
    // bob stays, so the rows and the last Update both end as [ann,bob].
    EXPECT_EQ(view.rows, room.players);
    EXPECT_EQ(view.room.players, room.players);
}

TEST(SendQueueTest, UnderChurnTheNewsStaysSmallEveryWordArrivesAndTheLastUpdateIsTheRoom)
{
    // Players come and go (some speak first, some are ejected, one of the room
    // leaves and comes back), a member chats, and the room is reconfigured,
    // while the member reads one message now and then; first a burst of
    // changes that it does not read at all. Whatever the order, its game must take every word
    // and end with the room as it is.
    std::mt19937 random(56);
    // The fixed seed makes the 20000 steps the same on every run.
    ModelRoom room;
    SendQueue queue;
    GameView view;
    std::vector<std::string> words, heardWords;
    size_t departed = 0, mostOwn = 0, mostRelayed = 0;
    const std::vector<std::string> visitors{"v0", "v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9", "v10", "v11"};
    for(int step = 0; step < 20000; ++step)
    {
        // For the first 3000 steps nobody speaks or reads, so news piles up unread before reading
        // starts.
        const bool reading = step >= 3000;
        // Rolls 0-29 move a visitor in or out (0-4 of the leaves are ejections), 30-32 toggle bob,
        // 33 flips the limit, 34-39 let cid speak, 40-44 let a visitor in the room speak, and up
        // to 69 the member reads one message.
        const unsigned roll = random() % 100;
        const std::string visitor = visitors[random() % visitors.size()];
        const bool in = std::find(room.players.begin(), room.players.end(), visitor) != room.players.end();
        const bool bobIn = std::find(room.players.begin(), room.players.end(), "bob") != room.players.end();
        SendQueue::Pushed pushed;
        // A visitor joins only while the room is under its limit, so the model never exceeds it.
        if(roll < 30 && !in && room.players.size() < room.limit)
            pushed = queue.push(room.join(visitor), 0);
        else if(roll < 30 && in)
            pushed = queue.push(room.leave(visitor, roll < 5 ? frontend::FlagIsEjected : frontend::FlagLeft), 0);
        else if(roll < 33)
            pushed = queue.push(bobIn ? room.leave("bob", frontend::FlagLeft) : room.join("bob"), 0);
        else if(roll < 34)
        {
            // Flipping to 11 is undone when 12 players are in, and then nothing is pushed.
            room.limit = room.limit == 12 ? 11 : 12;
            if(room.players.size() <= room.limit)
                pushed = queue.push(room.change(0, "ann"), 0);
            else
                room.limit = 12;
        }
        else if(reading && (roll < 40 || (roll < 45 && in)))
        {
            // cid is not a visitor and never leaves, so rolls below 40 always have a speaker in
            // the room.
            const std::string speaker = roll < 40 ? "cid" : visitor;
            words.push_back(speaker + ": line " + std::to_string(step));
            pushed = queue.push(said(speaker, "line " + std::to_string(step)), ModelRoom::clientOf(speaker), 0);
        }
        else if(reading && roll < 70 && !queue.empty())
            view.read(queue.take());
        // Every push must keep all its messages: no drop and no overflow.
        ASSERT_EQ(pushed.dropped, 0u);
        ASSERT_FALSE(pushed.overflow);
        departed += pushed.departed;
        // size minus relayed is the room's own part of the queue; the highest value of each is
        // tracked across all steps.
        mostOwn = std::max(mostOwn, queue.size() - queue.relayed());
        mostRelayed = std::max(mostRelayed, queue.relayed());
    }
    view.readAll(queue);
    for(const std::string& line : view.lines)
    {
        if(line.find(": line ") != std::string::npos)
            heardWords.push_back(line);
    }
    EXPECT_TRUE(view.refused.empty()) << view.refused.size() << " words taken as from outside the room";
    EXPECT_EQ(departed, 0u);
    // Words are compared in order with what was pushed, so a merge that moved a word past its
    // speaker's leaving, or lost one, fails here.
    EXPECT_EQ(heardWords, words) << "every word, in order";
    // An open news, one being sent, and the departures each may hold.
    EXPECT_LE(mostOwn, 2 + 2 * SendQueue::MaxDeferredDepartures);
    EXPECT_LT(mostRelayed, SendQueue::MaxMessages);
    EXPECT_EQ(view.rows, room.players);
    EXPECT_EQ(view.room.players, room.players) << "the last Update is the room as it is";
    EXPECT_EQ(view.room.playersLimit, room.limit);
}
