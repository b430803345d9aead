/*
 * Keeps four roof-sphere centres, their previous centres and their point momenta, all in the
 * physics frame. init puts all four at the set-up's position with no momentum, and initStep saves
 * the centres as previous. calcImpulses stores each sphere's momentum from the car's motion.
 * process moves the spheres with the car and tests each one against the track.
 */
#include "vehicles/PhysicsRoofs.h"

#include "vehicles/InitialVehicleSetup.h"
#include "vehicles/PhysicsAxes.h"
#include "vehicles/PhysicsContact.h"

PhysicsRoofs::PhysicsRoofs(const InitialVehicleSetup& setup, Physics* world, StaticMeshProcesser* processer)
    : mSetup(&setup), mPhysics(world), mStaticMeshProcesser(processer)
{
    init();
}

void PhysicsRoofs::init()
{
    const Ogre::Vector3 position = PhysicsAxes::flip(mSetup->mPosition);
    for(unsigned int j = 0; j < Count; ++j)
    {
        mPointImpulse[j] = Ogre::Vector3::ZERO;
        mCentre[j] = mPreviousCentre[j] = position;
    }
}

void PhysicsRoofs::initStep()
{
    for(unsigned int j = 0; j < Count; ++j)
        mPreviousCentre[j] = mCentre[j];
}

void PhysicsRoofs::calcImpulses(const Ogre::Vector3& angularImpulse, const Ogre::Vector3& angularImpulseCopy,
                                const Ogre::Vector3& axis, const Ogre::Vector3& linearImpulse, float k)
{
    const PhysicsAxes axes(mSetup->mOrientation);
    for(unsigned int j = 0; j < Count; ++j)
        mPointImpulse[j] = PhysicsContact::pointMomentum(axes.body(mSetup->mRoofPosition[j]), angularImpulse,
                                                         angularImpulseCopy, axis, linearImpulse, k * mSetup->mMass);
}

bool PhysicsRoofs::process(PhysicsVehicle& car)
{
    const InitialVehicleSetup& s = *mSetup;
    const PhysicsAxes axes(s.mOrientation);
    const Ogre::Vector3 position = PhysicsAxes::flip(s.mPosition);
    bool touched = false;
    for(unsigned int j = 0; j < Count; ++j)
    {
        const Ogre::Vector3 offset = axes.body(s.mRoofPosition[j]);
        mCentre[j] = position + offset;
        // There is no early exit, so every sphere is tested and pushes even after one has hit.
        // process uses the momenta calcImpulses stored last, or zero after init.
        if(mStaticMeshProcesser &&
           PhysicsContact::sphere(car, *mStaticMeshProcesser, mCentre[j], mPreviousCentre[j], s.mRoofRadius[j],
                                  offset - PhysicsContact::ArmBelowCentre * axes.mUp, mPointImpulse[j], 0.0f))
            touched = true;
    }
    return touched;
}
