// Cars for the physics world's tests and benchmarks: a car that only registers
// (no scene model, no lap), set up from the sample cars' files, placed on the
// sample track's road.
#pragma once

#include "vehicles/KWBaseVehicle.h"

#include <string>
#include <vector>

class PhysicsCars
{
public:
    class Car : public KWBaseVehicle
    {
    public:
        explicit Car(bool computer) { mIsComputer = computer; }
        void processCamera(GameState&) override {}
    };

    // The set-up of a sample car ("feral max" light, "pickup" heavy), read by the
    // game's car-file reader from the sample files, at rest at the origin.
    static InitialVehicleSetup sampleSetup(const std::string& carId);
    // Where car i of n stands: spread round the sample track's road, just above it.
    static Ogre::Vector3 onRoad(unsigned int i, unsigned int n);
};
