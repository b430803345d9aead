// The bomb on the sample track: the throw, the bounces that leave 0.95 of the
// speed, rest, the fuse and the contact that set it off, the blast's lift and
// lever, and the fade-out.
#include "vehicles/CheatBomb.h"

#include "support/WeaponFixture.h"
#include "vehicles/CheatBombs.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

namespace
{
    // The thrower stands on the start line facing the middle of the ring (scene
    // -x), rolling outwards at 2 units a step (momentum 100, mass 50): the bomb
    // flies in over the wall and the sand and lands on the mesa or the sand.
    const Ogre::Quaternion FacingIn(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);
    const Ogre::Vector3 ThrowerAt(120.0f, 1.0f, 0.0f);

    class CheatBombTest : public ::testing::Test
    {
    protected:
        PhysicsVehicle* addThrower(float radius = 3.0f)
        {
            return f.addCar(ThrowerAt, FacingIn, radius, 0.0f, Ogre::Vector3(100.0f, 0.0f, 0.0f));
        }
        void step(PhysicsVehicle* vehicle) { bombs.timeStepForVehicle(vehicle, f.vehicles()); }
        // Steps until the bomb rests; the number of steps taken.
        int stepUntilRest(PhysicsVehicle* thrower)
        {
            int k = 0;
            while(bombs.at(0).isMoving() && k < 200)
            {
                step(thrower);
                ++k;
            }
            return k;
        }

        WeaponFixture f;
        CheatBombs bombs{&f.track, f.scene.get(), false, nullptr, 2};
    };
}

TEST_F(CheatBombTest, BouncesRestsAndGoesOffAfter200Steps)
{
    PhysicsVehicle* thrower = addThrower();
    bombs.createBombByPlayer(thrower);
    const CheatBomb& bomb = bombs.at(0);
    // 8 forward (-x) and 8 up, plus the car's own 2 along +x.
    EXPECT_TRUE(bomb.getVelocity().positionEquals(Ogre::Vector3(-6.0f, 8.0f, 0.0f), 1e-5f));
    EXPECT_TRUE(bomb.getPosition().positionEquals(Ogre::Vector3(114.0f, 9.0f, 0.0f), 1e-5f));
    EXPECT_FLOAT_EQ(CheatBomb::ThrowScale, bomb.getNode()->getScale().x);

    int bounces = 0, restedAt = 0;
    for(int k = 1; k <= 200; ++k)
    {
        const Ogre::Vector3 v = bomb.getVelocity(), p = bomb.getPosition();
        const bool moving = bomb.isMoving();
        step(thrower);
        ASSERT_EQ(k, bomb.getFuse());
        ASSERT_FALSE(bomb.isExploded()) << "step " << k;
        if(!moving)
        {
            EXPECT_EQ(p, bomb.getPosition()) << "a resting bomb stays put, step " << k;
            continue;
        }
        if(!bomb.isMoving())
        {
            // The last bounce left less than 5 units a step: the bomb lies where it bounced.
            EXPECT_LT(CheatBomb::Bounce * v.length(), CheatBomb::RestSpeed + 1e-3f);
            EXPECT_EQ(Ogre::Vector3::ZERO, bomb.getVelocity());
            restedAt = k;
            continue;
        }
        // Undo this step's gravity and drag: what the bounce (if any) left.
        const Ogre::Vector3 w = bomb.getVelocity();
        const Ogre::Vector3 left(w.x / CheatBomb::Drag, w.y / CheatBomb::Drag + CheatBomb::Gravity, w.z / CheatBomb::Drag);
        if(left.positionEquals(v, 1e-3f))
        {
            EXPECT_TRUE(bomb.getPosition().positionEquals(p + v, 1e-3f)) << "free flight, step " << k;
            continue;
        }
        ++bounces;
        EXPECT_NEAR(CheatBomb::Bounce * v.length(), left.length(), 1e-3f) << "bounce at step " << k;
        EXPECT_GE(left.length(), CheatBomb::RestSpeed);
    }
    EXPECT_GE(bounces, 2);
    ASSERT_GT(restedAt, 0) << "the bomb came to rest within the fuse";
    EXPECT_GT(bomb.getPosition().y, 0.0f) << "it rests on the track, not under it";

    step(thrower);
    EXPECT_TRUE(bomb.isExploded()) << "the 201st step sets it off";
    EXPECT_EQ(CheatBomb::FadeSteps, bomb.getFade());

    // 30 fade steps, the node growing by 0.1 each, then the bomb is free.
    const std::string name = bomb.getName();
    for(int k = 1; k < CheatBomb::FadeSteps; ++k)
    {
        step(thrower);
        EXPECT_NEAR(CheatBomb::ThrowScale + 0.1f * k, bomb.getNode()->getScale().y, 1e-4f);
        EXPECT_EQ(CheatBomb::FadeSteps - k > 14, bomb.getParticleSystem()->getEmitting()) << "fade step " << k;
    }
    step(thrower);
    EXPECT_FALSE(bomb.isActive());
    EXPECT_FALSE(f.scene.get()->hasSceneNode(name));
    EXPECT_FALSE(f.scene.get()->hasParticleSystem(name));

    // Free again: the next throw takes the same bomb, with a new node.
    bombs.createBombByPlayer(thrower);
    EXPECT_TRUE(bomb.isActive());
    EXPECT_TRUE(f.scene.get()->hasSceneNode(name));
}

