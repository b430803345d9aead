#include "vehicles/KWControllableCar.h"

#include "vehicles/PhysicsVehicle.h"

KWControllableCar::KWControllableCar() = default;

KWControllableCar::~KWControllableCar() = default;

uint32_t KWControllableCar::getCurrentLap() const
{
    return mLapUtils.getCurrentLap();
}

float KWControllableCar::getLapPosition() const
{
    return mLapUtils.getLapPosition();
}

void KWControllableCar::processCamera(GameState&)
{
    // No race camera follows a car yet.
}

void KWControllableCar::raceStarted()
{
    if(!mVehicle)
        return;
    mVehicle->setEnabled(true);
    mVehicle->gearUp();
}
