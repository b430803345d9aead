#include "vehicles/PhysicsBody.h"

#include "vehicles/InitialVehicleSetup.h"

PhysicsBody::PhysicsBody(const InitialVehicleSetup& setup, Physics* world, const StaticMeshProcesser* processer)
    : mSetup(&setup), mPhysics(world), mStaticMeshProcesser(processer)
{
}

void PhysicsBody::init()
{
    const Ogre::Vector3& p = mSetup->mPosition;
    mCentre = mPreviousCentre = Ogre::Vector3(p.x, p.y, -p.z);
}

void PhysicsBody::initStep()
{
    mPreviousCentre = mCentre;
}

bool PhysicsBody::process(PhysicsVehicle&)
{
    return false;
}
