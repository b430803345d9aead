// The wheels on a flat floor: rest height, a wheel in the air and one pressed in
// beyond its travel, a surface without a map, brakes and differential, drive and
// surface drag, the clutch launch, the stunt cheats, and sliver triangles.
#include "vehicles/PhysicsWheels.h"

#include "state/GameState.h"
#include "support/FloorTrack.h"
#include "support/PhysicsCars.h"
#include "vehicles/KWCarFactory.h"
#include "vehicles/PhysicsVehicle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
    constexpr float RestHeight = 0.72f;   // the sample car's origin above a flat floor

    class PhysicsWheelsTest : public ::testing::Test
    {
    protected:
        // A sample car standing on the floor, settled for two seconds.
        std::unique_ptr<PhysicsVehicle> carOn(FloorTrack& floor, float height = RestHeight, unsigned int steps = 120)
        {
            setup.mPosition = Ogre::Vector3(0.0f, height, 0.0f);
            auto car = std::make_unique<PhysicsVehicle>(nullptr, &floor.track(), setup, nullptr, nullptr,
                                                        InputType_Mouse);
            for(unsigned int step = 0; step < steps; ++step)
                car->timeStep(state);
            return car;
        }

        // One more start of step and contact pass of the car's wheels, as the car's step runs them.
        static void touchAgain(PhysicsVehicle& car)
        {
            PhysicsWheels& wheels = car.getWheels();
            wheels.initStep();
            wheels.calcImpulses(Ogre::Vector3::ZERO, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO,
                                car.getLinearImpulse(), 0.0f);
            bool allDown = true;
            wheels.process(car, allDown);
        }

        InitialVehicleSetup setup = PhysicsCars::sampleSetup("feral max");
        GameState state{KWCarFactory()};
    };
}

TEST_F(PhysicsWheelsTest, ACarAtRestStandsOnItsFourWheelsAtItsRestHeight)
{
    FloorTrack floor;
    auto car = carOn(floor, 0.6f, 300);
    const float height = setup.mPosition.y;
    EXPECT_NEAR(RestHeight, height, 0.01f);
    float load = 0.0f;
    for(unsigned int i = 0; i < PhysicsWheels::Count; ++i)
    {
        SCOPED_TRACE(i);
        const PhysicsWheels& w = car->getWheels();
        EXPECT_EQ(1, w.getWheelCollision(i));
        EXPECT_EQ(0, w.getWheelTerainIndex(i));
        EXPECT_GT(w.getLength(i), 0.0f);
        EXPECT_LT(w.getLength(i), setup.mMaxTravel);
        EXPECT_NEAR(w.getLength(0), w.getLength(i), 1e-4f);
        EXPECT_TRUE(w.getNormal(i).positionEquals(Ogre::Vector3::UNIT_Y, 1e-5f));
        load += w.getLoad(i);
    }
    // The ground carries the car's weight, and keeps it where it is.
    EXPECT_NEAR(setup.mMass * setup.mGravityForce, load, 1e-3f);
    for(int step = 0; step < 600; ++step)
        car->timeStep(state);
    EXPECT_NEAR(height, setup.mPosition.y, 1e-4f);
    EXPECT_NEAR(0.0f, setup.mPosition.x, 1e-4f);
    EXPECT_NEAR(0.0f, setup.mPosition.z, 1e-4f);
    EXPECT_EQ(0, car->getTurnOverCounter()) << "neither the roof nor the body touched";
}

TEST_F(PhysicsWheelsTest, WheelsInTheAirAndPressedInBeyondTheirTravel)
{
    FloorTrack floor;
    auto flying = carOn(floor, 5.0f, 1);
    for(unsigned int i = 0; i < PhysicsWheels::Count; ++i)
    {
        const PhysicsWheels& w = flying->getWheels();
        EXPECT_EQ(setup.mMaxTravel, w.getLength(i));
        EXPECT_EQ(1.0f, w.getStiffening(i));
        EXPECT_EQ(0, w.getWheelCollision(i));
        EXPECT_EQ(-1, w.getWheelTerainIndex(i));
        EXPECT_EQ(0.0f, w.getLoad(i));
    }
    EXPECT_EQ(Ogre::Vector3::ZERO, setup.mGroundOffset);
    // A wheel number past the four reads as a wheel that touches nothing.
    flying->getWheels().setWheelVelocity(4, 3.0f);
    EXPECT_EQ(0, flying->getWheels().getWheelCollision(4));
    EXPECT_EQ(-1, flying->getWheels().getWheelTerainIndex(7));
    EXPECT_EQ(0.0f, flying->getWheels().getWheelVelocity(4));

    // Hubs at the floor: each wheel would rest 0.35 higher, 0.1 beyond the slack.
    auto pressed = carOn(floor, 0.2f, 1);
    for(unsigned int i = 0; i < PhysicsWheels::Count; ++i)
    {
        const PhysicsWheels& w = pressed->getWheels();
        EXPECT_EQ(0.0f, w.getLength(i));
        EXPECT_FLOAT_EQ(1.015f, w.getStiffening(i));
        EXPECT_TRUE(w.getContactDepth(i).positionEquals(Ogre::Vector3(0.0f, 0.1f, 0.0f), 1e-5f));
    }
    // All four pressed in: the drawn body is lifted by a sixth of the depth a step.
    EXPECT_NEAR(0.1f / 6.0f, setup.mGroundOffset.y, 1e-5f);
    pressed->timeStep(state);
    EXPECT_FLOAT_EQ(1.015f * 1.015f, pressed->getWheels().getStiffening(0));
}

