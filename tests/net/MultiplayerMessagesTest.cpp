// The game's texts inside the lobby and session messages: exact texts for what
// the game writes (peers and older clients read them), and tables of what a
// peer may send for what the game reads.
#include "net/MultiplayerController.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{
    using lobbynet::Json;

    // The tests below expect the first character listed here, frantic, wherever a peer names an
    // unknown one, and the first track, dam, for a session start with no track or an unknown one;
    // lobby reading instead leaves an unknown track empty.
    const MultiplayerCatalogue catalogue({"dam", "desert track"}, {"frantic", "zig", "cyber"});

    // Each float here has an exact binary value (1.5, -2, 3.25, 0.125, -0.25, 0.75), so the
    // written text is exact. The quaternion has unit length (4 × 0.25 = 1), and the time stamp 999
    // differs from every clock the tests pass in.
    MultiplayerSessionData sampleCar()
    {
        MultiplayerSessionData car;
        car.position = Ogre::Vector3(1.5f, -2.0f, 3.25f);
        car.rotation = Ogre::Quaternion(0.5f, 0.5f, -0.5f, 0.5f);
        car.velocity = Ogre::Vector3(4.0f, 0.0f, -8.5f);
        car.angularVelocity = Ogre::Vector3(0.0f, 0.125f, 0.0f);
        car.isAcc = true;
        car.isBrake = true;
        car.steering = -0.25f;
        car.timestamp = 999;
        car.lap = 2;
        car.lapPosition = 0.75f;
        return car;
    }

    // Exact float equality, so a round trip has to give back each value unchanged, not just a
    // close one.
    bool sameCar(const MultiplayerSessionData& a, const MultiplayerSessionData& b)
    {
        return a.position == b.position && a.rotation == b.rotation && a.velocity == b.velocity &&
               a.angularVelocity == b.angularVelocity && a.isAcc == b.isAcc && a.isBrake == b.isBrake &&
               a.steering == b.steering && a.timestamp == b.timestamp && a.lap == b.lap &&
               a.lapPosition == b.lapPosition;
    }
}

TEST(MultiplayerMessages, CarPacketTextHasSortedKeysTheSendersClockAndIntegers)
{
    // The packet is stamped with the sender's session clock, not the record's own time stamp.
    EXPECT_EQ("{\"isAcc\":true,\"isBrake\":true,\"lap\":2,\"lappos\":0.75,\"rotw\":0.5,\"rotx\":0.5,\"roty\":-0.5,"
              "\"rotz\":0.5,\"steering\":-0.25,\"timestamp\":12345,\"velangx\":0,\"velangy\":0.125,\"velangz\":0,"
              "\"velx\":4,\"vely\":0,\"velz\":-8.5,\"x\":1.5,\"y\":-2,\"z\":3.25}",
              MultiplayerController::fillDataPacket(sampleCar(), 12345));
    // Its keys in the order the JSON library writes an object's.
    const std::string text = MultiplayerController::fillDataPacket(sampleCar(), 12345);
    // Parsing the text and dumping it again gives the same bytes, so numbers are written as the
    // library writes them too: whole floats come out as integers (4, -2, 0).
    EXPECT_EQ(lobbynet::dumpJson(Json::parse(text)), text);
}

TEST(MultiplayerMessages, CarPacketReadsBackWhatWasWritten)
{
    // Floats as the physics gives them, each written in the fewest digits
    // that still read back as the same float.
    MultiplayerSessionData awkward = sampleCar();
    // 0.1f has no exact binary form, and -1e-7 is tiny. Together with 3e38 near the float maximum,
    // the smallest normal float, and 16777217.0f (stored as 16777216), these test the
    // shortest-digit writing at its limits.
    awkward.position = Ogre::Vector3(0.1f, 1234.5678f, -1e-7f);
    awkward.velocity = Ogre::Vector3(3e38f, -1.17549435e-38f, 16777217.0f);
    // Built from an angle and a normalised axis, so it has unit length only up to rounding. It
    // must still pass the reader's unit-length check.
    awkward.rotation = Ogre::Quaternion(Ogre::Radian(0.7f), Ogre::Vector3(0.3f, 0.9f, -0.1f).normalisedCopy());
    awkward.steering = 1.0f / 3.0f;
    // 1000 is the highest lap the reader accepts (see the lap cases below).
    awkward.lap = 1000;
    for(const MultiplayerSessionData& car : {sampleCar(), awkward})
    {
        MultiplayerSessionData expected = car;
        // The largest 64-bit value. As a double it would round to 2^64, which is refused below, so
        // the round trip only works if the number is written and read as an exact integer.
        expected.timestamp = 18446744073709551615ull;
        MultiplayerSessionData read;
        const std::string text = MultiplayerController::fillDataPacket(car, expected.timestamp);
        ASSERT_TRUE(MultiplayerController::parseDataPacket(read, text)) << text;
        EXPECT_TRUE(sameCar(expected, read)) << text;
    }
}

