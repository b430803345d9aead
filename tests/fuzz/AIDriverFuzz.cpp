// A computer driver on hostile path data: the input is a network file and a
// driving-line file (the first four bytes give the network file's length), read
// by the AI path reader and handed to a computer car, which then drives a few
// steps. Data the driver cannot run must leave the car standing, never overrun.
#include "FuzzTarget.h"

#include "formats/AILoader.h"
#include "rules/MinStdRandom.h"
#include "state/FileView.h"
#include "state/GameState.h"
#include "vehicles/KWCarFactory.h"
#include "vehicles/KWAICar.h"
#include "vehicles/Physics.h"
#include "vehicles/PhysicsVehicleAI.h"
#include "writers/TrackFilesWriter.h"

#include <cstring>

namespace
{
    // Builds the vehicle set-up the computer car starts from: only mass and inverse mass are set,
    // every other member keeps its default.
    InitialVehicleSetup plainCar()
    {
        InitialVehicleSetup setup;
        setup.mMass = 50.0f;
        // The inverse mass is kept consistent with the mass: 1 / 50 = 0.02.
        setup.mInverseMass = 1.0f / 50.0f;
        return setup;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kwFuzzQuietEngine();
    if(size < 4)
        return 0;
    uint32_t slotSize = 0;
    std::memcpy(&slotSize, data, 4);
    const std::string rest(reinterpret_cast<const char*>(data) + 4, size - 4);
    // A length beyond the input is clamped, so the whole rest becomes the network file and the
    // driving-line file is empty: with 10 bytes left and a prefix of 1000, slotSize is 10 and
    // substr(10) is "".
    slotSize = static_cast<uint32_t>(std::min<size_t>(slotSize, rest.size()));

    AIWhole record;
    MinStdRandom random(1);
    FileView slot(rest.substr(0, slotSize), "slot0");
    // A network file the reader refuses is replaced by an empty record, but the driving-line file
    // is still read into it.
    if(!AILoader(random).readSlotFile(slot, record))
        record = AIWhole();
    FileView path(rest.substr(slotSize), "rec0");
    AILoader::readPathFile(path, record);

    // The state is built once and lives across inputs; the fields below are set again on every
    // run.
    static GameState state{KWCarFactory()};
    state.mRaceStarted = true;
    state.setAICountInRace(1);
    // The input's length chooses the mineshaft flag, so both track kinds are driven.
    state.mIsMineshaftTrack = (size & 1) != 0;
    Physics world(nullptr);
    KWAICar& car = state.getAICar(0);
    car.setAIData(record, nullptr, false);
    auto* vehicle = static_cast<PhysicsVehicleAI*>(
        car.initPhysicalModel(&world, nullptr, nullptr, plainCar(), InputType_Keyboard));
    // live is the vehicle's own set-up, so the position change below is what the correction sees.
    InitialVehicleSetup& live = *vehicle->getVehicleSetup();
    for(int step = 0; step < 4; ++step)
    {
        // Each step moves the car by (1, 0, -2) and pushes it harder along z: impulses 0, 10, 20
        // and 30.
        live.mPosition += Ogre::Vector3(1.0f, 0.0f, -2.0f);
        vehicle->setLinearImpulse(Ogre::Vector3(0.0f, 0.0f, 10.0f * static_cast<float>(step)));
        car.performAICorrection(state, vehicle, live, step);
    }
    // The car belongs to the static state and outlives this input, so it is cleared before
    // returning.
    car.clear();
    return 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    using namespace TrackFilesWriter;
    AISlotFile slots;
    // Twenty-one slots; in each, the third, fourth and fifth values of each of five groups of six
    // get 0.5, 0.1 and 0.9.
    for(uint32_t s = 0; s < 21; ++s)
    {
        std::array<float, 39> slot{};
        for(int k = 0; k < 5; ++k)
        {
            slot[2 + 6 * k] = 0.5f;
            slot[3 + 6 * k] = 0.1f;
            slot[4 + 6 * k] = 0.9f;
        }
        slots.slots.push_back(slot);
        // The fourth link value (s + 1) % 21 chains the slots into a ring, slot 20 pointing back
        // to 0.
        slots.links.push_back({0u, 1u, 11u, (s + 1) % 21, 20u, s % 5});
    }
    for(auto& table : slots.tables)
        for(int j = 0; j < 31; ++j)
            table[j] = 0.1f * static_cast<float>(j);
    slots.values = {2.0f, 0.0f, 0.0f};
    AIPathFile lines;
    lines.driverMode = 3;
    lines.driverParameters = {1.0f, 1.0f, 1.0f, 1.0f, 0.01f, 0.1f, 0.1f};
    std::vector<AIPoint> line;
    for(int i = 0; i < 8; ++i)
        line.push_back({{static_cast<float>(i) * 2.0f, 0.0f, static_cast<float>(-i) * 4.0f}, {0, 0, 1}, {1, 1, 1}});
    lines.blocks.push_back(line);
    const std::string slotBytes = aiSlotFile(slots);
    std::string lengthBytes(4, '\0');
    const uint32_t length = static_cast<uint32_t>(slotBytes.size());
    std::memcpy(&lengthBytes[0], &length, 4);
    // One seed: the four-byte length, the network file, then the driving-line file.
    return {lengthBytes + slotBytes + aiPathFile(lines)};
}
