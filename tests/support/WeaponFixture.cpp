/*
 * Builds a weapons test world and steps it on a fake clock. Construction loads the sample track's
 * collision and runs the world's first time step, so each later step is a single one. Each car is
 * owned by the fixture and built from a plain set-up carrying the caller's position, orientation,
 * radius, aim tilt and starting momentum. worldStep advances the clock just far enough for one
 * more world step at 60 a second.
 */
#include "support/WeaponFixture.h"

#include "support/CollisionModels.h"
#include "vehicles/KWCarFactory.h"
#include "vehicles/PhysicsVehicle.h"

WeaponFixture::WeaponFixture() : world(&track, &clock), state(KWCarFactory())
{
    track.initCollision(CollisionModels::sampleTrack());
    // The world's first call runs its first steps at once; later ones one each.
    world.timeStep(state);
}

WeaponFixture::~WeaponFixture() = default;

PhysicsVehicle* WeaponFixture::addCar(const Ogre::Vector3& scenePosition, const Ogre::Quaternion& orientation,
                                      float collisionRadius, float aimTilt, const Ogre::Vector3& momentum)
{
    mCars.push_back(std::make_unique<PhysicsCars::Car>(false));
    InitialVehicleSetup setup = PhysicsCars::plainSetup();
    setup.mPosition = scenePosition;
    setup.mOrientation = orientation;
    setup.mCollisionRadius = collisionRadius;
    setup.mAimTilt = aimTilt;
    setup.mStartVectors[0] = momentum;
    return mCars.back()->initPhysicalModel(&world, nullptr, nullptr, setup, InputType_Keyboard);
}

void WeaponFixture::place(PhysicsVehicle* car, const Ogre::Vector3& scenePosition)
{
    car->getVehicleSetup()->mPosition = scenePosition;
}

void WeaponFixture::placeAtPhysicsPoint(PhysicsVehicle* car, const Ogre::Vector3& point)
{
    // The two frames differ only in the sign of z, so physics (1, 2, 3) becomes scene (1, 2, -3).
    place(car, Ogre::Vector3(point.x, point.y, -point.z));
}

void WeaponFixture::worldStep()
{
    // Step k is due once k / 60 s have passed: exactly one more each call.
    ++mSteps;
    // Rounds k × 1000 / 60 up to whole milliseconds: steps 1, 2 and 3 fall due at 17, 34 and 50
    // ms, so the clock moves on 17, 17 and then 16.
    const uint32_t due = (mSteps * 1000u + 59u) / 60u;
    clock.advance(due - clock.getMilliseconds());
    world.timeStep(state);
}
