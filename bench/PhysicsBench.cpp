// The physics world as a race runs it: 12 sample cars on the sample track (its
// collision model as the game reads it), throttle down, each stepped with its
// sphere query. One iteration is one fixed step of the whole world. The wheels,
// body and roof contacts still touch nothing, so this is the floor of a step.
#include "scene/StaticMeshProcesser.h"
#include "state/GameState.h"
#include "vehicles/KWCarFactory.h"
#include "state/PausedTimer.h"
#include "support/CollisionModels.h"
#include "support/PhysicsCars.h"
#include "vehicles/Physics.h"
#include "vehicles/PhysicsVehicle.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
    class StepClock : public MillisecondClock
    {
    public:
        uint32_t getMilliseconds() override { return mNow; }
        // To the first millisecond at which the next step is due.
        void nextStep()
        {
            ++mStep;
            mNow = static_cast<uint32_t>((mStep * 1000 + Physics::StepsPerSecond - 1) / Physics::StepsPerSecond);
        }

    private:
        uint64_t mStep = 0;
        uint32_t mNow = 0;
    };

    void BM_PhysicsTwelveCarsOneStep(benchmark::State& state)
    {
        StaticMeshProcesser track;
        track.initCollision(CollisionModels::sampleTrack());
        StepClock clock;
        GameState game{KWCarFactory()};
        game.mRaceStarted = true;
        Physics world(&track, &clock);
        std::vector<std::unique_ptr<PhysicsCars::Car>> cars;
        for(unsigned int i = 0; i < 12; ++i)
        {
            cars.push_back(std::make_unique<PhysicsCars::Car>(i > 0));
            InitialVehicleSetup setup = PhysicsCars::sampleSetup(i % 3 ? "feral max" : "pickup");
            setup.mPosition = PhysicsCars::onRoad(i, 12);
            PhysicsVehicle* vehicle = cars.back()->initPhysicalModel(&world, nullptr, nullptr, setup, InputType_Keyboard);
            vehicle->setEnabled(true);
            vehicle->gearUp();
            vehicle->setAcceleration(1.0f);
        }
        world.timeStep(game);
        for(auto _ : state)
        {
            clock.nextStep();
            world.timeStep(game);
        }
        state.SetItemsProcessed(state.iterations());
    }
}

BENCHMARK(BM_PhysicsTwelveCarsOneStep);
