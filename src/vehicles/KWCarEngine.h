// A car's engine and gearbox: revs from the driven wheels' speed, automatic or
// requested gear changes, and the drive power for the throttle from the car's
// power curve. Each simulated car owns one over its live set-up and calls it once
// a physics step; the engine sounds and the race display read mGear and mRevs.
// The set-up's ratios must not be zero (the car files' checks refuse such cars).
#pragma once

class InitialVehicleSetup;

class KWCarEngine
{
public:
    static constexpr int Automatic = 1;
    static constexpr int Manual = 0;

    explicit KWCarEngine(const InitialVehicleSetup& setup);

    void process(float wheelSpeed, float throttle, bool boost);
    void gearUp();
    void gearDown();
    // Drive power; speed is the car's momentum length. Not clamped forward.
    float getPower(float throttle, float speed) const;

    int mMode = Manual;   // 1 automatic, anything else manual
    int mGear = 0;        // -1 reverse, 0 neutral, 1 to 4
    float mRevs = 0.0f;

private:
    float lowSpeedBoost(float speed) const;

    const InitialVehicleSetup* mSetup;
};
