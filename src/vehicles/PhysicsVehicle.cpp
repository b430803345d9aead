#include "vehicles/PhysicsVehicle.h"

#include "vehicles/InitialVehicleSetup.h"

PhysicsVehicle::PhysicsVehicle(InitialVehicleSetup* setup)
    : mSavedMaxTravel(setup ? setup->mMaxTravel : 0.0f), mSetup(setup)
{
}
