// The physics world: due steps by its clock, the order in which listeners and
// cars hear of a step, holding the cars at rest before the start, paused steps,
// and the registry of cars and listeners.
#include "vehicles/Physics.h"

#include "scene/StaticMeshProcesser.h"
#include "state/GameState.h"
#include "vehicles/KWCarFactory.h"
#include "support/AllocationCount.h"
#include "support/CollisionModels.h"
#include "support/FakeClock.h"
#include "support/PhysicsCars.h"
#include "vehicles/KWBaseVehicle.h"
#include "vehicles/PhysicsVehicle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{
    using Journal = std::vector<std::string>;

    class Listener : public PhysicsListener
    {
    public:
        Listener(Journal& journal, std::string name) : mJournal(journal), mName(std::move(name)) {}
        void timeStepBefore(Physics*) override { mJournal.push_back("before " + mName); }
        void timeStepAfter(Physics*) override { mJournal.push_back("after " + mName); }
        void timeStepForVehicle(PhysicsVehicle* vehicle, const PhysicsVehicles& vehicles) override
        {
            for(size_t i = 0; i < vehicles.size(); ++i)
                if(vehicles[i].second.get() == vehicle)
                    mJournal.push_back("vehicle " + std::to_string(i) + " " + mName);
        }

    private:
        Journal& mJournal;
        std::string mName;
    };

    class Car : public KWBaseVehicle
    {
    public:
        Car(Journal& journal, std::string name, bool computer) : mJournal(journal), mName(std::move(name))
        {
            mIsComputer = computer;
            mSetup = PhysicsCars::plainSetup();
        }
        void processCamera(GameState&) override { mJournal.push_back("camera " + mName); }
        InitialVehicleSetup& setup() { return mSetup; }

    private:
        Journal& mJournal;
        std::string mName;
    };

    class PhysicsTest : public ::testing::Test
    {
    protected:
        PhysicsTest() : world(nullptr, &clock) {}

        PhysicsVehicle* add(Car& car)
        {
            return car.initPhysicalModel(&world, nullptr, nullptr, car.setup(), InputType_Keyboard);
        }
        // Runs the steps due after the clock moved on, and counts them.
        int stepsAfter(uint32_t milliseconds)
        {
            journal.clear();
            clock.advance(milliseconds);
            world.timeStep(state);
            int steps = 0;
            for(const std::string& line : journal)
                steps += line == "before a" ? 1 : 0;
            return steps;
        }

        Journal journal;
        FakeClock clock;
        GameState state{KWCarFactory()};
        Physics world;
        Listener a{journal, "a"}, b{journal, "b"}, c{journal, "c"};
    };
}

TEST_F(PhysicsTest, SteppingByTheClock)
{
    world.addListener(&a);
    const struct
    {
        uint32_t advance;
        int steps;
    } cases[] = {
        {1000, 15},   // a long load: 15 steps, older ones dropped
        {0, 0},
        {10, 0},      // still within the same sixtieth
        {7, 1},       // 1017 ms: step 62 is due
        {50, 3},
        {1000, 15},   // a stall of a second: 15, not 60
        {17, 1},
    };
    for(const auto& c : cases)
    {
        EXPECT_EQ(c.steps, stepsAfter(c.advance)) << "after " << c.advance << " ms more";
        EXPECT_EQ(world.getTargetStep(), world.getLastStep());
    }
}

TEST_F(PhysicsTest, ListenersBeforeInOrderAfterInReverseCarsInRegistrationOrder)
{
    // Two cars registered in the opposite order of their addresses: the order of
    // registration is the order of the step, whatever the heap did.
    Car cars[2] = {{journal, "first", false}, {journal, "second", true}};
    add(cars[1]);
    add(cars[0]);
    world.addListener(&a);
    world.addListener(&b);
    world.addListener(&c);

    stepsAfter(0);   // the first call at 0 ms runs the steps -1 and 0
    stepsAfter(17);
    EXPECT_EQ((Journal{"before a", "before b", "before c", "camera second", "camera first", "after c", "after b",
                       "after a"}),
              journal);

    state.mRaceStarted = true;
    stepsAfter(17);
    EXPECT_EQ((Journal{"before a", "before b", "before c", "camera second", "camera first", "vehicle 0 a",
                       "vehicle 0 b", "vehicle 0 c", "vehicle 1 a", "vehicle 1 b", "vehicle 1 c", "after c", "after b",
                       "after a"}),
              journal);
    EXPECT_EQ(1, world.getStartedSteps());

    // Paused: only the listeners hear of the step, and the started count stays.
    state.setGamePaused();
    stepsAfter(17);
    EXPECT_EQ((Journal{"before a", "before b", "before c", "after c", "after b", "after a"}), journal);
    EXPECT_EQ(1, world.getStartedSteps());
}

