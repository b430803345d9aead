// Car-to-car contact and slipstream between cars placed by hand: two cars that
// overlap front to back, the depth value as the files' curves expect it, closing
// momentum, cars too far apart, and the slipstream threshold by distance.
#include "vehicles/Physics.h"

#include "support/PhysicsCars.h"
#include "vehicles/PhysicsVehicle.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    class PhysicsContactsTest : public ::testing::Test
    {
    protected:
        PhysicsContactsTest()
        {
            // Each curve passes one input through; the others give 0 unless a test says.
            world.mCollisionDD.init({0.0f, 1.0f}, 1.0f, 1.0f);
        }

        // A car whose drawn and physical position are the given scene point, turned by yaw about the vertical.
        PhysicsVehicle* add(const Ogre::Vector3& position, float yaw = 0.0f,
                            const Ogre::Vector3& momentum = Ogre::Vector3::ZERO)
        {
            cars.push_back(std::make_unique<PhysicsCars::Car>(false));
            InitialVehicleSetup setup = PhysicsCars::plainSetup();
            setup.mCollisionRadius = 5.0f;
            setup.mPosition = setup.mModelPosition = position;
            setup.mOrientation = Ogre::Quaternion(Ogre::Radian(yaw), Ogre::Vector3::UNIT_Y);
            PhysicsVehicle* vehicle = cars.back()->initPhysicalModel(&world, nullptr, nullptr, setup, InputType_Mouse);
            vehicle->setLinearImpulse(momentum);
            return vehicle;
        }

        // The world forgets the cars too.
        void removeCars()
        {
            for(auto& car : cars)
                car->clear();
            cars.clear();
        }

        Physics world{nullptr};
        std::vector<std::unique_ptr<PhysicsCars::Car>> cars;
    };
}

TEST_F(PhysicsContactsTest, TwoCarsOverlappingFrontToBackPushEachOtherApart)
{
    // B 7 ahead of A (the scene's -z): only A's front and B's back spheres touch,
    // 1 apart where 3 is the limit, so the depth value is 9 - 1.
    PhysicsVehicle* a = add(Ogre::Vector3(0.0f, 0.0f, 0.0f));
    PhysicsVehicle* b = add(Ogre::Vector3(0.0f, 0.0f, -7.0f));
    world.processCarsCollisions(a);
    world.processCarsCollisions(b);
    // Physics frame: B lies along +z of A; each is pushed away from the other.
    EXPECT_TRUE(a->getLinearImpulseInc().positionEquals(Ogre::Vector3(0.0f, 0.0f, -8.0f), 1e-4f))
        << a->getLinearImpulseInc();
    EXPECT_TRUE(b->getLinearImpulseInc().positionEquals(Ogre::Vector3(0.0f, 0.0f, 8.0f), 1e-4f));
    EXPECT_TRUE(a->getAngularImpulseInc().positionEquals(Ogre::Vector3::ZERO, 1e-5f)) << "pushed through the centre";
}

TEST_F(PhysicsContactsTest, TheDepthValueComparesASquaredDistanceWithADifferenceOfSquares)
{
    // A straight; B turned by 0.23709 rad so that the fronts are sqrt(2) apart
    // (depth value 9 - 2 = 7) and the backs sqrt(8) (9 - 8 = 1). The backs'
    // pair comes later and 8 > 7, so the shallow value wins: the push is 1, not 7.
    const float yaw = 0.23709f;
    const Ogre::Vector3 bFront(1.4142136f, 0.0f, -3.0f);
    const Ogre::Vector3 bAxis(std::sin(yaw), 0.0f, std::cos(yaw));
    PhysicsVehicle* a = add(Ogre::Vector3::ZERO);
    add(bFront + 3.0f * bAxis, yaw);
    world.processCarsCollisions(a);
    EXPECT_NEAR(1.0f, a->getLinearImpulseInc().length(), 1e-3f);
}

TEST_F(PhysicsContactsTest, ClosingMomentumAndCarsApart)
{
    world.mCollisionVV.init({0.0f, 1.0f}, 1.0f, 1.0f);
    world.mCollisionDD.init({}, 1.0f, 1.0f);
    // B runs into A from ahead at momentum 10: v = 10, and the push turns 70 % towards B's motion.
    PhysicsVehicle* a = add(Ogre::Vector3::ZERO);
    add(Ogre::Vector3(0.0f, 0.0f, -7.0f), 0.0f, Ogre::Vector3(0.0f, 0.0f, -10.0f));
    world.processCarsCollisions(a);
    EXPECT_TRUE(a->getLinearImpulseInc().positionEquals(Ogre::Vector3(0.0f, 0.0f, -10.0f), 1e-4f));

    // Moving apart in contact: only the depth terms act (here none).
    PhysicsVehicle* c = add(Ogre::Vector3(40.0f, 0.0f, 0.0f));
    add(Ogre::Vector3(40.0f, 0.0f, -7.0f), 0.0f, Ogre::Vector3(0.0f, 0.0f, 10.0f));
    world.processCarsCollisions(c);
    EXPECT_EQ(Ogre::Vector3::ZERO, c->getLinearImpulseInc());

    // Farther apart than the radii sum less 1, even with overlapping spheres: nothing.
    world.mCollisionDD.init({0.0f, 1.0f}, 1.0f, 1.0f);
    PhysicsVehicle* d = add(Ogre::Vector3(80.0f, 0.0f, 0.0f), 1.5707964f);
    add(Ogre::Vector3(89.5f, 0.0f, 0.0f), 1.5707964f);
    world.processCarsCollisions(d);
    EXPECT_EQ(Ogre::Vector3::ZERO, d->getLinearImpulseInc());
}

TEST_F(PhysicsContactsTest, SlipstreamFromTheCarsAhead)
{
    struct Case
    {
        const char* name;
        float ahead;           // scene -z, units
        float momentum;        // of the car ahead, along the way (negative: towards A)
        float expected;
    } cases[] = {
        {"30 ahead: threshold 0.809", 30.0f, 100.0f, (1.0f - (0.7f + 0.3f * 20.0f / 55.0f)) * 100.0f * 0.015f},
        {"9 ahead: threshold 0.7", 9.0f, 100.0f, 0.3f * 100.0f * 0.015f},
        {"fast: at most 0.6", 9.0f, 1000.0f, 0.6f},
        {"65 ahead: out of reach", 65.0f, 100.0f, 0.0f},
        {"coming towards", 30.0f, -100.0f, 0.0f},
        {"standing", 30.0f, 0.0f, 0.0f},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        removeCars();
        PhysicsVehicle* a = add(Ogre::Vector3::ZERO);
        // Along the physics frame's +z: the scene's -z.
        add(Ogre::Vector3(0.0f, 0.0f, -c.ahead), 0.0f, Ogre::Vector3(0.0f, 0.0f, c.momentum));
        world.processCollisionsImpulseWeighter(a);
        EXPECT_NEAR(c.expected, a->getSlipstream(), 1e-4f);
    }
    // Two cars ahead: the stronger slipstream counts.
    removeCars();
    PhysicsVehicle* a = add(Ogre::Vector3::ZERO);
    add(Ogre::Vector3(0.0f, 0.0f, -30.0f), 0.0f, Ogre::Vector3(0.0f, 0.0f, 100.0f));
    add(Ogre::Vector3(0.0f, 0.0f, -9.0f), 0.0f, Ogre::Vector3(0.0f, 0.0f, 100.0f));
    world.processCollisionsImpulseWeighter(a);
    EXPECT_NEAR(0.45f, a->getSlipstream(), 1e-4f);
}
