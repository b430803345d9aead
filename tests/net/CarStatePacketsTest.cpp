// The car state packet and the shared data read quickly (simdjson) and by
// nlohmann alone: the same cars, the same refusals, for the texts where the two
// JSON readers part ways underneath (what simdjson leaves to nlohmann) and for
// the shapes the quick reading takes itself.
#include "net/CarStatePackets.h"
#include "net/MultiplayerController.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
    using lobbynet::JsonReading;

    // Builds one session record with distinct fractional values in position, velocity, steering
    // and lap position, a rotation of 0.7 rad about the vertical axis, and the lap given. Every
    // other field keeps what the record's own construction leaves in it.
    MultiplayerSessionData car(unsigned lap)
    {
        MultiplayerSessionData data;
        data.position = Ogre::Vector3(1254.6871f, 21.30127f, -873.2291f);
        data.rotation = Ogre::Quaternion(Ogre::Radian(0.7f), Ogre::Vector3::UNIT_Y);
        data.velocity = Ogre::Vector3(31.41f, -0.27f, 12.3456f);
        data.steering = -0.318f;
        data.lap = lap;
        data.lapPosition = 0.61803f;
        return data;
    }

    // The packet's text with one member's value replaced.
    std::string with(const std::string& key, const std::string& value)
    {
        // The text is a full packet for car(2) stamped 777, so each case differs from a valid
        // packet in one member only.
        std::string text = MultiplayerController::fillDataPacket(car(2), 777);
        // The value starts just past the quoted key and its colon. For "lap", find lands on the
        // opening quote of "lap": and adding 3 + 3 (the key plus two quotes and a colon) reaches
        // the first character of the value.
        const size_t at = text.find("\"" + key + "\":") + key.size() + 3;
        // The value ends at the next comma or closing brace, so the span replaced is the whole
        // scalar written there, whatever its length.
        const size_t end = text.find_first_of(",}", at);
        return text.replace(at, end - at, value);
    }

    // The record bits of each entry, or one marker for nothing.
    std::vector<std::string> entries(const std::optional<carstate::Packets>& packets)
    {
        // A text that is not of the kind asked for becomes a single marker. It then differs from
        // any list of entries, an empty list included, so one reader refusing while the other
        // accepts shows up as a mismatch.
        if(!packets)
            return {"no text of the kind"};
        std::vector<std::string> out;
        for(const auto& packet : *packets)
        {
            if(!packet)
                out.push_back("no car");
            else
            {
                // Each car becomes the raw bytes of a record, so the two readers are compared bit
                // for bit. A -0 against a 0, or two floats that round differently, counts as a
                // difference even where == on floats would not.
                std::string bits(sizeof(MultiplayerSessionData), '\0');
                MultiplayerSessionData copy;
                // Zeroing the whole record first, padding included, and then copying only the
                // named fields makes two equal cars give equal bytes.
                std::memset(static_cast<void*>(&copy), 0, sizeof copy);
                copy.position = packet->position;
                copy.rotation = packet->rotation;
                copy.velocity = packet->velocity;
                copy.angularVelocity = packet->angularVelocity;
                copy.isAcc = packet->isAcc;
                copy.isBrake = packet->isBrake;
                copy.steering = packet->steering;
                copy.timestamp = packet->timestamp;
                copy.lap = packet->lap;
                copy.lapPosition = packet->lapPosition;
                std::memcpy(bits.data(), &copy, sizeof copy);
                out.push_back(bits);
            }
        }
        return out;
    }
}

TEST(CarStatePackets, QuickReadingGivesWhatNlohmannGives)
{
    const std::string packet = MultiplayerController::fillDataPacket(car(2), 777);
    // The packet without its outer braces, so members can be put before or after it inside a new
    // object.
    const std::string body = packet.substr(1, packet.size() - 2);
    // One case per text: whether it is read as the shared data array (true) or as a single packet,
    // and how many of the resulting entries must hold a car.
    const struct
    {
        const char* what;
        std::string text;
        bool inArray;
        size_t cars;   // entries holding a car
    } cases[] = {
        {"a packet as written", packet, false, 1},
        {"the shared data as written", MultiplayerController::fillSharedData({car(1), car(2), car(3)}, 5), true, 3},
        {"scalars and a partial packet among the shared data", "[7,\"x\",null,true," + packet + ",{\"y\":1}]", true, 1},
        {"a repeated key, the last of another type", "{" + body + ",\"x\":\"far\"}", false, 0},
        {"a repeated key, the last of the right type", "{\"x\":\"far\"," + body + "}", false, 1},
        {"a key written with escapes", "{" + body + ",\"\\u0078\":null}", false, 0},
        {"-0 for a whole field", with("lap", "-0"), false, 1},
        {"a fraction for a whole field", with("timestamp", "77.9"), false, 1},
        {"a lap past 32 bits", with("lap", "4294967296"), false, 0},
        {"a time stamp past 64 bits", with("timestamp", "18446744073709551616"), false, 0},
        {"a time stamp of 40 digits", with("timestamp", "1234567890123456789012345678901234567890"), false, 0},
        {"the largest time stamp", with("timestamp", "18446744073709551615"), false, 1},
        {"a float of 19 digits", with("steering", "5.050000011920928955"), false, 1},
        {"a float of 26 digits", with("rotz", "-0.031499996786871337890625"), false, 1},
        {"a float of 26 digits before its exponent", with("velx", "100.031499996786871337890625e0"), false, 1},
        {"a float too small for a float", with("steering", "1e-400"), false, 1},
        {"a float too large for a float", with("velx", "3.5e38"), false, 0},
        {"a number past the doubles", with("velx", "1e400"), false, 0},
        {"a member holding an array", with("velx", "[1]"), false, 0},
        {"an unknown member holding an object", "{\"boost\":{\"on\":true}," + body + "}", false, 1},
        {"a packet inside an array element", "[[" + packet + "]," + packet + "]", true, 1},
        {"a byte-order mark", "\xEF\xBB\xBF" + packet, false, 1},
        {"bad UTF-8 in an unknown member", "{\"name\":\"\xC0\x80\"," + body + "}", false, 0},
        {"bytes after the packet", packet + " x", false, 0},
        {"a second packet", packet + packet, false, 0},
        {"an array where a packet is due", "[" + packet + "]", false, 0},
        {"a packet where an array is due", packet, true, 0},
        {"a cut packet", packet.substr(0, packet.size() - 1), false, 0},
    };
    // Each text is read both ways. The quick result must equal nlohmann's entry for entry, refusal
    // for refusal, and then its car entries are counted.
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> quick = entries(carstate::readPackets(c.text, c.inArray, JsonReading::Quick));
        EXPECT_EQ(quick, entries(carstate::readPackets(c.text, c.inArray, JsonReading::Nlohmann)));
        size_t cars = 0;
        for(const std::string& entry : quick)
            cars += entry.size() == sizeof(MultiplayerSessionData);
        EXPECT_EQ(cars, c.cars);
    }
}
