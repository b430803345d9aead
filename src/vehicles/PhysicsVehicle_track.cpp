// What the simulated car asks of the track: its one sphere query a step and
// the track's box for the fall-off rule.
#include "vehicles/PhysicsVehicle.h"

void PhysicsVehicle::queryTrack()
{
}

bool PhysicsVehicle::trackBounds(Ogre::Vector3&, Ogre::Vector3&) const
{
    return false;
}
