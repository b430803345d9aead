// The roof and body spheres: a car on its roof lies on them, rubs along the
// ground and is righted after a second; a surface without a map is touched but
// pushes nothing; the body stops a car pressed down onto the floor.
#include "vehicles/PhysicsRoofs.h"

#include "state/GameState.h"
#include "support/FloorTrack.h"
#include "support/PhysicsCars.h"
#include "vehicles/KWCarFactory.h"
#include "vehicles/PhysicsAxes.h"
#include "vehicles/PhysicsVehicle.h"

#include <gtest/gtest.h>

namespace
{
    class PhysicsRoofsTest : public ::testing::Test
    {
    protected:
        std::unique_ptr<PhysicsVehicle> upsideDown(FloorTrack& floor, float height)
        {
            setup.mPosition = Ogre::Vector3(0.0f, height, 0.0f);
            setup.mOrientation = Ogre::Quaternion(Ogre::Degree(180.0f), Ogre::Vector3::UNIT_Z);
            return std::make_unique<PhysicsVehicle>(nullptr, &floor.track(), setup, nullptr, nullptr, InputType_Mouse);
        }

        InitialVehicleSetup setup = PhysicsCars::sampleSetup("feral max");
        GameState state{KWCarFactory()};
    };
}

TEST_F(PhysicsRoofsTest, ACarOnItsRoofLiesThereThenIsRighted)
{
    FloorTrack floor;
    // The roof spheres' bottoms just at the floor: 0.55 + 0.25 above the car's origin.
    auto car = upsideDown(floor, 0.8f);
    int firstRecovery = -1;
    for(int step = 0; step < 600; ++step)
    {
        car->timeStep(state);
        if(step < 50)
        {
            EXPECT_LT(PhysicsAxes(setup.mOrientation).mUp.y, -0.99f) << "it lies still on its roof, step " << step;
            EXPECT_NEAR(0.8f, setup.mPosition.y, 0.1f) << step;
        }
        if(firstRecovery < 0 && car->getTurnOverCount() == 1)
            firstRecovery = step;
    }
    // Touching from the first step: the righting torque starts on the 60th.
    EXPECT_EQ(59, firstRecovery);
    EXPECT_EQ(1u, car->getTurnOverCount());
    EXPECT_GT(PhysicsAxes(setup.mOrientation).mUp.y, 0.99f) << "back on its wheels";
    EXPECT_EQ(4, car->getWheels().getWheelCollision(0) + car->getWheels().getWheelCollision(1) +
                     car->getWheels().getWheelCollision(2) + car->getWheels().getWheelCollision(3));
}

TEST_F(PhysicsRoofsTest, SlidingOnTheRoofIsHeldBackByTheSurface)
{
    FloorTrack floor;
    auto car = upsideDown(floor, 0.78f);
    car->setLinearImpulse(Ogre::Vector3(20.0f, 0.0f, 0.0f));
    car->timeStep(state);
    car->timeStep(state);
    // Friction against the slide, at the grip of the surface's curve.
    EXPECT_LT(car->getLinearImpulseInc().x, -0.1f);
    EXPECT_NEAR(0.0f, car->getLinearImpulseInc().z, 1e-3f);
}

TEST_F(PhysicsRoofsTest, ASurfaceWithoutAMapIsTouchedButPushesNothing)
{
    FloorTrack floor(false);
    auto car = upsideDown(floor, 0.78f);
    car->timeStep(state);
    const Ogre::Vector3 pending = car->getLinearImpulseInc();
    // Only gravity's bookkeeping, no push out of the floor: the car sinks.
    EXPECT_NEAR(0.0f, pending.length(), 1e-5f);
    EXPECT_EQ(1, car->getTurnOverCounter()) << "but it counts as touching";
    PhysicsRoofs roofs(setup, nullptr, &floor.track());
    roofs.init();
    EXPECT_TRUE(roofs.process(*car));
    EXPECT_EQ(pending, car->getLinearImpulseInc());
}

TEST_F(PhysicsRoofsTest, TheBodyStopsACarPressedOntoTheFloor)
{
    // Upright, so low that the wheels are pressed in and the body sphere overlaps the floor.
    FloorTrack floor;
    setup.mPosition = Ogre::Vector3(0.0f, 0.4f, 0.0f);
    PhysicsVehicle car(nullptr, &floor.track(), setup, nullptr, nullptr, InputType_Mouse);
    car.timeStep(state);
    EXPECT_EQ(1, car.getTurnOverCounter()) << "the body touched";
    // The body pushes on top of the wheels.
    float wheels = 0.0f;
    for(unsigned int i = 0; i < PhysicsWheels::Count; ++i)
        wheels += car.getWheels().getLoad(i);
    EXPECT_GT(car.getLinearImpulseInc().y, wheels + 0.5f);
}