TEST_F(PhysicsTest, BeforeTheStartCarsStayPutAndComputerEnginesRev)
{
    Car player(journal, "player", false), computer(journal, "computer", true);
    player.setup().mStartVectors[0] = Ogre::Vector3(100.0f, 0.0f, 0.0f);   // a start record that pushes
    player.setup().mStartVectors[2] = Ogre::Vector3(0.0f, 3.0f, 0.0f);
    PhysicsVehicle* p = add(player);
    PhysicsVehicle* c = add(computer);
    ASSERT_NE(nullptr, p);
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(PhysicsVehicle::ControllerComputer, c->getControllerKind());
    world.addListener(&a);

    for(int frame = 0; frame < 5; ++frame)
    {
        stepsAfter(100);
        EXPECT_EQ(Ogre::Vector3::ZERO, p->getLinearImpulse());
        EXPECT_EQ(Ogre::Vector3::ZERO, p->getAngularImpulse());
        EXPECT_EQ(Ogre::Vector3::ZERO, c->getLinearImpulse());
        EXPECT_FLOAT_EQ(Physics::GridRevs, c->getEngine().mRevs);
        for(const std::string& line : journal)
            EXPECT_EQ(std::string::npos, line.find("vehicle")) << "no weapon work before the start";
    }
    // The first step moved the player by its start momentum; gravity never could.
    const Ogre::Vector3 moved = player.getSetup().mPosition;
    EXPECT_FLOAT_EQ(100.0f / 50.0f * 0.25f, moved.x);
    EXPECT_FLOAT_EQ(0.0f, moved.y);
    EXPECT_EQ(0, world.getStartedSteps());

    state.mRaceStarted = true;
    stepsAfter(17);
    EXPECT_LT(p->getLinearImpulse().y, 0.0f) << "falling once the race is on";
}

TEST_F(PhysicsTest, RegistryOfCarsAndListeners)
{
    Car car(journal, "car", false), other(journal, "other", false);
    PhysicsVehicle* first = add(car);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(nullptr, world.addVehicle(car.setup(), &car, nullptr, nullptr, InputType_Keyboard, false))
        << "a registered car is refused";
    EXPECT_EQ(first, world.getVehicle(&car));
    EXPECT_EQ(nullptr, world.getVehicle(&other));
    world.removeVehicle(&other);   // ignored
    EXPECT_EQ(1u, world.getVehicles().size());
    car.clear();
    EXPECT_EQ(nullptr, world.getVehicle(&car));
    EXPECT_EQ(nullptr, car.getPhysicsVehicle()) << "nothing may reach the destroyed simulated car";

    // Registered twice, told twice; removing takes the first entry only.
    world.addListener(&a);
    world.addListener(&b);
    world.addListener(&a);
    world.removeListener(&c);
    world.removeListener(&a);
    stepsAfter(0);
    stepsAfter(17);
    EXPECT_EQ((Journal{"before b", "before a", "after a", "after b"}), journal);
}

TEST_F(PhysicsTest, AStepOfTwelveCarsAllocatesNothing)
{
    StaticMeshProcesser track;
    ASSERT_TRUE(track.initCollision(CollisionModels::sampleTrack()));
    Physics race(&track, &clock);
    constexpr unsigned int Count = 12;
    std::vector<std::unique_ptr<PhysicsCars::Car>> cars;
    for(unsigned int i = 0; i < Count; ++i)
    {
        cars.push_back(std::make_unique<PhysicsCars::Car>(i > 0));
        InitialVehicleSetup setup = PhysicsCars::sampleSetup(i % 3 ? "feral max" : "pickup");
        setup.mPosition = PhysicsCars::onRoad(i, Count);
        PhysicsVehicle* vehicle = cars.back()->initPhysicalModel(&race, nullptr, nullptr, setup, InputType_Keyboard);
        ASSERT_NE(nullptr, vehicle);
        vehicle->setEnabled(true);
        vehicle->gearUp();
        vehicle->setAcceleration(1.0f);
        vehicle->setSteerKeys(i % 2 == 0, false);
        vehicle->mNitro = i == 3;
    }
    PhysicsListener quiet;
    race.addListener(&quiet);
    state.mRaceStarted = true;

    // Until every car has fallen off once and been put back, queries may still
    // grow their lists; from then on the race repeats itself.
    for(int second = 0; second < 40; ++second)
    {
        clock.advance(1000);
        race.timeStep(state);
    }
    const size_t before = AllocationCount::now();
    for(int frame = 0; frame < 600; ++frame)
    {
        clock.advance(17);
        race.timeStep(state);
    }
    EXPECT_EQ(before, AllocationCount::now());
    for(const auto& entry : race.getVehicles())
    {
        const Ogre::Vector3 p = entry.first->getSetup().mPosition;
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
}
