/*
 * Builds car set-ups and road positions for the physics tests. plainSetup fills a set-up with
 * fixed numbers. sampleSetup packs the sample catalogue into an in-memory archive and parses it to
 * find the car's base folder. It then packs the car's, the global and the misc files at the paths
 * the reader looks in, and runs the game's car-file reader into a fresh set-up. onRoad spaces
 * positions evenly round the sample track's circular road.
 */
#include "support/PhysicsCars.h"

#include "SampleCars.h"
#include "SampleModels.h"
#include "SampleWorld.h"
#include "state/STRKartwell.h"
#include "support/SettingsFixture.h"
#include "vehicles/KWControllableCar.h"

#include <cmath>

InitialVehicleSetup PhysicsCars::plainSetup()
{
    InitialVehicleSetup s;
    s.mMass = 50.0f;
    // Kept equal to one over the mass above, 1/50 = 0.02, so a change to the mass must change
    // both.
    s.mInverseMass = 1.0f / 50.0f;
    s.mMomentOfInertia = Ogre::Vector3(40.0f, 50.0f, 20.0f);
    s.mVelocityScale = 0.25f;
    s.mGravityForce = 0.016f;
    s.mAirDensityRotation = 0.93f;
    s.mIdleRevsStart = 1000.0f;
    s.mIdleRevsEnd = 2500.0f;
    s.mGearRevRatio = 0.001f;
    // One ratio per gear, four gears, copied into mRevRatio in order.
    const float ratios[4] = {2.0f, 4.0f, 6.0f, 8.0f};
    for(int g = 0; g < 4; ++g)
        s.mRevRatio[g] = ratios[g];
    s.mSteer.init({0.0f, 1.0f}, 1.0f, 1.0f);
    return s;
}

InitialVehicleSetup PhysicsCars::sampleSetup(const std::string& carId)
{
    SettingsFixture files;
    files.pack("", "kartwell.str", SampleWorld::kartwellText());
    STRKartwell kartwell;
    // The catalogue is parsed on its own first because getBaseDir is needed to name the folder the
    // car's files go into.
    kartwell.parse(files.archive());
    const std::string folder = "data/cars/" + kartwell.getBaseDir(carId) + "/data/default";
    // isHeavy picks the heavy or the light parameter text, so each car id gets the matching sample
    // numbers.
    files.pack(folder, "params.str", SampleCars::paramsText(SampleCars::isHeavy(carId)));
    files.pack(folder, "graphs.str", SampleCars::graphsText(SampleCars::isHeavy(carId)));
    files.pack("data/cars/global/data/default", "params.str", SampleCars::globalParamsText());
    files.pack("data/cars/global/data/default", "graphs.str", SampleCars::globalGraphsText());
    files.pack("data/misc", "car_misc.str", SampleCars::carMiscText());
    InitialVehicleSetup setup;
    KWControllableCar reader;
    // The archive is read again here and now holds the catalogue and all the car files packed
    // above.
    reader.loadCarFiles(files.archive(), kartwell, carId, "desert track", Advanced, setup, nullptr);
    return setup;
}

Ogre::Vector3 PhysicsCars::onRoad(unsigned int i, unsigned int n)
{
    // Car i of n sits at the fraction i/n of a full turn: with i = 3 and n = 12 the angle is π/2,
    // so cos is 0 and sin is 1.
    const float angle = 2.0f * Ogre::Math::PI * static_cast<float>(i) / static_cast<float>(n);
    const float r = SampleModels::RoadRadius;
    // z is the negated sine, so that example lands at (0, 0.72 + roadHeight, -r); the height
    // follows the road's height at that angle.
    return Ogre::Vector3(r * std::cos(angle), 0.72f + SampleModels::roadHeight(angle), -r * std::sin(angle));
}
