// The lobby room's rules on a catalogue written here: the player rows following
// the room's events, what peers may change (and what they may not), the host's
// choices with the level rules, everyone's car and character, ready and start,
// and the room-state message that goes out on each change.
#include "menus/LobbyRoom.h"
#include "support/RecordingLink.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
    using Lamp = LobbyRoom::Lamp;
    using Message = LobbyRoom::Message;

    // Seven cars "car0" to "car6" at the given levels, each with two drivers
    // ("a" + i, then "b" + i at level bLevel), and six tracks.
    LobbyCatalogue catalogue(const std::vector<int>& carLevels = std::vector<int>(7, 0), int bLevel = 0)
    {
        // Each track entry gives its name, the level that opens it, its own lap count and its
        // shown text, as the tests use them. The dam opens at level 1, switching to the desert
        // track takes its 3 laps, and the fifth track shows "Fox".
        LobbyCatalogue c;
        c.tracks = {{"desert track", 0, 3, "Desert"},   {"speedway track", 0, 5, "Speedway"},
                    {"dam", 1, 4, "Dam"},                {"stunt track", 0, 1, "Stunt"},
                    {"Vededadaz1 track", 6, 2, "Fox"},   {"alpine track", 2, 3, "Alpine"}};
        // Each level given adds one car and two characters. The default seven levels make 7 cars
        // and 14 characters, and a car whose level is above the room's level is locked in the
        // choosers.
        for(size_t i = 0; i < carLevels.size(); ++i)
        {
            const std::string n = std::to_string(i);
            c.cars.push_back({"car" + n, carLevels[i], "Car " + n});
            // A character gives its name, its level, the car it drives, its icon and its shown
            // text. The "a" drivers open at level 0, and the "b" drivers open at bLevel.
            c.characters.push_back({"a" + n, 0, "car" + n, "icon_a" + n + ".bmp", "A" + n});
            c.characters.push_back({"b" + n, bLevel, "car" + n, "icon_b" + n + ".bmp", "B" + n});
        }
        c.fallbackBaseCar = "car0";
        return c;
    }

    // Laps 3 and strength 0 are the starting values that the range tests compare against. The
    // default character "a0" is car 0's first driver, so every chooser starts at position 0.
    LobbyRoom::Race race(const std::string& track = "desert track", unsigned int computerCars = 0,
                         const std::string& character = "a0")
    {
        LobbyRoom::Race r;
        r.track = track;
        r.laps = 3;
        r.strength = 0;
        r.computerCars = computerCars;
        r.character = character;
        return r;
    }

    // Every row is listed, free ones included, so each expected list holds twelve names, with ""
    // for a free row.
    std::vector<std::string> names(const LobbyRoom& room)
    {
        std::vector<std::string> list;
        for(unsigned int r = 0; r < LobbyRoom::RowCount; ++r)
            list.push_back(room.row(r).name);
        return list;
    }

    // One letter per row: 'R' for ready, 'C' for a place held for a computer car, and '.' for any
    // other lamp, Marked included.
    std::string lamps(const LobbyRoom& room)
    {
        std::string text;
        for(unsigned int r = 0; r < LobbyRoom::RowCount; ++r)
            text += room.row(r).lamp == Lamp::Ready ? 'R' : room.row(r).lamp == Lamp::Computer ? 'C' : '.';
        return text;
    }
}

