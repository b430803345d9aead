// The simulated car's own rules, with wheels that touch nothing yet: keyboard
// steering, nitro, the clutch launch, turn-over recovery, drag, inputs that are
// not numbers, a computer car's steering, and texture coordinates of a contact.
#include "vehicles/PhysicsVehicle.h"

#include "scene/StaticMeshProcesser.h"
#include "state/GameState.h"
#include "vehicles/KWCarFactory.h"
#include "support/CollisionModels.h"
#include "support/PhysicsCars.h"
#include "vehicles/PhysicsVehicleAI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    class PhysicsVehicleTest : public ::testing::Test
    {
    protected:
        InitialVehicleSetup setup = PhysicsCars::plainSetup();
        GameState state{KWCarFactory()};
    };
}

TEST_F(PhysicsVehicleTest, KeyboardSteeringRamp)
{
    PhysicsVehicle car(nullptr, nullptr, setup, nullptr, nullptr, InputType_Keyboard);
    car.setSteerKeys(true, false);
    const float ramp[] = {0.075f, 0.155f, 0.24f, 0.33f};
    for(float expected : ramp)
    {
        const float wheels = car.adjustSteering();
        EXPECT_NEAR(expected, car.getSteering(), 1e-6f);
        // At rest the wheels turn 1.6 times as far, within the 0.95 lock.
        EXPECT_NEAR(std::min(expected * 0.95f * 1.6f, 0.95f), wheels, 1e-6f);
    }
    for(int step = 0; step < 20; ++step)
        car.adjustSteering();
    EXPECT_FLOAT_EQ(1.0f, car.getSteering());

    // Let go: back at twice the rate while still turned, stopping exactly at 0.
    car.setSteerKeys(false, false);
    car.adjustSteering();
    EXPECT_NEAR(1.0f - 2.0f * 0.075f, car.getSteering(), 1e-6f);
    for(int step = 0; step < 10; ++step)
        car.adjustSteering();
    EXPECT_EQ(0.0f, car.getSteering());

    // Both keys: right wins.
    car.setSteerKeys(true, true);
    car.adjustSteering();
    EXPECT_NEAR(-0.075f, car.getSteering(), 1e-6f);

    // Mouse steering: the input stays as the car wrote it.
    PhysicsVehicle mouse(nullptr, nullptr, setup, nullptr, nullptr, InputType_Mouse);
    mouse.setSteerKeys(true, false);
    mouse.setSteering(0.3f);
    mouse.adjustSteering();
    EXPECT_FLOAT_EQ(0.3f, mouse.getSteering());
}

TEST_F(PhysicsVehicleTest, SteeringOfAComputerCarAndTheCorrections)
{
    PhysicsVehicleAI computer(nullptr, nullptr, setup, nullptr, nullptr, InputType_Keyboard, nullptr);
    computer.setLinearImpulse(Ogre::Vector3(0.0f, 0.0f, 100.0f));   // fast enough for no boost
    computer.setSteering(0.95f);
    EXPECT_NEAR(0.95f, computer.adjustSteering(), 1e-5f) << "the driver's full lock is the wheels' full lock";
    computer.setSteering(-0.5f);
    EXPECT_NEAR(-0.95f * std::pow(0.5f / 0.95f, 1.2f), computer.adjustSteering(), 1e-5f);

    // A kick from a car-to-car contact acts one step later, and once.
    computer.setSteering(0.0f);
    computer.setSteeringCorrectionNext(0.1f);
    EXPECT_FLOAT_EQ(0.0f, computer.adjustSteering());
    EXPECT_FLOAT_EQ(-0.1f, computer.adjustSteering());
    EXPECT_FLOAT_EQ(0.0f, computer.adjustSteering());
}

TEST_F(PhysicsVehicleTest, NitroBoosts199Steps)
{
    PhysicsVehicle car(nullptr, nullptr, setup, nullptr, nullptr, InputType_Keyboard);
    car.mNitro = true;
    for(unsigned int step = 1; step < 200; ++step)
    {
        car.timeStep(state);
        ASSERT_TRUE(car.mNitro) << "step " << step;
        ASSERT_EQ(step, car.mNitroSteps);
    }
    car.timeStep(state);
    EXPECT_FALSE(car.mNitro);
    EXPECT_EQ(0u, car.mNitroSteps);
}