TEST_F(PhysicsWheelsTest, ASurfaceWithoutAMapIsTouchedButGivesNoGrip)
{
    for(const bool mapped : {true, false})
    {
        SCOPED_TRACE(mapped ? "mapped" : "no map");
        FloorTrack floor(mapped);
        auto car = carOn(floor);
        for(unsigned int i = 0; i < PhysicsWheels::Count; ++i)
            car->getWheels().setWheelVelocity(i, 10.0f);
        for(int step = 0; step < 10; ++step)
            car->timeStep(state);
        const PhysicsWheels& w = car->getWheels();
        EXPECT_EQ(mapped ? 0 : -1, w.getWheelTerainIndex(0));
        EXPECT_EQ(1, w.getWheelCollision(0));
        EXPECT_GT(w.getLoad(0), 0.1f) << "it still carries the car";
        if(mapped)
        {
            EXPECT_LT(w.getWheelVelocity(2), 9.0f) << "the ground slows the spinning wheels";
            EXPECT_GT(car->getLinearImpulse().z, 0.5f) << "and pushes the car forward";
        }
        else
        {
            EXPECT_EQ(10.0f, w.getWheelVelocity(2));
            EXPECT_NEAR(0.0f, car->getLinearImpulse().z, 1e-6f);
        }
    }
}

TEST_F(PhysicsWheelsTest, BrakesAndDifferential)
{
    // Back brake 0.5, front brake 0.6, diff slip 0.2.
    struct Case
    {
        const char* name;
        float speed, brake, handBrake;
        float spins[4];
        float expected[4];
    } cases[] = {
        {"brake", 1.0f, 1.0f, 0.0f, {10, 10, 10, 10}, {9.5f, 9.5f, 9.4f, 9.4f}},
        {"brake, spinning backwards", 1.0f, 1.0f, 0.0f, {-10, -10, -10, -10}, {-9.5f, -9.5f, -9.4f, -9.4f}},
        {"a step may cross 0", 1.0f, 1.0f, 0.0f, {0.2f, 0.2f, 0, 0}, {-0.3f, -0.3f, -0.6f, -0.6f}},
        {"hand brake: back wheels only", 1.0f, 0.0f, 1.0f, {10, 10, 10, 10}, {8.7f, 8.7f, 10, 10}},
        {"hand brake when slow: half, and on the front too", 0.2f, 0.0f, 1.0f, {10, 10, 10, 10},
         {8.7f, 8.7f, 9.22f, 9.22f}},
        {"near standstill the brakes fade", 0.02f, 1.0f, 0.0f, {10, 10, 10, 10}, {9.8f, 9.8f, 9.76f, 9.76f}},
        {"at standstill next to nothing", 0.0001f, 1.0f, 0.0f, {10, 10, 10, 10},
         {9.999f, 9.999f, 9.9988f, 9.9988f}},
        {"differential", 1.0f, 0.0f, 0.0f, {10, 20, 5, 7}, {14, 16, 5, 7}},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PhysicsWheels wheels(setup, nullptr, nullptr);
        wheels.init(nullptr);
        for(unsigned int i = 0; i < 4; ++i)
            wheels.setWheelVelocity(i, c.spins[i]);
        const float mean = wheels.calcVelocity(c.speed, 0.0f, c.brake, c.handBrake);
        for(unsigned int i = 0; i < 4; ++i)
            EXPECT_NEAR(c.expected[i], wheels.getWheelVelocity(i), 1e-4f) << "wheel " << i;
        EXPECT_NEAR(0.5f * (c.expected[0] + c.expected[1]), mean, 1e-4f);
    }
}

