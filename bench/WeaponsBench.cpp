// The weapons' share of a physics step: both pools stepped for each of 12 cars
// on the sample track, idle and with all 200 weapons in use (fireballs flying
// into the open, bombs flying, bouncing and resting). Headless: the particle
// effects are the engine's cost, not measured here. One iteration is one step;
// the counters give the weapons in use and the heap allocations per step.
#include "scene/StaticMeshProcesser.h"
#include "support/AllocationCount.h"
#include "support/CollisionModels.h"
#include "support/PhysicsCars.h"
#include "vehicles/CheatBombs.h"
#include "vehicles/CheatBurns.h"
#include "vehicles/Cheats.h"
#include "vehicles/Physics.h"
#include "vehicles/PhysicsVehicle.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
    // Fireballs end after 100 steps in the open, bombs after 231: re-armed before.
    constexpr int ArmedSteps = 90;

    void BM_WeaponsStepTwelveCars(benchmark::State& state)
    {
        const bool armed = state.range(0) != 0;
        StaticMeshProcesser track;
        track.initCollision(CollisionModels::sampleTrack());
        Physics world(&track);
        std::vector<std::unique_ptr<PhysicsCars::Car>> cars;
        std::vector<PhysicsVehicle*> vehicles;
        for(unsigned int i = 0; i < PhysicsCars::GridCars; ++i)
        {
            cars.push_back(std::make_unique<PhysicsCars::Car>(false));
            InitialVehicleSetup setup = PhysicsCars::plainSetup();
            setup.mPosition = PhysicsCars::onRoad(i, PhysicsCars::GridCars);
            // Aimed up a little: the fireballs meet nothing for their whole range.
            setup.mOrientation = Ogre::Quaternion(Ogre::Degree(20.0f), Ogre::Vector3::UNIT_X);
            setup.mCollisionRadius = 4.5f;
            vehicles.push_back(cars.back()->initPhysicalModel(&world, nullptr, nullptr, setup, InputType_Keyboard));
        }
        Cheats cheats(&track, nullptr, nullptr, false, nullptr);
        const auto arm = [&] {
            for(PhysicsVehicle* v : vehicles)
                cheats.endWeaponsOf(v);
            for(unsigned int k = 0; k < Cheats::PoolSize; ++k)
            {
                cheats.createBurnByPlayer(vehicles[k % PhysicsCars::GridCars]);
                cheats.createBombByPlayer(vehicles[k % PhysicsCars::GridCars]);
            }
        };
        if(armed)
            arm();

        size_t active = 0;
        int steps = 0;
        const size_t before = AllocationCount::now();
        for(auto _ : state)
        {
            for(const auto& entry : world.getVehicles())
            {
                cheats.getBurns().timeStepForVehicle(entry.second.get(), world.getVehicles());
                cheats.getBombs().timeStepForVehicle(entry.second.get(), world.getVehicles());
            }
            if(armed && ++steps == ArmedSteps)
            {
                state.PauseTiming();
                active += cheats.getBurns().countActive() + cheats.getBombs().countActive();
                arm();
                steps = 0;
                state.ResumeTiming();
            }
        }
        const double iterations = static_cast<double>(state.iterations());
        state.counters["allocs_per_step"] = static_cast<double>(AllocationCount::now() - before) / iterations;
        state.counters["in_use_at_rearm"] = armed ? static_cast<double>(active) * ArmedSteps / iterations : 0.0;
        for(auto& car : cars)
            car->clear();
    }
}

BENCHMARK(BM_WeaponsStepTwelveCars)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