TEST_F(PhysicsVehicleTest, GearsOnlyAfterTheStartAndTheClutchLaunch)
{
    PhysicsVehicle car(nullptr, nullptr, setup, nullptr, nullptr, InputType_Keyboard);
    EXPECT_EQ(KWCarEngine::Automatic, car.getEngine().mMode);
    car.gearUp();
    EXPECT_EQ(0, car.getEngine().mGear) << "no gear before the start signal";

    car.setEnabled(true);
    car.getEngine().mRevs = 7000.0f;
    car.gearUp();
    EXPECT_EQ(1, car.getEngine().mGear);
    EXPECT_EQ(180, car.getLaunchSteps());
    EXPECT_FLOAT_EQ((7000.0f - 6200.0f) * 0.00025f, car.getLaunchFactor());
    EXPECT_FLOAT_EQ(7000.0f * 0.001f * 2.0f, car.getWheels().getWheelVelocity(0));
    EXPECT_FLOAT_EQ(7000.0f * 0.001f * 2.0f, car.getWheels().getWheelVelocity(1));
    EXPECT_EQ(0.0f, car.getWheels().getWheelVelocity(2));

    car.gearDown();   // automatic: first to neutral
    car.getEngine().mRevs = 5000.0f;
    car.gearDown();
    EXPECT_EQ(-1, car.getEngine().mGear);
    EXPECT_FLOAT_EQ((5000.0f - 6200.0f) * 0.00025f, car.getLaunchFactor()) << "negative below 6200 revs";
    EXPECT_FLOAT_EQ(-5000.0f * 0.001f * 2.0f, car.getWheels().getWheelVelocity(1));

    // A computer car shifts without a launch.
    PhysicsVehicleAI computer(nullptr, nullptr, setup, nullptr, nullptr, InputType_Keyboard, nullptr);
    computer.setEnabled(true);
    computer.gearUp();
    EXPECT_EQ(1, computer.getEngine().mGear);
    EXPECT_EQ(0, computer.getLaunchSteps());
}

TEST_F(PhysicsVehicleTest, TurnOverRecoveryTiming)
{
    // Lying on its side: up points along x.
    setup.mOrientation.FromAngleAxis(Ogre::Degree(90), Ogre::Vector3::UNIT_Z);
    PhysicsVehicle car(nullptr, nullptr, setup, nullptr, nullptr, InputType_Keyboard);

    // 59 steps on the roof, then free: it counts back down, no torque.
    for(int step = 0; step < 59; ++step)
        car.turnOverRestore(true);
    EXPECT_EQ(59, car.getTurnOverCounter());
    car.turnOverRestore(false);
    EXPECT_EQ(58, car.getTurnOverCounter());
    EXPECT_EQ(Ogre::Vector3::ZERO, car.getAngularImpulseInc());

    // Two more touching steps make 60: the righting starts on that step.
    car.turnOverRestore(true);
    EXPECT_EQ(59, car.getTurnOverCounter());
    car.turnOverRestore(true);
    EXPECT_LT(car.getTurnOverCounter(), 0);
    const Ogre::Vector3 torque = car.getAngularImpulseInc();
    EXPECT_GT(torque.length(), 0.0f);
    // Rolling about the car's length, back towards upright.
    EXPECT_NEAR(0.0f, torque.x, 1e-4f);
    EXPECT_NEAR(0.0f, torque.y, 1e-4f);

    // 200 steps of righting in all, whatever touches meanwhile.
    int righting = 1;
    for(int step = 0; step < 300 && car.getTurnOverCounter() < 0; ++step)
    {
        car.turnOverRestore(step % 2 == 0);
        ++righting;
    }
    EXPECT_EQ(200, righting);
    EXPECT_EQ(0, car.getTurnOverCounter());
}

