// A car of a networked race moved by network state: a remote player's car, or a
// computer car of that race. Its lap and lap position are the values last
// received, so the race positions order it like any other car.
#pragma once

#include "vehicles/KWPlayerCar.h"

#include <cstdint>

class KWMultiplayerCar : public KWPlayerCar
{
public:
    KWMultiplayerCar();
    ~KWMultiplayerCar() override;

    uint32_t getCurrentLap() const override;
    float getLapPosition() const override;

    uint64_t mLastStateTime = 0;
    int32_t mNetworkLap = 0;
    float mNetworkLapPosition = 0.0f;
};