TEST(MultiplayerMessages, CarPacketIsTakenWholeOrNotAtAll)
{
    const struct
    {
        const char* what;
        // A null value with a key erases that member instead of replacing it.
        const char* key;   // replaced, or removed when value is null
        const char* value;
        // Whether parseDataPacket is expected to return true.
        bool taken;
    } cases[] = {
        {"unchanged", "x", "1.5", true},
        {"no x, though y is there", "x", nullptr, false},
        {"x not a number", "x", "\"1.5\"", false},
        {"another member missing", "lap", nullptr, false},
        {"another member of the wrong type", "isAcc", "1", false},
        {"a member holding an object", "lap", "{\"lap\":2}", false},
        {"a number no float holds", "velx", "1e39", false},
        {"non-finite (written as null)", "steering", "null", false},
        {"100 km from the origin", "x", "100000", true},
        {"farther than 100 km", "x", "100001", false},
        {"rotation of length 0.87", "rotw", "0.0", false},
        {"rotation just off unit length", "rotw", "0.509", true},
        {"rotation far off unit length", "rotw", "0.6", false},
        {"lap 1000", "lap", "1000", true},
        {"lap past 1000", "lap", "1001", false},
        {"negative lap", "lap", "-1", false},
        {"time stamp with a fraction", "timestamp", "77.9", true},
        {"negative time stamp", "timestamp", "-5", false},
        {"time stamp past 64 bits", "timestamp", "18446744073709551616", false},
    };
    // Each case twice: as a flat object, and with a member holding an array,
    // which the packet reader leaves to the JSON library's general parser.
    for(const auto& c : cases)
    {
        for(const bool nested : {false, true})
        {
            Json packet = Json::parse(MultiplayerController::fillDataPacket(sampleCar(), 12345));
            // With y = -2 and z = 3.25 left in, x = 100000 would put the car about 0.0003 beyond
            // 100000 from the origin. Zeroing them makes the distance exactly x.
            packet["x"] = 0.0f;   // 100 km cases move along x alone
            packet["y"] = 0.0f;
            packet["z"] = 0.0f;
            // Worked numbers for the rotation cases: the sample is (0.5, 0.5, -0.5, 0.5). Setting
            // rotw to 0 gives length √0.75 ≈ 0.866 (refused), 0.509 gives about 1.0045 (taken),
            // and 0.6 gives about 1.054 (refused).
            if(c.value)
                packet[c.key] = Json::parse(c.value);
            else
                packet.erase(c.key);
            if(nested)
                packet["boost"] = Json::array({1, 2});
            MultiplayerSessionData record;
            // 0.9 is a sentinel the sample never holds, so the next check shows whether the reader
            // wrote into the record at all.
            record.steering = 0.9f;
            // Streaming nested prints 0 or 1, telling which of the two passes failed.
            EXPECT_EQ(c.taken, MultiplayerController::parseDataPacket(record, packet.dump())) << c.what << nested;
            EXPECT_EQ(c.taken ? sampleCar().steering : 0.9f, record.steering)
                << c.what << nested << ": a refused packet leaves the record as it was";
        }
    }

    const std::string good = MultiplayerController::fillDataPacket(sampleCar(), 12345);
    // The members without the outer braces, so the cases below can reorder, prepend or append
    // members and rebuild the object.
    const std::string body = good.substr(1, good.size() - 2);
    const struct
    {
        const char* what;
        std::string text;
        bool taken;
    } texts[] = {
        {"members in another order", "{\"z\":3.25," + body.substr(0, body.rfind(",\"z\"")) + "}", true},
        {"an unknown member besides", "{\"boost\":[1,{\"x\":\"no\"}]," + body + "}", true},
        {"the last of a repeated key counts", "{" + body + ",\"x\":\"far\"}", false},
        {"a repeated key put right", "{\"x\":\"far\"," + body + "}", true},
        {"a key written with an escape", "{\"\\u0078\":\"far\"," + body + "}", true},
        {"the last of a repeated key, escaped", "{" + body + ",\"\\u0078\":\"far\"}", false},
        {"a number JSON does not write", "{" + std::string(body).replace(body.find("\"lap\":2"), 7, "\"lap\":02") + "}", false},
        {"a number JSON writes otherwise", "{" + std::string(body).replace(body.find("\"lap\":2"), 7, "\"lap\":2e0") + "}", true},
        {"blanks between the tokens", "\n{ " + std::string(body).replace(body.find(':'), 1, " :\t") + " }\r\n", true},
        {"not JSON", "{" + body, false},
        {"text after the object", good + " {}", false},
        {"an array of it", "[" + good + "]", false},
        {"a text", "\"" + body + "\"", false},
        {"empty", "", false},
    };
    // Whole texts rather than edited members, including texts that are not one JSON object, which
    // must all be refused without touching the record.
    for(const auto& c : texts)
    {
        MultiplayerSessionData record;
        record.steering = 0.9f;
        EXPECT_EQ(c.taken, MultiplayerController::parseDataPacket(record, c.text)) << c.what;
        EXPECT_EQ(c.taken ? sampleCar().steering : 0.9f, record.steering) << c.what;
    }

    MultiplayerSessionData record;
    Json fraction = Json::parse(MultiplayerController::fillDataPacket(sampleCar(), 0));
    fraction["timestamp"] = 77.9;
    ASSERT_TRUE(MultiplayerController::parseDataPacket(record, fraction.dump()));
    // The fractional time stamp is truncated toward zero: 77.9 becomes 77.
    EXPECT_EQ(77u, record.timestamp);

    // A car the sender's physics lost is written, and refused by every reader.
    MultiplayerSessionData lost = sampleCar();
    lost.position.x = std::numeric_limits<float>::quiet_NaN();
    const std::string text = MultiplayerController::fillDataPacket(lost, 1);
    // A NaN is written as null, so the text is still a valid JSON object. Only the packet reader
    // refuses it, through its finite-number check.
    EXPECT_TRUE(lobbynet::parseJsonObject(text)) << text;
    EXPECT_FALSE(MultiplayerController::parseDataPacket(record, text));
}

