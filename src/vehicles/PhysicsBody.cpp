#include "vehicles/PhysicsBody.h"

#include "vehicles/InitialVehicleSetup.h"
#include "vehicles/PhysicsAxes.h"
#include "vehicles/PhysicsContact.h"

namespace
{
    // The body sits deep in the car: its contacts read the curves further on than the roof's.
    constexpr float BodyDepthBonus = 2.7f;
}

PhysicsBody::PhysicsBody(const InitialVehicleSetup& setup, Physics* world, StaticMeshProcesser* processer)
    : mSetup(&setup), mPhysics(world), mStaticMeshProcesser(processer)
{
}

void PhysicsBody::init()
{
    mCentre = mPreviousCentre = PhysicsAxes::flip(mSetup->mPosition);
}

void PhysicsBody::initStep()
{
    mPreviousCentre = mCentre;
}

bool PhysicsBody::process(PhysicsVehicle& car)
{
    const InitialVehicleSetup& s = *mSetup;
    const PhysicsAxes axes(s.mOrientation);
    const Ogre::Vector3 offset = axes.body(s.mBodyBase);
    mCentre = PhysicsAxes::flip(s.mPosition) + offset;
    if(!mStaticMeshProcesser)
        return false;
    // The body's momentum is how far its centre moved, as the car's momentum would carry it.
    const Ogre::Vector3 momentum = (mCentre - mPreviousCentre) * s.mMass;
    return PhysicsContact::sphere(car, *mStaticMeshProcesser, mCentre, mPreviousCentre, s.mBodyRadius,
                                  offset - PhysicsContact::ArmBelowCentre * axes.mUp, momentum, BodyDepthBonus);
}
