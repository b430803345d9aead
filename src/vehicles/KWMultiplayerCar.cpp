#include "vehicles/KWMultiplayerCar.h"

KWMultiplayerCar::KWMultiplayerCar() = default;

KWMultiplayerCar::~KWMultiplayerCar() = default;

uint32_t KWMultiplayerCar::getCurrentLap() const
{
    // A negative lap from the network counts as not yet started.
    return mNetworkLap > 0 ? static_cast<uint32_t>(mNetworkLap) : 0u;
}

float KWMultiplayerCar::getLapPosition() const
{
    return mNetworkLapPosition;
}