TEST(MultiplayerMessages, SharedDataCarriesOnePacketPerComputerCarAndAppliesOnlyWhenTheCountsMatch)
{
    MultiplayerSessionData second = sampleCar();
    second.lap = 3;
    // Both records are stamped with the same clock, 500, whatever time stamps they held.
    const std::string text = MultiplayerController::fillSharedData({sampleCar(), second}, 500);
    EXPECT_EQ("[" + MultiplayerController::fillDataPacket(sampleCar(), 500) + "," +
                  MultiplayerController::fillDataPacket(second, 500) + "]",
              text);
    // No computer cars gives an empty array, not an empty text.
    EXPECT_EQ("[]", MultiplayerController::fillSharedData({}, 500));

    std::vector<MultiplayerSessionData> cars(2);
    // The vector must already be sized to the number of cars. The reader fills it in place by
    // index.
    ASSERT_TRUE(MultiplayerController::parseSharedData(text, cars));
    EXPECT_EQ(2u, cars[0].lap);
    EXPECT_EQ(3u, cars[1].lap);
    EXPECT_EQ(500u, cars[1].timestamp);

    const struct
    {
        const char* what;
        std::string text;
        size_t records;
    } refused[] = {
        {"more packets than cars", text, 1},
        {"fewer packets than cars", text, 3},
        {"not an array", MultiplayerController::fillDataPacket(sampleCar(), 1), 1},
        {"not JSON", "[{", 0},
    };
    for(const auto& c : refused)
    {
        // Default-constructed records have lap 0, so any nonzero lap afterwards would show a
        // refused text was partly applied.
        std::vector<MultiplayerSessionData> untouched(c.records);
        EXPECT_FALSE(MultiplayerController::parseSharedData(c.text, untouched)) << c.what;
        for(const MultiplayerSessionData& car : untouched)
            EXPECT_EQ(0u, car.lap) << c.what;
    }

    // A bad element leaves its own car alone, not the others.
    std::vector<MultiplayerSessionData> mixed(3);
    const std::string packet = MultiplayerController::fillDataPacket(second, 9);
    // Three elements for three cars, so the counts match and the call succeeds. The number 7 and
    // the object with only y are not packets, so cars 0 and 2 keep their defaults while car 1
    // takes the good packet.
    ASSERT_TRUE(MultiplayerController::parseSharedData("[7," + packet + ",{\"y\":1}]", mixed));
    EXPECT_EQ(0u, mixed[0].lap);
    EXPECT_EQ(3u, mixed[1].lap);
    EXPECT_EQ(0u, mixed[2].lap);
    std::vector<MultiplayerSessionData> nested(3);
    // A nested array and null each count as one element, which keeps the total at 3, but neither
    // is read as a packet.
    ASSERT_TRUE(MultiplayerController::parseSharedData("[[" + packet + "]," + packet + ",null]", nested))
        << "an array is no packet, nor is what it holds";
    EXPECT_EQ(0u, nested[0].lap);
    EXPECT_EQ(3u, nested[1].lap);
}

