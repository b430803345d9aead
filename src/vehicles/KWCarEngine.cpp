/*
 * Turns the driven wheels' speed into engine revs, shifts gear automatically in forward gears, and
 * scales the set-up's power curve into drive power. Forward gears and reverse take their revs
 * straight from speed over the gear ratio, blended up from idle at low speed; neutral eases toward
 * a throttle target. getPower reads the mGear and mRevs that process leaves, so process runs first
 * in each step. The engine keeps only a pointer to the set-up, which must outlive it.
 */
#include "vehicles/KWCarEngine.h"

#include "vehicles/InitialVehicleSetup.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float NeutralRevRange = 11000.0f;   // full throttle in neutral heads for idle start + this
    // In neutral each step takes 2% of the target plus 97.5% of the last revs; a target of 12000
    // from 1000 revs gives 1215, and the revs settle at 0.8 of the target (9600).
    constexpr float NeutralApproach = 0.02f;
    constexpr float NeutralKeep = 0.975f;
    constexpr float BoostRevs = 1.5f;
    // Below top gear the power factor is (10000 - revs) x 0.0004: 1 at 7500 revs, 0 at 10000 and
    // above.
    constexpr float LimiterStart = 7500.0f;
    constexpr float LimiterEnd = 10000.0f;
    constexpr float LimiterSlope = 0.0004f;
    // lowSpeedBoost is 1.5 at speed 0, falls linearly to 1 at speed 40, and stays 1 above that.
    constexpr float BoostBelowSpeed = 40.0f;
    constexpr float BoostPerSpeed = 0.0125f;
    constexpr int TopGear = 4;
}

KWCarEngine::KWCarEngine(const InitialVehicleSetup& setup) : mSetup(&setup)
{
}

void KWCarEngine::process(float wheelSpeed, float throttle, bool boost)
{
    const InitialVehicleSetup& s = *mSetup;
    const float v = std::fabs(wheelSpeed);
    const float idleStart = s.mIdleRevsStart, idleEnd = s.mIdleRevsEnd, ratio = s.mGearRevRatio;
    int g = mGear;

    if(g >= 1)
    {
        // Below the first gear's speed at idle end the revs rise straight from idle.
        const float h = ratio * s.mRevRatio[0] * idleEnd;
        // Gears 1 to 4 index mRevRatio 0 to 3.
        if(v >= h)
            mRevs = v / (ratio * s.mRevRatio[g - 1]);
        else
            mRevs = idleStart + (v / h) * (idleEnd - idleStart);
    }
    else if(g == 0)
        mRevs = (idleStart + throttle * NeutralRevRange) * NeutralApproach + mRevs * NeutralKeep;
    else
    {
        // Any negative gear uses the first-gear ratio, and exactly at the threshold it takes the
        // idle blend.
        const float f = ratio * s.mRevRatio[0];
        if(v > f * idleEnd)
            mRevs = v / f;
        else
            mRevs = idleStart + (v / (f * idleEnd)) * (idleEnd - idleStart);
    }
    // Applied before shifting, so the automatic gearbox sees boosted revs and can shift up
    // earlier.
    if(boost)
        mRevs *= BoostRevs;

    // Only forward gears shift by themselves; neutral and reverse change only through gearUp and
    // gearDown.
    if(mMode == Automatic && g >= 1)
    {
        if(mRevs < s.mChangeDown[g - 1])
            --g;
        // The up-shift compares with the gear after any down-shift, so the two can cancel.
        if(g >= 1 && mRevs > s.mChangeUp[g - 1])
            ++g;
        // A down-shift from first gives 0, skips the up-shift and is clamped back to 1, so the
        // automatic box never leaves first gear by itself.
        mGear = std::clamp(g, 1, TopGear);
    }
}

void KWCarEngine::gearUp()
{
    // In automatic mode this only leaves reverse or neutral (-1 to 0, 0 to 1); forward shifts are
    // left to process.
    if(mMode == Automatic)
    {
        if(mGear <= 0)
            ++mGear;
    }
    else if(mGear < TopGear)
        ++mGear;
}

void KWCarEngine::gearDown()
{
    if(mMode == Automatic)
    {
        // From a forward gear above first straight to neutral.
        if(mGear > 1)
            mGear = 0;
        else if(mGear >= 0)
            --mGear;
    }
    else if(mGear >= 0)
        --mGear;
}

float KWCarEngine::lowSpeedBoost(float speed) const
{
    return speed < BoostBelowSpeed ? 1.0f + (BoostBelowSpeed - speed) * BoostPerSpeed : 1.0f;
}

float KWCarEngine::getPower(float throttle, float speed) const
{
    const InitialVehicleSetup& s = *mSetup;
    // Neutral gives no power.
    if(mGear == 0)
        return 0.0f;
    // The power curve is sampled at the revs above idle start, then scaled by the acceleration
    // factor and the throttle.
    const float base = s.mRevPower.getPoint(mRevs - s.mIdleRevsStart) * s.mAccelerationFactor * throttle;
    if(mGear > 0)
    {
        float power = base / (s.mRevRatio[mGear - 1] * s.mGearRevRatio);
        // Top gear is never limited.
        if(mGear < TopGear && mRevs > LimiterStart)
            power *= std::max(0.0f, (LimiterEnd - mRevs) * LimiterSlope);
        return power * lowSpeedBoost(speed);
    }
    // Reverse uses the first-gear ratio and is clamped at zero, unlike the forward result.
    return std::max(0.0f, base / (s.mGearRevRatio * s.mRevRatio[0]) * lowSpeedBoost(speed));
}
