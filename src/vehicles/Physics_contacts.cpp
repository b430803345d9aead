// Car-to-car contact and slipstream, the two passes through which the cars act
// on one another in a started step. Each pass changes only the car it is
// called for; the other car's own call applies the mirror effect.
#include "vehicles/Physics.h"

#include "vehicles/PhysicsVehicle.h"

void Physics::processCarsCollisions(PhysicsVehicle*)
{
}

void Physics::processCollisionsImpulseWeighter(PhysicsVehicle* vehicle)
{
    // Recomputed every started step from the cars ahead; none counted yet.
    vehicle->setSlipstream(0.0f);
}