TEST(MultiplayerMessages, LobbyMessageTextsOfEachType)
{
    MultiplayerLobbyData room;
    room.type = MultiplayerLobbyData::RoomState;
    room.isReady = true;
    room.characterName = "zig";
    room.playerMessage = "hi all";
    room.trackName = "dam";
    room.aiCount = 3;
    room.aiStrength = 1;
    room.lapsCount = 5;
    room.bestTime = 1.0f;   // not carried by a room state
    // Room state writes only its eight members in key order, with bestTime left out. The finish
    // types below write bestTime, characterName and totalTime with a fraction digit (0.0, 10.0),
    // unlike the car packet's integers.
    EXPECT_EQ("{\"aiCount\":3,\"aiStrength\":1,\"characterName\":\"zig\",\"isReady\":true,\"lapsCount\":5,"
              "\"playerMessage\":\"hi all\",\"trackName\":\"dam\",\"type\":0}",
              MultiplayerController::fillLobbyMessage(room));

    MultiplayerLobbyData finish;
    finish.type = MultiplayerLobbyData::PlayerFinished;
    finish.characterName = "zig";
    finish.totalTime = 190.25f;
    finish.bestTime = 61.5f;
    finish.playerMessage = "not carried";
    EXPECT_EQ("{\"bestTime\":61.5,\"characterName\":\"zig\",\"totalTime\":190.25,\"type\":1}",
              MultiplayerController::fillLobbyMessage(finish));

    MultiplayerLobbyData computer;
    computer.type = MultiplayerLobbyData::AIFinished;
    computer.totalTime = 200.5f;
    EXPECT_EQ("{\"bestTime\":0.0,\"characterName\":\"\",\"totalTime\":200.5,\"type\":2}",
              MultiplayerController::fillLobbyMessage(computer));

    MultiplayerLobbyData cheat;
    cheat.type = MultiplayerLobbyData::RemoteCheat;
    cheat.totalTime = 10.0f;
    EXPECT_EQ("{\"bestTime\":0.0,\"characterName\":\"\",\"totalTime\":10.0,\"type\":3}",
              MultiplayerController::fillLobbyMessage(cheat));

    // Chat goes out as one line of text, whoever filled the record.
    MultiplayerLobbyData typed = room;
    // Worked example: the CR and LF are dropped, giving "hi, host" (8 characters) followed by 60
    // '!'. The chat limit of 50 characters leaves 42 of them.
    typed.playerMessage = "hi,\r\n host" + std::string(60, '!');
    EXPECT_NE(std::string::npos,
              MultiplayerController::fillLobbyMessage(typed).find("\"playerMessage\":\"hi, host" + std::string(42, '!') + "\""))
        << MultiplayerController::fillLobbyMessage(typed);

    // What the game writes it reads back the same.
    MultiplayerLobbyData read;
    ASSERT_TRUE(MultiplayerController::parseLobbyMessage(MultiplayerController::fillLobbyMessage(room), read, catalogue));
    // Comparing the written texts checks every member room state carries. The character zig and
    // track dam are in the catalogue, so reading keeps them.
    EXPECT_EQ(MultiplayerController::fillLobbyMessage(room), MultiplayerController::fillLobbyMessage(read));
}

