// The host's shared data (its computer cars' states in one array), read as a
// guest reads it into the cars it shows: the first byte says how many cars the
// guest has (0 to 11), the rest is the text. Taken or not, the guest keeps its
// number of cars; taken, each car holds either its old state or one the physics
// can follow, and what the host would write of them reads back the same.
#include "FuzzTarget.h"
#include "GameMessageChecks.h"

namespace
{
    using gamefuzz::require;

    // Each car apart from the others (its lap and place), all of them believable.
    std::vector<MultiplayerSessionData> cars(size_t count)
    {
        std::vector<MultiplayerSessionData> list(count);
        for(size_t i = 0; i < count; ++i)
        {
            list[i].lap = static_cast<uint32_t>(i);
            list[i].position = Ogre::Vector3(static_cast<float>(i), 1.5f, -2.5f);
            list[i].timestamp = 1000 + i;
        }
        return list;
    }

    std::string withCount(size_t count, const std::string& text)
    {
        return std::string(1, static_cast<char>(count)) + text;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if(size == 0)
        return 0;
    const size_t count = data[0] % (MultiplayerController::MaxAICars + 1);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<MultiplayerSessionData> original = cars(count);
    std::vector<MultiplayerSessionData> read = original;
    const bool taken = MultiplayerController::parseSharedData(text, read);
    require(read.size() == count);
    for(size_t i = 0; i < count; ++i)
        require(gamefuzz::sameRecord(read[i], original[i]) || (taken && gamefuzz::believable(read[i])));
    if(!taken)
        return 0;
    constexpr uint64_t Stamp = 4242;
    std::vector<MultiplayerSessionData> again = cars(count);
    require(MultiplayerController::parseSharedData(MultiplayerController::fillSharedData(read, Stamp), again));
    for(size_t i = 0; i < count; ++i)
    {
        MultiplayerSessionData expected = read[i];
        expected.timestamp = Stamp;
        require(gamefuzz::sameRecord(again[i], expected));
    }
    return 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    std::vector<MultiplayerSessionData> moving = cars(3);
    moving[1].velocity = Ogre::Vector3(12.5f, 0.0f, -3.25f);
    moving[1].rotation = Ogre::Quaternion(0.0f, 0.0f, 1.0f, 0.0f);
    moving[2].isAcc = moving[2].isBrake = true;
    const std::string three = MultiplayerController::fillSharedData(moving, 77);
    const std::string packet = MultiplayerController::fillDataPacket(moving[0], 77);
    return {
        withCount(0, MultiplayerController::fillSharedData({}, 0)),
        withCount(3, three),
        withCount(11, MultiplayerController::fillSharedData(cars(11), 123456)),
        // One car too few or too many, elements that are no packet, a packet refused.
        withCount(2, three),
        withCount(4, three),
        withCount(3, "[" + packet + ",null,[" + packet + "]]"),
        withCount(2, "[" + packet + "," + packet.substr(0, packet.size() - 1) + R"(,"lap":1001}])"),
        withCount(1, packet),
    };
}