TEST_F(CheatBombTest, AnotherCarsTouchSetsItOffButNeverTheThrowers)
{
    // The thrower's radius reaches the bomb all along its first steps.
    PhysicsVehicle* thrower = addThrower(30.0f);
    PhysicsVehicle* other = f.addCar(Ogre::Vector3(0.0f, 1.0f, 150.0f));
    bombs.createBombByPlayer(thrower);
    const CheatBomb& bomb = bombs.at(0);
    step(thrower);
    step(other);
    EXPECT_FALSE(bomb.isExploded());
    EXPECT_EQ(1, bomb.getFuse());

    // Where the bomb is before its next move, the other car's radius holds it.
    const Ogre::Vector3 before = bomb.getPosition();
    WeaponFixture::placeAtPhysicsPoint(other, before + Ogre::Vector3(0.0f, 0.0f, 2.9f));
    step(thrower);
    EXPECT_TRUE(bomb.isExploded()) << "the touch sets it off in the same step";
    EXPECT_EQ(211, bomb.getFuse());
}

TEST_F(CheatBombTest, TheBlastLiftsEveryCarWithin75Units)
{
    PhysicsVehicle* thrower = addThrower();
    bombs.createBombByPlayer(thrower);
    const CheatBomb& bomb = bombs.at(0);
    ASSERT_LT(stepUntilRest(thrower), 200);
    const Ogre::Vector3 at = bomb.getPosition();

    // Cars around the resting bomb; the one right on it sets it off.
    const struct
    {
        Ogre::Vector3 offset;   // physics frame, from the bomb
        float lift;
    } cases[] = {
        {Ogre::Vector3::ZERO, 150.0f},
        {Ogre::Vector3(0.0f, 0.0f, 74.9f), 0.2f},
        {Ogre::Vector3(-75.0f, 0.0f, 0.0f), 0.0f},
        {Ogre::Vector3(0.0f, 90.0f, 0.0f), 0.0f},
        {Ogre::Vector3(18.0f, 24.0f, 0.0f), 90.0f},   // 30 away: the thrower itself
    };
    std::vector<PhysicsVehicle*> cars;
    for(const auto& c : cases)
    {
        PhysicsVehicle* car = &c == &cases[4] ? thrower : f.addCar(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, 4.0f);
        WeaponFixture::placeAtPhysicsPoint(car, at + c.offset);
        cars.push_back(car);
    }
    step(thrower);
    ASSERT_TRUE(bomb.isExploded());

    for(size_t i = 0; i < cars.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        const Ogre::Vector3 lift(0.0f, c.lift, 0.0f);
        EXPECT_TRUE(cars[i]->getLinearImpulseInc().positionEquals(lift, 1e-3f));
        const float d = c.offset.length();
        const float radius = cars[i]->getVehicleSetup()->mCollisionRadius;
        // The lever points from the bomb to the car, 0.1 of the car's radius
        // long; right on the bomb it points up, and a lift along it turns nothing.
        const Ogre::Vector3 lever = d > 0.0f ? c.offset * (0.1f * radius / d) : Ogre::Vector3(0.0f, 0.1f * radius, 0.0f);
        EXPECT_TRUE(cars[i]->getAngularImpulseInc().positionEquals(lift.crossProduct(lever), 1e-4f));
    }
}