TEST_F(PhysicsWheelsTest, DriveAndSurfaceDrag)
{
    // Transmission drag and rear drive from the sample files; surface drag 0.01.
    const float drag = setup.mTransmissionDrag;
    PhysicsWheels wheels(setup, nullptr, nullptr);
    wheels.init(nullptr);
    for(unsigned int i = 0; i < 4; ++i)
        wheels.setWheelVelocity(i, 10.0f);
    wheels.calcVelocityMore(2.0f, 1);
    EXPECT_FLOAT_EQ(10.0f + 2.0f - 10.0f * drag, wheels.getWheelVelocity(0));
    EXPECT_FLOAT_EQ(10.0f, wheels.getWheelVelocity(3)) << "the front wheels are not driven";
    const float back = wheels.getWheelVelocity(1);
    wheels.calcVelocityMore(2.0f, -1);
    EXPECT_FLOAT_EQ(back - (2.0f + back * drag), wheels.getWheelVelocity(1));
    wheels.calcVelocityMore(2.0f, 0);
    EXPECT_FLOAT_EQ(back - (2.0f + back * drag), wheels.getWheelVelocity(1)) << "neutral: no drive, no contact";

    // On the ground the surface drags every wheel, in neutral too: the back ones more.
    FloorTrack floor;
    auto car = carOn(floor);
    for(unsigned int i = 0; i < 4; ++i)
        car->getWheels().setWheelVelocity(i, 10.0f);
    car->getWheels().calcVelocityMore(0.0f, 0);
    EXPECT_FLOAT_EQ(10.0f - 10.0f * 0.01f * 0.6f, car->getWheels().getWheelVelocity(0));
    EXPECT_FLOAT_EQ(10.0f - 10.0f * 0.01f * 0.4f, car->getWheels().getWheelVelocity(2));
}

TEST_F(PhysicsWheelsTest, TheClutchLaunchDrawsTheForceTowardsAGentlePull)
{
    // Grip made plain: every curve gives 1 (or q), grip weights 1, so a wheel
    // spinning on the spot pushes with 2 q.
    setup.mSuspensionTraction.init({1.0f, 1.0f}, 1.0f, 1.0f);
    setup.mLowFrontTraction = setup.mHighFrontTraction = setup.mLowRearTraction = setup.mHighRearTraction = 1.0f;
    setup.mOversteer = 1.0f;
    struct Case
    {
        unsigned char steps;
        float factor, grip, perWheel;
    } cases[] = {
        {0, 0.5f, 1.0f, 2.0f},          // no launch
        {180, 0.5f, 1.0f, 1.0625f},     // fresh: 2 x (0.5 + 0.5 x 0.125 / 2)
        {90, 0.5f, 1.0f, 1.53125f},     // half way: w = 0.25
        {180, -0.2f, 1.0f, 2.0f},       // launched below 6200 revs: no effect
        {180, 0.5f, 0.1f, 0.2f},        // a force of 0.25 or less is left alone
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.steps) << " steps, factor " << c.factor << ", grip " << c.grip);
        for(KWSpline& curve : setup.mTractionForVelocity)
            curve.init({c.grip, c.grip}, 1.0f, 1.0f);
        FloorTrack floor;
        auto car = carOn(floor);
        touchAgain(*car);
        for(unsigned int i = 0; i < 4; ++i)
            car->getWheels().setWheelVelocity(i, 10.0f);
        const Ogre::Vector3 before = car->getLinearImpulseInc();
        unsigned char steps = c.steps;
        Ogre::Vector3 gravity(0.0f, -setup.mGravityForce, 0.0f);
        car->getWheels().calcPhysics(*car, 0.0f, 0.0f, 0.0f, 1.0f, steps, c.factor, gravity);
        const Ogre::Vector3 push = car->getLinearImpulseInc() - before;
        EXPECT_NEAR(4.0f * c.perWheel, push.z, 2e-3f) << "forward, the physics frame's +z";
        EXPECT_NEAR(0.0f, push.x, 2e-3f);
        EXPECT_EQ(c.steps > 0 ? c.steps - 1 : 0, steps) << "the launch counts down";
    }
}

