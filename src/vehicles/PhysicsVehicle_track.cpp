// What the simulated car asks of the track: its one sphere query a step and
// the track's box for the fall-off rule.
#include "vehicles/PhysicsVehicle.h"

#include "scene/StaticMeshProcesser.h"

void PhysicsVehicle::queryTrack()
{
    // The wheels, body and roofs test their spheres against these candidates.
    if(mStaticMeshProcesser)
        mStaticMeshProcesser->performCollisionDetection(mSetup->mPosition, mPreviousCentre, mBoundingRadius);
}

bool PhysicsVehicle::trackBounds(Ogre::Vector3& minimum, Ogre::Vector3& maximum) const
{
    if(!mStaticMeshProcesser)
        return false;
    const DE2::AABB& box = mStaticMeshProcesser->getTrackBounds();
    minimum = box.mMin;
    maximum = box.mMax;
    return true;
}
