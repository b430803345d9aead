// The fireball on the sample track: where the probe at the shot ends its flight,
// the fade-out, and the one car it shoves.
#include "vehicles/CheatBurn.h"

#include "support/WeaponFixture.h"
#include "vehicles/CheatBurns.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    class CheatBurnTest : public ::testing::Test
    {
    protected:
        void step(PhysicsVehicle* vehicle) { burns.timeStepForVehicle(vehicle, f.vehicles()); }

        WeaponFixture f;
        CheatBurns burns{&f.track, f.scene.get(), false, nullptr, 4};
    };
}

TEST_F(CheatBurnTest, FlightEndsWhereTheProbeSawTheTrack)
{
    // A car on the road, 5 units out from the centre line, looking along the
    // road: the outer wall (radius 130) stands sqrt(130^2 - 125^2) ahead, and
    // the fireball starts one step (10) ahead of the car.
    const float wall = std::sqrt(130.0f * 130.0f - 125.0f * 125.0f) - 10.0f;
    const struct
    {
        const char* what;
        Ogre::Quaternion orientation;
        float tilt;
        float range;
        int explodesAt;
    } cases[] = {
        {"level, at the wall", Ogre::Quaternion::IDENTITY, 0.0f, wall, 3},
        {"aimed a little down, still the wall", Ogre::Quaternion::IDENTITY, -0.01f, wall, 3},
        {"pitched up into the sky", Ogre::Quaternion(Ogre::Degree(45), Ogre::Vector3::UNIT_X), -0.01f, 1000.0f, 101},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        WeaponFixture w;
        CheatBurns pool(&w.track, w.scene.get(), false, nullptr, 1);
        PhysicsVehicle* car = w.addCar(Ogre::Vector3(125.0f, 1.0f, 0.0f), c.orientation, 3.0f, c.tilt);
        pool.createBurnByPlayer(car);
        const CheatBurn& burn = pool.at(0);
        ASSERT_TRUE(burn.isActive());
        EXPECT_NEAR(c.range, burn.getRange(), 0.05f);
        EXPECT_NEAR(10.0f * std::sqrt(1.0f + c.tilt * c.tilt), burn.getVelocity().length(), 1e-4f);

        const Ogre::Vector3 start = burn.getPosition(), velocity = burn.getVelocity();
        for(int k = 1; k <= c.explodesAt; ++k)
        {
            pool.timeStepForVehicle(car, w.vehicles());
            EXPECT_EQ(k == c.explodesAt, burn.isExploded()) << "step " << k;
            const Ogre::Vector3 p = start + static_cast<float>(k) * velocity;
            EXPECT_TRUE(burn.getPosition().positionEquals(p, 1e-3f)) << "step " << k;
            EXPECT_TRUE(burn.getNode()->getPosition().positionEquals(Ogre::Vector3(p.x, p.y, -p.z), 1e-3f));
        }

        // 25 steps of fade; emission stops with 14 left; then the fireball is free.
        const std::string name = burn.getName();
        for(int k = 1; k <= CheatBurn::FadeSteps; ++k)
        {
            const bool emitting = burn.getParticleSystem()->getEmitting();
            EXPECT_EQ(k <= CheatBurn::FadeSteps - 14, emitting) << "fade step " << k;
            pool.timeStepForVehicle(car, w.vehicles());
            EXPECT_EQ(k < CheatBurn::FadeSteps, burn.isActive()) << "fade step " << k;
        }
        EXPECT_EQ(nullptr, burn.getNode());
        EXPECT_EQ(nullptr, burn.getOwner());
        EXPECT_FALSE(w.scene.get()->hasSceneNode(name));
        EXPECT_FALSE(w.scene.get()->hasParticleSystem(name));
    }
}

TEST_F(CheatBurnTest, ShovesOnlyTheFirstCarInReachAlongItsFlight)
{
    // The shooter looks along -z of the scene (+z of the physics); its own wide
    // radius never counts. After one step the fireball is at physics (125, 1, 20).
    PhysicsVehicle* shooter = f.addCar(Ogre::Vector3(125.0f, 1.0f, 0.0f), Ogre::Quaternion::IDENTITY, 40.0f);
    PhysicsVehicle* first = f.addCar(Ogre::Vector3::ZERO);
    PhysicsVehicle* nearer = f.addCar(Ogre::Vector3::ZERO);
    WeaponFixture::placeAtPhysicsPoint(first, Ogre::Vector3(125.0f, 1.0f, 32.0f));    // 12 away: within 3 + 10
    WeaponFixture::placeAtPhysicsPoint(nearer, Ogre::Vector3(125.0f, 1.0f, 21.0f));   // 1 away, but later in order

    burns.createBurnByPlayer(shooter);
    const CheatBurn& burn = burns.at(0);
    ASSERT_GT(burn.getRange(), 20.0f) << "the wall is further than the hit";
    step(nearer);
    step(first);
    EXPECT_FALSE(burn.isExploded()) << "a fireball moves only in its shooter's call";
    step(shooter);

    EXPECT_TRUE(burn.isExploded()) << "a hit ends the flight at once";
    const Ogre::Vector3 impulse(0.0f, 0.0f, 100.0f);
    const Ogre::Vector3 lever = 0.2f * (Ogre::Vector3(125.0f, 1.0f, 32.0f) - burn.getPosition());
    EXPECT_EQ(impulse, first->getLinearImpulseInc());
    EXPECT_TRUE(first->getAngularImpulseInc().positionEquals(impulse.crossProduct(lever), 1e-4f));
    EXPECT_EQ(Ogre::Vector3::ZERO, nearer->getLinearImpulseInc());
    EXPECT_EQ(Ogre::Vector3::ZERO, shooter->getLinearImpulseInc());
}
