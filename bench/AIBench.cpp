// One computer driver's step (features from the driving line, the network, the
// shaped outputs) on the sample track: the sample drivers' twenty-slot network,
// then the same with hidden slots added, each reading five others. Eleven cars
// ahead to look at. One iteration is one car's step.
#include "SampleAI.h"
#include "formats/AILoader.h"
#include "rules/MinStdRandom.h"
#include "state/FileView.h"
#include "state/GameState.h"
#include "vehicles/KWCarFactory.h"
#include "support/PhysicsCars.h"
#include "vehicles/KWAICar.h"
#include "vehicles/Physics.h"
#include "vehicles/PhysicsVehicleAI.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
    AIWhole sampleDriver(unsigned int hidden)
    {
        MinStdRandom random(1);
        AIWhole record;
        FileView slot(SampleAI::slotFile(0), "slot0");
        AILoader(random).readSlotFile(slot, record);
        FileView path(SampleAI::pathFile(3, 0), "rec0");
        AILoader::readPathFile(path, record);
        // Hidden slots between the features and the outputs, small weights and traces that learn.
        const uint32_t first = static_cast<uint32_t>(record.mSlots.size());
        for(uint32_t h = 0; h < hidden; ++h)
        {
            std::vector<float> slot(AIWhole::SlotSize, 0.0f);
            for(int k = 0; k < 5; ++k)
            {
                slot[2 + 6 * k] = 0.1f;
                slot[3 + 6 * k] = 0.01f;
                slot[4 + 6 * k] = 0.9f;
            }
            record.mSlots.push_back(slot);
            const uint32_t n = first + h;
            record.mLinks.push_back({h % 16, (h + 3) % 16, (7 * h) % n, (n - 1), (h + 11) % n, h % 5});
        }
        return record;
    }

    void BM_AIStepPerCar(benchmark::State& bench)
    {
        GameState state{KWCarFactory()};
        state.mRaceStarted = true;
        state.setAICountInRace(GameState::AICarCount);
        Physics world(nullptr);
        const AIWhole record = sampleDriver(static_cast<unsigned int>(bench.range(0)));
        for(unsigned int i = 0; i < GameState::AICarCount; ++i)
        {
            KWAICar& car = state.getAICar(i);
            car.setAIData(record, nullptr, false);
            PhysicsVehicle* vehicle =
                car.initPhysicalModel(&world, nullptr, nullptr, PhysicsCars::plainSetup(), InputType_Keyboard);
            vehicle->getVehicleSetup()->mPosition = PhysicsCars::onRoad(i, GameState::AICarCount);
            vehicle->setLinearImpulse(Ogre::Vector3(0, 0, 50));
        }
        KWAICar& car = state.getAICar(0);
        auto* vehicle = static_cast<PhysicsVehicleAI*>(car.getPhysicsVehicle());
        InitialVehicleSetup& setup = *vehicle->getVehicleSetup();
        int step = 0;
        for(auto _ : bench)
        {
            // Creep along the ring, so the nearest-point walk has something to do.
            const float a = 0.001f * static_cast<float>(step);
            setup.mPosition = Ogre::Vector3(120.0f * std::cos(a), 1.0f, -120.0f * std::sin(a));
            car.performAICorrection(state, vehicle, setup, ++step);
            benchmark::DoNotOptimize(vehicle->getSteering());
        }
        bench.SetItemsProcessed(bench.iterations());
    }
}

BENCHMARK(BM_AIStepPerCar)->Arg(0)->Arg(20)->Arg(100);
