// A car that takes part in a race and counts its own laps: the base of the
// player's car and the computer cars. It owns its lap tracker for its whole life;
// the lap-line reader fills the tracker and the race modes check it every step.
#pragma once

#include "rules/LapUtils.h"
#include "vehicles/KWBaseCar.h"

class KWControllableCar : public KWBaseCar
{
public:
    KWControllableCar();
    ~KWControllableCar() override;

    uint32_t getCurrentLap() const override;
    float getLapPosition() const override;
    // The car that drives the race camera moves it after each step.
    void processCamera(GameState& state) override;

    // The start signal: gear changes count from now on, and the car shifts from
    // neutral into first (the player's car with a clutch launch).
    void raceStarted();

    LapUtils& getLapUtils() { return mLapUtils; }
    const LapUtils& getLapUtils() const { return mLapUtils; }

    // The race camera follows the car; false: a dropped camera that stays put.
    bool mCameraAttached = true;
    // Throttle, and brake or hand brake, applied: set by whoever drives the car,
    // read for the wheel particles and sent to the other players.
    bool mIsAcc = false;
    bool mIsBrake = false;

protected:
    LapUtils mLapUtils;
};