TEST_F(PhysicsWheelsTest, StuntCheats)
{
    const float g = setup.mGravityForce;
    struct Case
    {
        const char* name;
        float height;
        void (*set)(PhysicsVehicle&);
        Ogre::Vector3 gravity;   // what the car feels next step
        Ogre::Vector3 push;      // added to the pending impulse, roughly
    } cases[] = {
        {"none", RestHeight, [](PhysicsVehicle&) {}, Ogre::Vector3(0, -g, 0), Ogre::Vector3::ZERO},
        {"lunar", RestHeight, [](PhysicsVehicle& c) { c.mCheatLunar = true; }, Ogre::Vector3(0, -g * 0.33f, 0),
         Ogre::Vector3::ZERO},
        {"spider, on the flat", RestHeight, [](PhysicsVehicle& c) { c.mCheatSpider = true; },
         Ogre::Vector3(0, -g, 0), Ogre::Vector3::ZERO},
        {"icbm", RestHeight, [](PhysicsVehicle& c) { c.mCheatICBM = true; }, Ogre::Vector3(0, -g, 0),
         Ogre::Vector3(0, 0, 3)},
        {"jump", RestHeight, [](PhysicsVehicle& c) { c.mCheatJump = true; }, Ogre::Vector3(0, -g, 0),
         Ogre::Vector3(0, 20, 0)},
        {"hover", RestHeight, [](PhysicsVehicle& c) { c.mCheatHover = true; }, Ogre::Vector3(0, -g, 0),
         Ogre::Vector3(0, 0.5f, 0)},
        {"apollo", RestHeight,
         [](PhysicsVehicle& c) {
             c.mCheatApollo = true;
             c.mApolloSteps = 1;
         },
         Ogre::Vector3(0, -g, 0), Ogre::Vector3(0, 0.03f, 0)},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FloorTrack floor;
        auto car = carOn(floor, c.height);
        touchAgain(*car);
        c.set(*car);
        const Ogre::Vector3 before = car->getLinearImpulseInc();
        unsigned char steps = 0;
        Ogre::Vector3 gravity(0.0f, -g, 0.0f);
        car->getWheels().calcPhysics(*car, 0.0f, 0.0f, 0.0f, 1.0f, steps, 0.0f, gravity);
        EXPECT_TRUE(gravity.positionEquals(c.gravity, 1e-6f)) << gravity;
        EXPECT_TRUE((car->getLinearImpulseInc() - before).positionEquals(c.push, 0.01f))
            << car->getLinearImpulseInc() - before;
    }

    // Apollo climbs for 60 steps, then holds.
    FloorTrack floor;
    auto car = carOn(floor);
    car->mCheatApollo = true;
    car->mApolloSteps = 1;
    for(int step = 0; step < 100; ++step)
        car->timeStep(state);
    EXPECT_EQ(60, car->mApolloSteps);

    // The jump ends, with the cheat, as soon as no wheel touches.
    auto jumping = carOn(floor);
    int done = 0;
    jumping->mJumpDone = [&done] { ++done; };
    jumping->mCheatJump = true;
    for(int step = 0; step < 5 && jumping->mCheatJump; ++step)
        jumping->timeStep(state);
    EXPECT_FALSE(jumping->mCheatJump);
    EXPECT_EQ(1, done);
    EXPECT_GT(setup.mPosition.y, RestHeight);

    // The glider lifts a car that flies forward, and pushes it on.
    auto gliding = carOn(floor, 20.0f, 1);
    gliding->setLinearImpulse(Ogre::Vector3(0.0f, -20.0f, 100.0f));
    gliding->timeStep(state);   // the car's speed follows its momentum
    gliding->mCheatGlider = true;
    const Ogre::Vector3 before = gliding->getLinearImpulseInc();
    unsigned char steps = 0;
    Ogre::Vector3 gravity(0.0f, -g, 0.0f);
    gliding->getWheels().calcPhysics(*gliding, 0.0f, 0.0f, 0.0f, 1.0f, steps, 0.0f, gravity);
    const Ogre::Vector3 push = gliding->getLinearImpulseInc() - before;
    EXPECT_GT(push.y, 0.0f);
    EXPECT_GT(push.z, 0.0f);
}

TEST_F(PhysicsWheelsTest, SliverTrianglesLeaveTheNormalANumber)
{
    // Needle-thin triangles in the floor under the back right wheel (file z is the scene's -z).
    const std::vector<CollisionModels::Triangle> slivers = {
        {Ogre::Vector3(-1.0f, 0.0f, -1.05f), Ogre::Vector3(2.7f, 0.0f, -1.05f), Ogre::Vector3(0.85f, 0.0f, -1.049999f)},
        {Ogre::Vector3(0.85f, 0.0f, -3.0f), Ogre::Vector3(0.85f, 0.0f, 1.0f), Ogre::Vector3(0.8500001f, 0.0f, -1.0f)},
    };
    FloorTrack floor(true, 50.0f, slivers, {0, 0});
    auto car = carOn(floor, RestHeight, 240);
    for(unsigned int i = 0; i < PhysicsWheels::Count; ++i)
    {
        Ogre::Vector3 normal;
        const float depth = car->getWheels().averageCollisionNormal(Ogre::Vector3::UNIT_Y, i, normal);
        EXPECT_TRUE(std::isfinite(depth));
        EXPECT_TRUE(normal.positionEquals(Ogre::Vector3::UNIT_Y, 1e-4f)) << normal;
    }
    EXPECT_NEAR(RestHeight, setup.mPosition.y, 0.01f);
    EXPECT_TRUE(std::isfinite(setup.mOrientation.w));
}