TEST(MultiplayerMessages, LobbyMessageReadingTakesTypeDefaultsKnownIdsAndTheGamesRanges)
{
    MultiplayerLobbyData before;
    // Type 5 and every field set to a value that differs from the defaults, so each case shows
    // which fields the reader reset, kept or took from the text.
    before.type = 5;
    before.isReady = true;
    before.characterName = "cyber";
    before.playerMessage = "old";
    before.trackName = "desert track";
    before.aiCount = 7;
    before.aiStrength = 2;
    before.lapsCount = 5;
    before.bestTime = 1.0f;
    before.totalTime = 2.0f;

    const std::string fifty(50, 'x');
    std::string accented;   // 60 two-byte characters
    for(int i = 0; i < 60; ++i)
        accented += "\xC3\xA9";

    struct Expected
    {
        unsigned type;
        bool isReady;
        std::string character, message, track;
        unsigned aiCount, aiStrength, laps;
        float best, total;
    };
    const struct
    {
        const char* what;
        std::string text;
        Expected expected;
    } cases[] = {
        {"a finish with only its type", R"({"type":1})", {1, true, "frantic", "old", "desert track", 7, 2, 5, 9999.0f, 9999.0f}},
        {"room state whose ready flag is a text", R"({"type":0,"isReady":"yes"})", {0, false, "frantic", "", "", 7, 2, 5, 1.0f, 2.0f}},
        {"type with a fraction", R"({"type":2.9,"totalTime":31.5})", {2, true, "frantic", "old", "desert track", 7, 2, 5, 9999.0f, 31.5f}},
        {"known character and track", R"({"type":0,"isReady":true,"characterName":"zig","trackName":"dam","aiCount":4,"aiStrength":3,"lapsCount":2})",
         {0, true, "zig", "", "dam", 4, 3, 2, 1.0f, 2.0f}},
        {"unknown character and track", R"({"type":0,"characterName":"ghost","trackName":"../../etc"})", {0, false, "frantic", "", "", 7, 2, 5, 1.0f, 2.0f}},
        {"settings past the game's ranges", R"({"type":0,"aiCount":40,"aiStrength":-3,"lapsCount":0})", {0, false, "frantic", "", "", 11, 0, 1, 1.0f, 2.0f}},
        {"settings of another type", R"({"type":0,"aiCount":"4","lapsCount":1e300,"aiStrength":2.7})", {0, false, "frantic", "", "", 7, 2, 5, 1.0f, 2.0f}},
        {"laps past ten", R"({"type":0,"lapsCount":11})", {0, false, "frantic", "", "", 7, 2, 10, 1.0f, 2.0f}},
        {"chat keeps what a name may not hold", R"({"type":0,"playerMessage":"hello, host [1] {2} a=b \"q\""})", {0, false, "frantic", "hello, host [1] {2} a=b \"q\"", "", 7, 2, 5, 1.0f, 2.0f}},
        {"chat on one line", "{\"type\":0,\"playerMessage\":\" a,b\\nc\\r\\u0007\\u0085\\u2028d \"}", {0, false, "frantic", " a,bcd ", "", 7, 2, 5, 1.0f, 2.0f}},
        {"chat longer than the chat line", "{\"type\":0,\"playerMessage\":\"" + fifty + "yyy\"}", {0, false, "frantic", fifty, "", 7, 2, 5, 1.0f, 2.0f}},
        {"chat cut by characters, not bytes", "{\"type\":0,\"playerMessage\":\"" + accented + "\"}", {0, false, "frantic", accented.substr(0, 100), "", 7, 2, 5, 1.0f, 2.0f}},
        {"cheat with a time of another type", R"({"type":3,"totalTime":"11","bestTime":12.5})", {3, true, "frantic", "old", "desert track", 7, 2, 5, 12.5f, 9999.0f}},
    };
    for(const auto& c : cases)
    {
        MultiplayerLobbyData data = before;
        ASSERT_TRUE(MultiplayerController::parseLobbyMessage(c.text, data, catalogue)) << c.what;
        const Expected& e = c.expected;
        EXPECT_EQ(e.type, data.type) << c.what;
        EXPECT_EQ(e.isReady, data.isReady) << c.what;
        EXPECT_EQ(e.character, data.characterName) << c.what;
        EXPECT_EQ(e.message, data.playerMessage) << c.what;
        EXPECT_EQ(e.track, data.trackName) << c.what;
        EXPECT_EQ(e.aiCount, data.aiCount) << c.what;
        EXPECT_EQ(e.aiStrength, data.aiStrength) << c.what;
        EXPECT_EQ(e.laps, data.lapsCount) << c.what;
        EXPECT_EQ(e.best, data.bestTime) << c.what;
        EXPECT_EQ(e.total, data.totalTime) << c.what;
    }

    // The text must be one JSON object with a numeric, non-negative type. Anything else is
    // refused.
    for(const char* refused : {"", "not json", "[0]", R"({"isReady":true})", R"({"type":-1})", R"({"type":"0"})",
                               R"({"type":0} {"type":1})"})
    {
        MultiplayerLobbyData data = before;
        EXPECT_FALSE(MultiplayerController::parseLobbyMessage(refused, data, catalogue)) << refused;
        // Compared through the written text, which covers the members fillLobbyMessage writes for
        // type 5.
        EXPECT_EQ(MultiplayerController::fillLobbyMessage(before), MultiplayerController::fillLobbyMessage(data))
            << refused << ": the record is untouched";
    }
}

