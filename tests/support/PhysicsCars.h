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

    // A set-up with just enough for the physics to divide by: mass 50, inertia
    // (40, 50, 20), velocity scale 0.25, gravity 0.016, gear ratios, a steering
    // curve that passes its input through.
    static InitialVehicleSetup plainSetup();
    // The set-up of a sample car ("feral max" light, "pickup" heavy), read by the
    // game's car-file reader from the sample files, at rest at the origin.
    static InitialVehicleSetup sampleSetup(const std::string& carId);
    // A full race's cars: the player's and eleven computer cars.
    static constexpr unsigned int GridCars = 12;
    // Where car i of n stands: spread round the sample track's road, at the sample cars' rest height.
    static Ogre::Vector3 onRoad(unsigned int i, unsigned int n);
};