TEST_F(PhysicsVehicleTest, DragNeverReversesMomentumAndInputsAreNumbers)
{
    setup.mAirDensityTranslation = 0.001f;
    PhysicsVehicle car(nullptr, nullptr, setup, nullptr, nullptr, InputType_Keyboard);
    car.setLinearImpulse(Ogre::Vector3(5000.0f, 0.0f, 0.0f));   // a blast: 1 - 5000 x 0.001 < 0
    car.timeStep(state);
    EXPECT_GE(car.getLinearImpulse().x, 0.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    car.setSteering(nan);
    car.setAcceleration(inf);
    car.setBreaks(nan);
    car.setHandBrake(-inf);
    EXPECT_EQ(0.0f, car.getSteering());
    EXPECT_EQ(0.0f, car.getAcceleration());
    EXPECT_EQ(0.0f, car.getBreaks());
    EXPECT_EQ(0.0f, car.getHandBrake());
    car.setAcceleration(3.0f);
    EXPECT_EQ(1.0f, car.getAcceleration());
    car.setLinearImpulse(Ogre::Vector3(nan, 0.0f, 0.0f));
    car.setAngularImpulse(Ogre::Vector3(0.0f, inf, 0.0f));
    for(int step = 0; step < 60; ++step)
        car.timeStep(state);
    const Ogre::Vector3 p = setup.mPosition;
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(std::isfinite(car.getLinearImpulse().x));
    EXPECT_TRUE(std::isfinite(setup.mOrientation.w));
}

TEST_F(PhysicsVehicleTest, SpinTurnsTheCarAboutItsAxis)
{
    PhysicsVehicle car(nullptr, nullptr, setup, nullptr, nullptr, InputType_Keyboard);
    // Angular momentum about the vertical: the car yaws by A / I_y a step.
    car.setAngularImpulse(Ogre::Vector3(0.0f, 5.0f, 0.0f));
    car.timeStep(state);
    Ogre::Radian angle;
    Ogre::Vector3 axis;
    setup.mOrientation.ToAngleAxis(angle, axis);
    EXPECT_NEAR(5.0f / 50.0f, angle.valueRadians(), 1e-5f);
    EXPECT_NEAR(1.0f, std::fabs(axis.y), 1e-5f);
    EXPECT_NEAR(5.0f * 0.93f, car.getAngularImpulse().y, 1e-4f) << "then damped by the air";
    EXPECT_NEAR(1.0f, setup.mOrientation.Norm(), 1e-5f);
}

TEST_F(PhysicsVehicleTest, FallingOffTheTrackAndTheHeightCap)
{
    StaticMeshProcesser track;
    ASSERT_TRUE(track.initCollision(CollisionModels::squareTrack(0.0f, 20.0f)));
    setup.mGravityForce = 0.0f;
    setup.mPosition = Ogre::Vector3(0.0f, 5.0f, 0.0f);
    // One unit a step along x: momentum 200 x 1/50 x velocity scale 0.25.
    setup.mStartVectors[0] = Ogre::Vector3(200.0f, 0.0f, 0.0f);
    PhysicsVehicle car(nullptr, &track, setup, nullptr, nullptr, InputType_Keyboard);
    car.getEngine().mMode = KWCarEngine::Manual;
    car.getEngine().mGear = 2;
    setup.mStartVectors[0] = Ogre::Vector3::ZERO;   // the car copied its start already

    for(int step = 1; step <= 150; ++step)
        car.timeStep(state);
    EXPECT_FLOAT_EQ(150.0f, setup.mPosition.x) << "50 units beyond the box's edge is still on";
    car.timeStep(state);
    EXPECT_EQ(Ogre::Vector3(0.0f, 5.0f, 0.0f), setup.mPosition) << "put back in the step it left";
    EXPECT_EQ(Ogre::Vector3::ZERO, car.getLinearImpulse()) << "at rest";
    EXPECT_EQ(2, car.getEngine().mGear) << "the gear stays";

    // Far above the track: held at 1.2 times its top.
    setup.mPosition = Ogre::Vector3(0.0f, 500.0f, 0.0f);
    car.timeStep(state);
    EXPECT_FLOAT_EQ(24.0f, setup.mPosition.y);
    setup.mPosition.y = 23.0f;
    car.timeStep(state);
    EXPECT_FLOAT_EQ(23.0f, setup.mPosition.y) << "below the cap the car stays where it is";

    // A track below y = 0 does not pin its cars under its floor.
    StaticMeshProcesser deep;
    ASSERT_TRUE(deep.initCollision(CollisionModels::squareTrack(-100.0f, -80.0f)));
    setup.mPosition = Ogre::Vector3(0.0f, -95.0f, 0.0f);
    PhysicsVehicle low(nullptr, &deep, setup, nullptr, nullptr, InputType_Keyboard);
    low.timeStep(state);
    EXPECT_FLOAT_EQ(-95.0f, setup.mPosition.y);
    setup.mPosition.y = 0.0f;
    low.timeStep(state);
    EXPECT_FLOAT_EQ(-64.0f, setup.mPosition.y);
    // Falling below its floor puts it back.
    setup.mPosition.y = -151.0f;
    low.timeStep(state);
    EXPECT_FLOAT_EQ(-95.0f, setup.mPosition.y);
}

TEST(PhysicsVehicleStaticTest, TextureCoordinatesOfAContact)
{
    const Ogre::Vector2 t0(0, 0), t1(1, 0), t2(0, 1);
    const struct
    {
        Ogre::Vector3 n, p, k0, k1, k2;
        Ogre::Vector2 uv;
    } cases[] = {
        // A floor: interpolated in (x, z), the point projected down onto it.
        {{0, 1, 0}, {0.25f, 3, 0.5f}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0.25f, 0.5f}},
        // A wall facing z: in (x, y).
        {{0, 0, 1}, {0.5f, 0.25f, 7}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5f, 0.25f}},
        // A wall facing x: in (y, z).
        {{1, 0, 0}, {2, 0.5f, 0.125f}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.5f, 0.125f}},
        // Outside the triangle the coordinates wrap into 0..1.
        {{0, 1, 0}, {-0.25f, 0, 1.5f}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0.75f, 0.5f}},
        // A degenerate triangle does not divide by zero (inv 1: weights 0.5 and -1).
        {{0, 1, 0}, {0.5f, 0, 0.5f}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0.5f}},
    };
    for(const auto& c : cases)
    {
        const Ogre::Vector2 uv = PhysicsVehicle::findTexCoordinates(c.n, c.p, c.k0, c.k1, c.k2, t0, t1, t2);
        EXPECT_NEAR(c.uv.x, uv.x, 1e-5f) << c.p;
        EXPECT_NEAR(c.uv.y, uv.y, 1e-5f) << c.p;
    }
}