TEST(MultiplayerMessages, SessionStartDataTextListsPlayersByNameThenComputerCarsThenTheRace)
{
    // Humans are listed sorted by name (anna before bob) whatever order they were given in,
    // computer cars in the given order. The writer does not check names against a catalogue, so
    // zag is written as it stands.
    EXPECT_EQ("{\"aidata\":[{\"cartype\":\"cyber\"},{\"cartype\":\"zag\"}],"
              "\"hostinfo\":{\"aiStrength\":2,\"lapsCount\":4,\"trackName\":\"dam\"},"
              "\"humandata\":[{\"cartype\":\"frantic\",\"name\":\"anna\"},{\"cartype\":\"zig\",\"name\":\"bob\"}]}",
              MultiplayerController::fillSessionStartData({{"bob", "zig"}, {"anna", "frantic"}}, {"cyber", "zag"},
                                                          "dam", 2, 4));
    EXPECT_EQ("{\"aidata\":[],\"hostinfo\":{\"aiStrength\":0,\"lapsCount\":1,\"trackName\":\"dam\"},"
              "\"humandata\":[{\"cartype\":\"frantic\",\"name\":\"anna\"}]}",
              MultiplayerController::fillSessionStartData({{"anna", "frantic"}}, {}, "dam", 0, 1));
}

