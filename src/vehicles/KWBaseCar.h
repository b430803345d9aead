// Every car of a race, whichever drives it: the race positions read each car's lap
// count and lap position through it. The simulated car, the scene model and the
// engine sounds of a car join this class with the vehicle code.
#pragma once

#include "vehicles/KWBaseGraphicsVehicle.h"

#include <cstdint>

class PhysicsVehicle;

class KWBaseCar : public KWBaseGraphicsVehicle
{
public:
    KWBaseCar();
    virtual ~KWBaseCar();

    // 0 before the car first reached the start segment, then the lap being driven.
    virtual uint32_t getCurrentLap() const = 0;
    // How far along the current lap the car is, as a fraction of the lap.
    virtual float getLapPosition() const = 0;

    // The car's simulated car in the race's physics world; null outside a race.
    PhysicsVehicle* getPhysicsVehicle() const { return mVehicle; }
    void setPhysicsVehicle(PhysicsVehicle* vehicle) { mVehicle = vehicle; }

protected:
    PhysicsVehicle* mVehicle = nullptr;
};