// The room's local player is "me", with no computer cars, and "p1" is its host.
TEST(LobbyRoom, EnterPutsTheLocalPlayerFirstAndRefusesWhatWouldOverrunTheRows)
{
    RecordingLink link;
    LobbyRoom room(catalogue(), race(), false, 0, link);
    std::vector<std::string> others;
    for(int i = 1; i <= 13; ++i)
        others.push_back("p" + std::to_string(i));
    others.insert(others.begin() + 2, "p1");     // listed twice
    others.insert(others.begin() + 3, "me");     // the local name again
    others.insert(others.begin() + 4, "[,]");    // nothing left of it once cleaned
    // Sixteen names go in: p1 to p13, with a second "p1", the local name and a name that cleans to
    // nothing inserted at positions 2 to 4. The three extra names are skipped. "me" takes row 0
    // and p1 to p11 fill rows 1 to 11, so p12 and p13 find no row.
    room.enter("me", others, "p1");

    EXPECT_EQ(12u, room.playerCount());
    EXPECT_EQ((std::vector<std::string>{"me", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9", "p10", "p11"}),
              names(room));
    EXPECT_EQ("p1", room.hostName());
    EXPECT_TRUE(room.row(11).iconShown);
    EXPECT_TRUE(link.said.empty()) << "entering tells the room nothing";
    // All twelve rows are taken, so a further join is refused.
    EXPECT_FALSE(room.join("p12")) << "a thirteenth player has no row";
}

TEST(LobbyRoom, JoinTakesTheFirstFreeRowWithTheDefaultIconAndAnswersWithThisPlayersState)
{
    RecordingLink link;
    // Two computer cars hold rows 10 and 11, which joins never take.
    LobbyRoom room(catalogue(), race("desert track", 2), false, 0, link);
    room.enter("me", {"p1"}, "p1");
    // p1 gets a character and a chat line before it leaves, so the test can show that row 1 starts
    // clean for the next player.
    room.setCharacter("p1", "b3");
    room.setMessage("p1", "hello");
    ASSERT_TRUE(room.leave("p1"));

    ASSERT_TRUE(room.join("p2"));
    EXPECT_EQ(1u, room.rowOf("p2"));
    EXPECT_EQ("", room.row(1).character) << "not the icon of who sat there before";
    // With no character on the row, the default icon is shown.
    EXPECT_EQ("car0_0s.bmp", room.iconOf(1));
    EXPECT_EQ("", room.row(1).message);
    EXPECT_EQ(Lamp::Idle, room.row(1).lamp);
    EXPECT_TRUE(room.row(1).iconShown);
    // A join that succeeds answers with exactly one message: this player's current state with an
    // empty chat line.
    ASSERT_EQ(1u, link.said.size());
    EXPECT_EQ(room.roomState(""), link.said[0]);

    // Joins that are refused send nothing more and leave the computer block at the bottom
    // untouched.
    EXPECT_FALSE(room.join("p2")) << "a second join of the same name";
    EXPECT_FALSE(room.join("me"));
    EXPECT_EQ(1u, link.said.size());
    EXPECT_EQ("..........CC", lamps(room));
}

TEST(LobbyRoom, LeaveMovesTheRowsBelowUpWithTheirLampsIconsAndChatLines)
{
    RecordingLink link;
    // A host with three computer cars on rows 9 to 11. The players' rows get a ready lamp, icons
    // and chat lines, which must move with them.
    LobbyRoom room(catalogue(), race("desert track", 3), true, 0, link);
    room.enter("me", {"p1", "p2", "p3"}, "me");
    room.setReady("p2", true);
    room.setCharacter("p2", "a2");
    room.setCharacter("p3", "b4");
    room.setMessage("p1", "one");
    room.setMessage("p2", "two");
    room.setMessage("p3", "three");

    // Removing row 1 moves rows 2 and 3 up to rows 1 and 2, each with its lamp, character and
    // message, and clears row 3 fully, its icon flag included.
    ASSERT_TRUE(room.leave("p1"));
    EXPECT_EQ((std::vector<std::string>{"me", "p2", "p3", "", "", "", "", "", "", "", "", ""}), names(room));
    EXPECT_EQ(".R.......CCC", lamps(room)) << "the computer drivers' block stays";
    EXPECT_EQ("icon_a2.bmp", room.iconOf(1));
    EXPECT_EQ("icon_b4.bmp", room.iconOf(2));
    EXPECT_EQ("two", room.row(1).message);
    EXPECT_EQ("three", room.row(2).message);
    EXPECT_EQ("", room.row(3).message);
    EXPECT_FALSE(room.row(3).iconShown);
    EXPECT_EQ(3u, room.playerCount());
    // The map from name to row follows the move.
    EXPECT_EQ((std::map<std::string, unsigned int>{{"me", 0}, {"p2", 1}, {"p3", 2}}), room.getPlayerRows());

    EXPECT_FALSE(room.leave("me")) << "the local row is never removed by an update";
    EXPECT_FALSE(room.leave("nobody"));
    EXPECT_EQ(3u, room.playerCount());
    // Leaving sends nothing, unlike joining.
    EXPECT_TRUE(link.said.empty());
}

TEST(LobbyRoom, PlayersAreAddedOnTheFirstFreeRowOnly)
{
    RecordingLink link;
    LobbyRoom room(catalogue(), race(), false, 0, link);
    // The index counts rows after the local one, so 0 means row 1. This can only succeed once row
    // 0 is filled.
    EXPECT_FALSE(room.addOtherPlayer(0, "p1")) << "no local player yet";
    room.enter("me", {}, "me");

    EXPECT_FALSE(room.addOtherPlayer(1, "p1")) << "row 2 while row 1 is free";
    // The third argument gives the row a Marked lamp instead of Idle.
    EXPECT_TRUE(room.addOtherPlayer(0, "p1", true));
    EXPECT_EQ(Lamp::Marked, room.row(1).lamp);
    EXPECT_FALSE(room.addOtherPlayer(0, "p2")) << "row 1 is taken";
    EXPECT_TRUE(room.addOtherPlayer(1, "p2"));
    EXPECT_EQ(Lamp::Idle, room.row(2).lamp);

    EXPECT_FALSE(room.addCurrentPlayer("p1")) << "a name on another row";
    // Row 0 may be renamed when the new name is on no other row.
    EXPECT_TRUE(room.addCurrentPlayer("me again"));
    EXPECT_EQ((std::map<std::string, unsigned int>{{"me again", 0}, {"p1", 1}, {"p2", 2}}), room.getPlayerRows());
    EXPECT_EQ("me again", room.row(0).name);
    EXPECT_TRUE(link.said.empty()) << "adding tells the room nothing; join does";

    // The choosers' positions give their lists' lengths on request.
    unsigned int tracks = 0, cars = 0, characters = 0;
    // Each getter returns the chosen position and writes its list's length: all six tracks, all
    // seven cars, and the two drivers of the chosen car.
    EXPECT_EQ(0u, room.getCurrentTrackIndex(&tracks));
    EXPECT_EQ(0u, room.getCurrentCarIndex(&cars));
    EXPECT_EQ(0u, room.getCurrentCharacterIndex(&characters));
    EXPECT_EQ(6u, tracks);
    EXPECT_EQ(7u, cars);
    EXPECT_EQ(2u, characters);
}

TEST(LobbyRoom, PeersChangeOnlyTheirOwnRowAndOnlyWithCheckedValues)
{
    RecordingLink link;
    LobbyRoom room(catalogue(), race(), false, 0, link);
    // p1 is the only peer, and so the only row a peer may change.
    room.enter("me", {"p1"}, "p1");

    // A sender not in the room changes nothing, and each setter reports false.
    EXPECT_FALSE(room.setReady("ghost", true));
    EXPECT_FALSE(room.setCharacter("ghost", "a1"));
    EXPECT_FALSE(room.setMessage("ghost", "hi"));
    EXPECT_EQ("............", lamps(room));

    EXPECT_TRUE(room.setCharacter("p1", "a5"));
    EXPECT_EQ("icon_a5.bmp", room.iconOf(1));
    // An unknown character is still accepted, but the row shows the default icon.
    EXPECT_TRUE(room.setCharacter("p1", "../../no such one"));
    EXPECT_EQ("car0_0s.bmp", room.iconOf(1)) << "a character the catalogue does not offer";

    EXPECT_FALSE(room.setMessage("me", "to myself")) << "row 0 has the chat box instead";

    struct Case
    {
        std::string sent;
        std::string shown;
    };
    const std::string e = "\xC3\xA9";   // one character in two bytes
    // Each case traces the cleaning: control characters are dropped, a lone byte that forms no
    // UTF-8 sequence is dropped, and the text is cut at 50 characters, a two-byte character
    // counting once. So 49 'x' plus the two-byte character makes 50 characters and is kept whole
    // at 51 bytes, while the same character after 50 'x' is cut off.
    const Case cases[] = {
        {"plain", "plain"},
        {"hello, host [1] {2} a=b \"q\"", "hello, host [1] {2} a=b \"q\""},
        {"two\nlines\r\tand a bell\a", "twolinesand a bell"},
        {"a Latin-1 \xE9 byte", "a Latin-1  byte"},
        {std::string(60, 'x'), std::string(50, 'x')},
        {std::string(49, 'x') + e + "y", std::string(49, 'x') + e},
        {std::string(50, 'x') + e, std::string(50, 'x')},
    };
    for(const Case& c : cases)
    {
        EXPECT_TRUE(room.setMessage("p1", c.sent));
        EXPECT_EQ(c.shown, room.row(1).message);
    }
    // Peers' chat is only shown; nothing is sent back.
    EXPECT_TRUE(link.said.empty());
}

TEST(LobbyRoom, RaceSettingsComeOnlyFromTheRoomsHostAndOnlyInRange)
{
    struct Case
    {
        const char* what;
        std::string sender;
        Message message;
        bool taken;
        std::string track;
        unsigned int laps, strength, computerCars;
    };
    auto settings = [](const std::string& track, unsigned int ai, unsigned int strength, unsigned int laps) {
        Message m;
        m.trackName = track;
        m.aiCount = ai;
        m.aiStrength = strength;
        m.lapsCount = laps;
        return m;
    };
    // Each case starts from the desert track, 3 laps, strength 0 and one computer car, with "host"
    // as the room's host. When values are out of range, 40 computer cars become 9 (twelve rows
    // less three players), strength 9 becomes 3 and 0 laps become 1. A refused message leaves
    // everything as it was.
    const Case cases[] = {
        {"the host", "host", settings("dam", 4, 2, 7), true, "dam", 7, 2, 4},
        {"a guest", "p2", settings("dam", 4, 2, 7), false, "desert track", 3, 0, 1},
        {"a name not in the room", "ghost", settings("dam", 4, 2, 7), false, "desert track", 3, 0, 1},
        {"no track: a guest's state", "host", settings("", 4, 2, 7), false, "desert track", 3, 0, 1},
        {"a track not on offer", "host", settings("moon", 4, 2, 7), false, "desert track", 3, 0, 1},
        {"counts out of range", "host", settings("dam", 40, 9, 0), true, "dam", 1, 3, 9},
        {"too many laps", "host", settings("dam", 0, 0, 99), true, "dam", 10, 0, 0},
        {"no computer cars on the stunt track", "host", settings("stunt track", 5, 1, 2), true, "stunt track", 2, 1, 0},
        {"the speedway by night", "host", settings("speedway night track", 1, 1, 5), true, "speedway track", 5, 1, 1},
    };
    for(const Case& c : cases)
    {
        RecordingLink link;
        // A fresh room per case, so no case's race carries into the next.
        LobbyRoom room(catalogue(), race("desert track", 1), false, 0, link);
        room.enter("me", {"host", "p2"}, "host");
        EXPECT_EQ(c.taken, room.takeHostRace(c.sender, c.message)) << c.what;
        EXPECT_EQ(c.track, room.race().track) << c.what;
        EXPECT_EQ(c.laps, room.race().laps) << c.what;
        EXPECT_EQ(c.strength, room.race().strength) << c.what;
        EXPECT_EQ(c.computerCars, room.race().computerCars) << c.what;
        // Rows 3 to 11, with the computer cars at the bottom: for example, 4 computer cars give
        // five dots, then "CCCC".
        EXPECT_EQ(std::string(12 - 3 - c.computerCars, '.') + std::string(c.computerCars, 'C'),
                  lamps(room).substr(3)) << c.what;
        // Taking the host's race sends nothing back.
        EXPECT_TRUE(link.said.empty()) << c.what;
    }
}

TEST(LobbyRoom, TheHostClicksComputerPlacesOnAndOffFromTheBottomUp)
{
    RecordingLink link;
    LobbyRoom room(catalogue(), race(), true, 0, link);
    room.enter("me", {"p1", "p2"}, "me");

    struct Step
    {
        unsigned int row;
        bool changes;
        unsigned int count;
    };
    // Three players sit on rows 0 to 2. Only the row just above the computer block adds a car, and
    // only the block's top row removes one. So 11 and 10 add (1, 2), 11 inside the block does
    // nothing, 9 adds (3), 10 does nothing and 9 removes (2). Player rows, row 12 and row 5, which
    // is away from the block, change nothing.
    const Step steps[] = {{11, true, 1}, {10, true, 2}, {11, false, 2}, {9, true, 3}, {10, false, 3},
                          {9, true, 2},  {2, false, 2}, {0, false, 2},  {12, false, 2}, {5, false, 2}};
    std::vector<unsigned int> reserved;
    for(const Step& s : steps)
    {
        const size_t said = link.said.size();
        EXPECT_EQ(s.changes, room.aiCountSwitcher(s.row)) << "row " << s.row;
        EXPECT_EQ(s.count, room.race().computerCars) << "row " << s.row;
        if(s.changes)
            reserved.push_back(s.count);
        // Each change sends one message carrying the new count.
        EXPECT_EQ(said + (s.changes ? 1 : 0), link.said.size()) << "row " << s.row;
        if(s.changes)
        {
            EXPECT_EQ(s.count, link.said.back().aiCount);
        }
    }
    // The link records each count given to reserve: 1, 2, 3, 2.
    EXPECT_EQ(reserved, link.reserved);
    EXPECT_EQ("..........CC", lamps(room));

    RecordingLink guestLink;
    LobbyRoom guest(catalogue(), race(), false, 0, guestLink);
    guest.enter("me", {"p1"}, "p1");
    // Only the host may click a computer place.
    EXPECT_FALSE(guest.aiCountSwitcher(11));

    RecordingLink stuntLink;
    LobbyRoom stunt(catalogue(), race("stunt track"), true, 0, stuntLink);
    stunt.enter("me", {}, "me");
    EXPECT_FALSE(stunt.aiCountSwitcher(11)) << "a track raced without computer cars";
    EXPECT_TRUE(guestLink.said.empty() && stuntLink.said.empty());
}

TEST(LobbyRoom, TheHostsTrackFollowsTheLevelAndATrackWithoutComputerCarsFreesTheirPlaces)
{
    RecordingLink link;
    // A host at level 0, on the speedway, with three computer cars.
    LobbyRoom room(catalogue(), race("speedway track", 3), true, 0, link);
    room.enter("me", {}, "me");

    // The next track is the dam, which is locked at level 0, and the step is refused rather than
    // passing over it.
    EXPECT_FALSE(room.stepTrack(1)) << "the dam opens at level 1";
    EXPECT_EQ("speedway track", room.race().track);
    EXPECT_TRUE(link.said.empty());

    // Switching to the desert track keeps the three computer cars and reserves nothing new.
    EXPECT_TRUE(room.switchTrack(0));
    EXPECT_EQ(3u, room.race().laps) << "the track's own lap count";
    EXPECT_EQ(3u, room.race().computerCars);
    EXPECT_TRUE(link.reserved.empty());

    // The stunt track takes no computer cars. The count drops to 0, the room is told that 0 places
    // are held, the lamps clear and the laps read "N/A".
    EXPECT_TRUE(room.switchTrack(3));
    EXPECT_EQ("stunt track", link.said.back().trackName);
    EXPECT_EQ(0u, link.said.back().aiCount);
    EXPECT_EQ(std::vector<unsigned int>{0}, link.reserved) << "the room frees the places for players";
    EXPECT_EQ("............", lamps(room));
    EXPECT_EQ("N/A", room.getLapsCountString());
    EXPECT_FALSE(room.aiCountSwitcher(11));

    EXPECT_TRUE(room.switchTrack(4)) << "a track of level 6 is always open";
    // Index 5 is the alpine track, which is locked until level 2; index 6 is past the six tracks.
    EXPECT_FALSE(room.switchTrack(5));
    EXPECT_FALSE(room.switchTrack(6));
    EXPECT_EQ("Fox", room.trackText());

    RecordingLink guestLink;
    // A guest, even at level 3, can change no setting and sends nothing.
    LobbyRoom guest(catalogue(), race(), false, 3, guestLink);
    EXPECT_FALSE(guest.switchTrack(1));
    EXPECT_FALSE(guest.stepLaps(1));
    EXPECT_FALSE(guest.cycleStrength());
    EXPECT_TRUE(guestLink.said.empty());
}

TEST(LobbyRoom, LapsStayBetweenOneAndTenAndTheStrengthCyclesUpToTheLevel)
{
    RecordingLink link;
    LobbyRoom room(catalogue(), race(), true, 0, link);
    room.enter("me", {}, "me");
    // Twelve steps up from 3 laps stop at 10, and twelve steps back stop at 1. Each change goes
    // out.
    for(int i = 0; i < 12; ++i)
        room.stepLaps(1);
    EXPECT_EQ(10u, room.race().laps);
    for(int i = 0; i < 12; ++i)
        room.stepLaps(-1);
    EXPECT_EQ(1u, room.race().laps);
    EXPECT_EQ(1u, link.said.back().lapsCount);

    struct Case
    {
        int level;
        unsigned int start;
        std::vector<std::string> texts;
    };
    // Strength cycles from 0 up to the room's level and back to 0: at level 2, from Novice, it
    // goes Medium, Hard, then Novice. At level 0 it stays Novice, and a start above the level
    // starts over.
    const Case cases[] = {
        {0, 0, {"Novice", "Novice"}},
        {2, 0, {"Medium", "Hard", "Novice", "Medium"}},
        {3, 0, {"Medium", "Hard", "Insane", "Novice"}},
        {0, 3, {"Novice", "Novice"}},   // above the level: starts over
    };
    for(const Case& c : cases)
    {
        RecordingLink strengthLink;
        LobbyRoom::Race r = race();
        r.strength = c.start;
        LobbyRoom host(catalogue(), r, true, c.level, strengthLink);
        std::vector<std::string> shown;
        for(size_t i = 0; i < c.texts.size(); ++i)
        {
            EXPECT_TRUE(host.cycleStrength());
            shown.push_back(host.getAIStrengthString());
        }
        EXPECT_EQ(c.texts, shown) << "level " << c.level;
        // Each cycle sends a message, even when the strength stays the same.
        EXPECT_EQ(c.texts.size(), strengthLink.said.size());
    }
}

TEST(LobbyRoom, TheCarChoosersStepOverOneLockedCar)
{
    struct Case
    {
        const char* what;
        std::vector<int> levels;
        unsigned int from;
        int step;
        unsigned int leadsTo;
        bool changes;
    };
    // The race starts on the "b" driver of car "from", so any change shows in the character.
    // Locked cars have level 1 in a room at level 0. Going back from car 3 past a locked car 2
    // lands on car 1, and going forward from car 4 past a locked car 5 lands on car 6. Going back
    // from car 2 with car 1 locked reports car 1 itself and is refused, and so is landing on a
    // second locked car. At either end the chooser stays put, and the step still counts as a
    // change.
    const Case cases[] = {
        {"car 1 locked, previous from car 2", {0, 1, 0, 0, 0, 0, 0}, 2, -1, 1, false},
        {"car 2 locked, previous from car 3", {0, 0, 1, 0, 0, 0, 0}, 3, -1, 1, true},
        {"car 1 locked, previous from car 3", {0, 1, 0, 0, 0, 0, 0}, 3, -1, 2, true},
        {"previous from the first car", {0, 0, 0, 0, 0, 0, 0}, 0, -1, 0, true},
        {"car 6 locked, next from car 5", {0, 0, 0, 0, 0, 0, 1}, 5, 1, 6, false},
        {"car 5 locked, next from car 4", {0, 0, 0, 0, 0, 1, 0}, 4, 1, 6, true},
        {"cars 3 and 4 locked, next from car 2", {0, 0, 0, 1, 1, 0, 0}, 2, 1, 4, false},
        {"next from the last car", {0, 0, 0, 0, 0, 0, 0}, 6, 1, 6, true},
    };
    for(const Case& c : cases)
    {
        RecordingLink link;
        LobbyRoom room(catalogue(c.levels), race("desert track", 0, "b" + std::to_string(c.from)), false, 0, link);
        room.enter("me", {}, "host");
        EXPECT_EQ(c.leadsTo, c.step < 0 ? room.getPrevCarIndex() : room.getNextCarIndex()) << c.what;
        EXPECT_EQ(c.changes, room.stepCar(c.step)) << c.what;
        // A change brings the new car's "a" driver, and a refusal keeps the starting car's "b"
        // driver.
        const std::string character = c.changes ? "a" + std::to_string(c.leadsTo) : "b" + std::to_string(c.from);
        EXPECT_EQ(character, room.race().character) << c.what << ": a car brings its first driver";
        EXPECT_EQ(character, room.row(0).character) << c.what;
        // One message per change, none per refusal.
        EXPECT_EQ(c.changes ? 1u : 0u, link.said.size()) << c.what;
        if(c.changes)
        {
            EXPECT_EQ(character, link.said.back().characterName) << c.what;
        }
    }
}

TEST(LobbyRoom, TheCharacterChooserKeepsToTheCarsDriversOpenAtTheLevel)
{
    RecordingLink link;
    // The "b" drivers open at level 1, while this room is at level 0.
    LobbyRoom room(catalogue(std::vector<int>(7, 0), 1), race("desert track", 0, "a2"), false, 0, link);
    room.enter("me", {}, "host");
    EXPECT_EQ("Car 2", room.getCarString());
    EXPECT_EQ("A2", room.getCharacterString());
    EXPECT_FALSE(room.stepCharacter(1)) << "b2 opens at level 1";
    EXPECT_TRUE(room.stepCharacter(-1)) << "at the first driver already: chosen again";
    EXPECT_EQ("a2", room.race().character);

    RecordingLink openLink;
    // At level 1 both drivers are open. This room is never entered, yet its chooser and the row 0
    // icon still work.
    LobbyRoom open(catalogue(std::vector<int>(7, 0), 1), race("desert track", 0, "a2"), false, 1, openLink);
    EXPECT_TRUE(open.stepCharacter(1));
    EXPECT_EQ("b2", open.race().character);
    EXPECT_EQ("icon_b2.bmp", open.iconOf(0));
    EXPECT_EQ("B2", open.getCharacterString());
    EXPECT_TRUE(open.stepCharacter(1)) << "the last driver stays the last";
    EXPECT_EQ("b2", open.race().character);
}

TEST(LobbyRoom, ReadyGoesOutToggledAndTheLampFollowsOnlyWhenItWent)
{
    RecordingLink link;
    LobbyRoom room(catalogue(), race(), false, 0, link);
    room.enter("me", {"host"}, "host");

    // With sending off, the link refuses the message. The flag that was sent is true, but
    // readySwitcher reports false and the lamp stays Idle.
    link.sends = false;
    EXPECT_FALSE(room.readySwitcher());
    ASSERT_EQ(1u, link.said.size());
    EXPECT_TRUE(link.said.back().isReady);
    EXPECT_EQ(Lamp::Idle, room.row(0).lamp);

    link.sends = true;
    // Once the message goes out, the lamp turns Ready.
    EXPECT_TRUE(room.readySwitcher());
    EXPECT_EQ(Lamp::Ready, room.row(0).lamp);
    EXPECT_TRUE(room.roomState("").isReady) << "every later message repeats it";
    EXPECT_TRUE(room.stepCar(1));
    EXPECT_TRUE(link.said.back().isReady) << "a change of car keeps the player ready";
    EXPECT_EQ(Lamp::Ready, room.row(0).lamp);

    // A second toggle sends not-ready and puts the lamp back to Idle.
    EXPECT_TRUE(room.readySwitcher());
    EXPECT_FALSE(link.said.back().isReady);
    EXPECT_EQ(Lamp::Idle, room.row(0).lamp);
}

TEST(LobbyRoom, TheHostTellsTheRaceAndAGuestOnlyItself)
{
    LobbyRoom::Race r = race("speedway track", 2, "b1");
    r.laps = 6;
    r.strength = 1;
    struct Case
    {
        bool host;
        bool ready;
        Message expected;
    };
    // The message fields in order: ready, character, chat, track, computer cars, strength, laps.
    // The host's state carries its whole race, a guest's state carries zeros and no track, and the
    // ready message leaves the chat empty.
    const Case cases[] = {
        {true, false, {false, "b1", "hi", "speedway track", 2, 1, 6}},
        {true, true, {true, "b1", "", "speedway track", 2, 1, 6}},
        {false, false, {false, "b1", "hi", "", 0, 0, 0}},
        // A guest's ready message carries its own settings, but no track: nobody takes them.
        {false, true, {true, "b1", "", "", 2, 1, 6}},
    };
    for(const Case& c : cases)
    {
        RecordingLink link;
        LobbyRoom room(catalogue(), r, c.host, 3, link);
        room.enter("me", {}, c.host ? "me" : "host");
        const Message sent = c.ready ? room.readyMessage() : room.roomState("hi");
        EXPECT_EQ(c.expected, sent) << (c.host ? "host" : "guest") << (c.ready ? ", ready" : ", state");
    }
}

TEST(LobbyRoom, OnlyTheHostMayStartAndOnlyWhenItsControllerSaysSo)
{
    RecordingLink link;
    LobbyRoom host(catalogue(), race(), true, 0, link);
    // The room need not be entered: mayStart combines the host flag with whatever setStartPossible
    // last set.
    EXPECT_FALSE(host.mayStart());
    host.setStartPossible(true);
    EXPECT_TRUE(host.mayStart());
    host.setStartPossible(false);
    EXPECT_FALSE(host.mayStart());

    // A guest may never start, whatever it is told.
    LobbyRoom guest(catalogue(), race(), false, 0, link);
    guest.setStartPossible(true);
    EXPECT_FALSE(guest.mayStart());
}

TEST(LobbyRoom, ATrackTheCatalogueDoesNotOfferBecomesItsFirst)
{
    RecordingLink link;
    // The unknown track "moon" makes the room fall back to the catalogue's first track. The laps
    // are clamped to 1, not set from that track's own 3, and strength 7 is clamped to 3. Four
    // computer cars show on rows 8 to 11 before anyone enters.
    LobbyRoom::Race r = race("moon", 4);
    r.laps = 0;
    r.strength = 7;
    LobbyRoom room(catalogue(), r, true, 0, link);
    EXPECT_EQ("desert track", room.race().track);
    EXPECT_EQ(1u, room.race().laps);
    EXPECT_EQ(3u, room.race().strength);
    EXPECT_EQ("Desert", room.trackText());
    EXPECT_EQ("........CCCC", lamps(room));
}

TEST(LobbyRoom, PeersMayNameTheCataloguesTracksAndCharactersAndTheSpeedwayByNight)
{
    // forPeers gives the name checks that are applied to what peers send.
    const MultiplayerCatalogue peers = catalogue().forPeers();
    EXPECT_TRUE(peers.isTrack("dam"));
    EXPECT_TRUE(peers.isTrack("speedway night track")) << "the host's game state holds it above Novice";
    EXPECT_FALSE(peers.isTrack("mineshaft"));
    EXPECT_TRUE(peers.isCharacter("b6"));
    EXPECT_FALSE(peers.isCharacter("car0")) << "a car is no character";
}
