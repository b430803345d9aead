#include "vehicles/PhysicsRoofs.h"

#include "vehicles/InitialVehicleSetup.h"

PhysicsRoofs::PhysicsRoofs(const InitialVehicleSetup& setup, Physics* world, const StaticMeshProcesser* processer)
    : mSetup(&setup), mPhysics(world), mStaticMeshProcesser(processer)
{
    init();
}

void PhysicsRoofs::init()
{
    const Ogre::Vector3& p = mSetup->mPosition;
    for(unsigned int j = 0; j < Count; ++j)
    {
        mPointImpulse[j] = Ogre::Vector3::ZERO;
        mCentre[j] = mPreviousCentre[j] = Ogre::Vector3(p.x, p.y, -p.z);
    }
}

void PhysicsRoofs::initStep()
{
    for(unsigned int j = 0; j < Count; ++j)
        mPreviousCentre[j] = mCentre[j];
}

void PhysicsRoofs::calcImpulses(const Ogre::Vector3&, const Ogre::Vector3&, const Ogre::Vector3&,
                                const Ogre::Vector3& linearImpulse, float)
{
    for(Ogre::Vector3& impulse : mPointImpulse)
        impulse = linearImpulse;
}

bool PhysicsRoofs::process(PhysicsVehicle&)
{
    return false;
}