TEST(MultiplayerMessages, SessionStartDataReading)
{
    // Names run p10, p11 and so on. Two digits keep string order equal to number order, which the
    // 12-player case below relies on.
    auto humans = [](int n) {
        std::string text;
        for(int i = 0; i < n; ++i)
            text += std::string(i ? "," : "") + R"({"name":"p)" + std::to_string(i + 10) + R"(","cartype":"zig"})";
        return text;
    };
    auto cars = [](int n) {
        std::string text;
        for(int i = 0; i < n; ++i)
            text += std::string(i ? "," : "") + R"({"cartype":"cyber"})";
        return text;
    };
    // A valid race member appended to cases that test only the player lists.
    const std::string race = R"("hostinfo":{"trackName":"desert track","aiStrength":1,"lapsCount":3})";
    const struct
    {
        const char* what;
        std::string text;
        std::map<std::string, std::string> players;
        std::vector<std::string> ai;
        std::string track;
        unsigned strength, laps;
    } cases[] = {
        {"what the host writes",
         MultiplayerController::fillSessionStartData({{"bob", "zig"}, {"anna", "frantic"}}, {"cyber", "zig"}, "dam", 2, 4),
         {{"anna", "frantic"}, {"bob", "zig"}}, {"cyber", "zig"}, "dam", 2, 4},
        {"the first entry of a name wins",
         R"({"humandata":[{"name":"bob","cartype":"zig"},{"name":"bob","cartype":"cyber"}],"aidata":[],)" + race + "}",
         {{"bob", "zig"}}, {}, "desert track", 1, 3},
        {"entries without both texts are skipped",
         R"({"humandata":[{"name":"bob"},{"cartype":"zig"},{"name":7,"cartype":"zig"},3],"aidata":[{"car":"zig"},{"cartype":"zig"},"zig"],)" + race + "}",
         {}, {"zig"}, "desert track", 1, 3},
        {"unknown characters race the default one",
         R"({"humandata":[{"name":"bob","cartype":"ghost"}],"aidata":[{"cartype":"phantom"}],)" + race + "}",
         {{"bob", "frantic"}}, {"frantic"}, "desert track", 1, 3},
        {"names lose what a name may not hold",
         R"({"humandata":[{"name":" b,o{b} ","cartype":"zig"},{"name":"[]","cartype":"zig"}],"aidata":[],)" + race + "}",
         {{"bob", "zig"}}, {}, "desert track", 1, 3},
        {"no track", R"({"humandata":[],"aidata":[],"hostinfo":{"aiStrength":1,"lapsCount":3}})", {}, {}, "dam", 1, 3},
        {"unknown track", R"({"humandata":[],"aidata":[],"hostinfo":{"trackName":"moon","aiStrength":1,"lapsCount":3}})", {}, {}, "dam", 1, 3},
        {"no strength nor laps", R"({"humandata":[],"aidata":[],"hostinfo":{"trackName":"dam"}})", {}, {}, "dam", 0, 3},
        {"strength and laps past the game's ranges", R"({"humandata":[],"aidata":[],"hostinfo":{"trackName":"dam","aiStrength":9,"lapsCount":0}})", {}, {}, "dam", 3, 1},
        {"more than 12 players and 11 computer cars",
         "{\"humandata\":[" + humans(14) + "],\"aidata\":[" + cars(13) + "]," + race + "}",
         {{"p10", "zig"}, {"p11", "zig"}, {"p12", "zig"}, {"p13", "zig"}, {"p14", "zig"}, {"p15", "zig"},
          {"p16", "zig"}, {"p17", "zig"}, {"p18", "zig"}, {"p19", "zig"}, {"p20", "zig"}, {"p21", "zig"}},
         std::vector<std::string>(11, "cyber"), "desert track", 1, 3},
    };
    for(const auto& c : cases)
    {
        MultiplayerSessionStartInfo info;
        ASSERT_TRUE(MultiplayerController::parseSessionStartData(c.text, catalogue, info)) << c.what;
        EXPECT_EQ(c.players, info.playerCharacters) << c.what;
        EXPECT_EQ(c.ai, info.aiCharacters) << c.what;
        EXPECT_EQ(c.track, info.trackName) << c.what;
        EXPECT_EQ(c.strength, info.aiStrength) << c.what;
        EXPECT_EQ(c.laps, info.lapsCount) << c.what;
    }

    // Refused: anything that is not one object, humandata missing or not an array, hostinfo
    // missing or not an object. The trackName sentinel shows the info is left as it was.
    for(const char* refused : {"", "{", "[]", R"({"aidata":[],"hostinfo":{}})", R"({"humandata":{},"aidata":[],"hostinfo":{}})",
                               R"({"humandata":[],"aidata":[{"cartype":"zig"}]})", R"({"humandata":[],"aidata":[],"hostinfo":[]})"})
    {
        MultiplayerSessionStartInfo info;
        info.trackName = "kept";
        EXPECT_FALSE(MultiplayerController::parseSessionStartData(refused, catalogue, info)) << refused;
        EXPECT_EQ("kept", info.trackName) << refused;
    }
}

namespace
{
    // The controllers' rule for a peer's text in a log line.
    struct LogText : MultiplayerController
    {
        using MultiplayerController::MaxLoggedPeerBytes;
        using MultiplayerController::printable;
    };
}

TEST(MultiplayerMessages, APeersTextInTheLogIsOneLineOfBoundedLength)
{
    // The newline and the DEL byte each become a space.
    EXPECT_EQ("a b c", LogText::printable("a\nb\x7F" "c"));
    const std::string fits(LogText::MaxLoggedPeerBytes, 'x');
    EXPECT_EQ(fits, LogText::printable(fits));
    // 16 KiB (the most the lobby relays) of two-byte characters: cut between
    // characters, with the length said.
    std::string accents;
    // 8192 two-byte characters make 16384 bytes; the leading x brings the total to 16385.
    while(accents.size() < 16384)
        accents += "\xC3\xA9";
    const std::string line = LogText::printable("x" + accents);
    const std::string said = "... (16385 bytes)";
    // Kept bytes stay within MaxLoggedPeerBytes, followed by a note of the original byte length.
    ASSERT_LE(line.size(), LogText::MaxLoggedPeerBytes + said.size());
    EXPECT_EQ(said, line.substr(line.size() - said.size()));
    const std::string kept = line.substr(0, line.size() - said.size());
    // After the one-byte x, only whole two-byte characters may remain, so the rest of the kept
    // length is even.
    EXPECT_EQ(0u, (kept.size() - 1) % 2) << "no character cut in half";
    EXPECT_EQ(kept, ("x" + accents).substr(0, kept.size()));
}
