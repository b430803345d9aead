// The physics world as a race runs it: 12 sample cars, throttle down, stepped
// with everything a started step does (wheels, body, roofs, car-to-car contact,
// slipstream; no rendering), on the sample track and on an 80,000-triangle track.
// One iteration is one fixed step of the whole world; the counters give the time
// per car and the heap allocations per step (the step must make none).
#include "SampleTrack.h"
#include "formats/TerrainLoader.h"
#include "scene/StaticMeshProcesser.h"
#include "state/FileView.h"
#include "state/GameState.h"
#include "support/AllocationCount.h"
#include "support/CollisionModels.h"
#include "support/LargeTrack.h"
#include "support/PhysicsCars.h"
#include "vehicles/KWCarFactory.h"
#include "vehicles/Physics.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreImage.h>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
    constexpr float RestHeight = 0.72f;

    // Every terrain of the track gets a map of one surface, and the sample track's surface table.
    void giveSurfaces(StaticMeshProcesser& track)
    {
        unsigned int surface = 0;
        for(const std::string& name : track.getTerrainNames())
        {
            auto map = std::make_shared<Ogre::Image>(Ogre::PF_R8, 1, 1);
            *map->getData() = static_cast<uint8_t>(surface++ % 4);
            track.setTerrainMap(name, map);
        }
        FileView view(SampleTrack::terrainText(), "terrain.txt");
        TerrainLoader terrain;
        terrain.load(view);
        track.setTerrainData(terrain.getTerrainData());
    }

    void stepTwelveCars(benchmark::State& state, StaticMeshProcesser& track,
                        const std::function<Ogre::Vector3(unsigned int)>& place)
    {
        GameState game{KWCarFactory()};
        game.mRaceStarted = true;
        Physics world(&track);
        std::vector<std::unique_ptr<PhysicsCars::Car>> cars;
        for(unsigned int i = 0; i < PhysicsCars::GridCars; ++i)
        {
            cars.push_back(std::make_unique<PhysicsCars::Car>(i > 0));
            InitialVehicleSetup setup = PhysicsCars::sampleSetup(i % 3 ? "feral max" : "pickup");
            setup.mPosition = place(i);
            PhysicsVehicle* vehicle = cars.back()->initPhysicalModel(&world, nullptr, nullptr, setup, InputType_Mouse);
            vehicle->setEnabled(true);
            vehicle->gearUp();
            vehicle->setAcceleration(1.0f);
            vehicle->setSteering(0.3f);
        }
        // Settled on their wheels and under way.
        for(int step = 0; step < 60; ++step)
            world.timeStepOnce(game);
        const size_t before = AllocationCount::now();
        for(auto _ : state)
            world.timeStepOnce(game);
        const double steps = static_cast<double>(state.iterations());
        state.counters["allocs_per_step"] = static_cast<double>(AllocationCount::now() - before) / steps;
        state.counters["per_car"] =
            benchmark::Counter(steps * PhysicsCars::GridCars, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        for(auto& car : cars)
            car->clear();
    }

    void BM_PhysicsTwelveCarsOneStep(benchmark::State& state)
    {
        StaticMeshProcesser track;
        track.initCollision(CollisionModels::sampleTrack());
        giveSurfaces(track);
        stepTwelveCars(state, track, [](unsigned int i) { return PhysicsCars::onRoad(i, PhysicsCars::GridCars); });
    }

    void BM_PhysicsTwelveCarsOneStep80k(benchmark::State& state)
    {
        const LargeTrack& large = LargeTrack::track80k();
        StaticMeshProcesser track;
        track.initCollision(large.file);
        giveSurfaces(track);
        stepTwelveCars(state, track, [&large](unsigned int i) {
            const Ogre::Vector3& p = large.points[i * 37];   // file coordinates
            return Ogre::Vector3(p.x, p.y + RestHeight, -p.z);
        });
    }
}

BENCHMARK(BM_PhysicsTwelveCarsOneStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsTwelveCarsOneStep80k)->Unit(benchmark::kMicrosecond);
