// A car state packet of a race session, read as the race reads every other
// car's: whatever the bytes, a packet the reader takes holds a car the physics
// can follow and reads back the same once written again, and a packet it
// refuses leaves the record as it was.
#include "FuzzTarget.h"
#include "GameMessageChecks.h"

#include <limits>

namespace
{
    using gamefuzz::require;

    MultiplayerSessionData before()
    {
        MultiplayerSessionData d;
        d.position = Ogre::Vector3(1.25f, -2.5f, 3.75f);
        d.rotation = Ogre::Quaternion(0.5f, 0.5f, -0.5f, 0.5f);
        d.velocity = Ogre::Vector3(4.0f, 0.0f, -4.0f);
        d.angularVelocity = Ogre::Vector3(0.125f, 0.25f, 0.375f);
        d.isAcc = true;
        d.steering = -0.5f;
        d.timestamp = 987654321;
        d.lap = 2;
        d.lapPosition = 0.75f;
        return d;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string packet(reinterpret_cast<const char*>(data), size);
    const MultiplayerSessionData original = before();
    MultiplayerSessionData read = original;
    if(!MultiplayerController::parseDataPacket(read, packet))
    {
        require(gamefuzz::sameRecord(read, original));
        return 0;
    }
    require(gamefuzz::believable(read));
    // What the game would send of that car reads back as the same car.
    MultiplayerSessionData again = original;
    require(MultiplayerController::parseDataPacket(again, MultiplayerController::fillDataPacket(read, read.timestamp)));
    require(gamefuzz::sameRecord(again, read));
    return 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    std::vector<MultiplayerSessionData> records(4);
    records[1] = before();
    // At the limits a packet may reach: far out, on the last lap there is, the
    // oldest and newest stamps, the smallest and largest floats.
    records[2].position = Ogre::Vector3(MultiplayerController::MaxDistanceFromOrigin, 0.0f, 0.0f);
    records[2].rotation = Ogre::Quaternion(1.0f + MultiplayerController::RotationLengthTolerance / 2, 0.0f, 0.0f, 0.0f);
    records[2].lap = MultiplayerController::MaxLap;
    records[2].velocity = Ogre::Vector3(std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 0.0f);
    records[2].timestamp = std::numeric_limits<uint64_t>::max();
    records[3].position = Ogre::Vector3(-0.0f, std::numeric_limits<float>::denorm_min(), -1e-30f);
    records[3].steering = std::numeric_limits<float>::min();
    records[3].isBrake = true;
    std::vector<std::string> seeds;
    for(const MultiplayerSessionData& record : records)
        seeds.push_back(MultiplayerController::fillDataPacket(record, record.timestamp));
    // The same members as another writer might put them: spaced, reordered,
    // integers where floats go, a member twice, one more member, nested values.
    const std::string written = seeds[1];
    std::string spaced;
    for(char c : written)
    {
        spaced += c;
        if(c == ',' || c == ':')
            spaced += " \n";
    }
    seeds.push_back(spaced);
    seeds.push_back(R"({"z":3,"y":-2,"x":1,"velz":0,"vely":0,"velx":0,"velangz":0,"velangy":0,"velangx":0,)"
                    R"("timestamp":1,"steering":0,"rotz":0,"roty":0,"rotx":0,"rotw":1,"lappos":0,"lap":0,)"
                    R"("isBrake":false,"isAcc":false})");
    seeds.push_back(written.substr(0, written.size() - 1) + R"(,"lap":7,"extra":[1,{"a":null}]})");
    seeds.push_back(written.substr(0, written.size() - 1) + R"(,"x":1e39})");
    seeds.push_back("[" + written + "]");
    return seeds;
}
