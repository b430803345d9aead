#include "rules/LapController.h"

#include "vehicles/KWBaseCar.h"

#include <algorithm>
#include <cmath>

namespace
{
    struct LapControllerData
    {
        unsigned mIndex;
        uint32_t mLap;
        float mLapPosition;
    };

    // Strictly ahead: more laps, then further along the lap, then added earlier.
    // A lap position that is not a number is behind every number (a remote car may
    // send one), so the order stays total and the sort well defined.
    bool isAhead(const LapControllerData& a, const LapControllerData& b)
    {
        if(a.mLap != b.mLap)
            return a.mLap > b.mLap;
        const bool aNumber = !std::isnan(a.mLapPosition);
        const bool bNumber = !std::isnan(b.mLapPosition);
        if(aNumber != bNumber)
            return aNumber;
        if(aNumber && a.mLapPosition != b.mLapPosition)
            return a.mLapPosition > b.mLapPosition;
        return a.mIndex < b.mIndex;
    }
}

LapController::LapController() = default;

LapController::~LapController() = default;

void LapController::addCar(KWBaseCar* car)
{
    mCars.push_back(car);
    mPositions.push_back(0);
}

void LapController::removeCar(KWBaseCar* car)
{
    const auto it = std::find(mCars.begin(), mCars.end(), car);
    if(it == mCars.end())
        return;
    const auto index = it - mCars.begin();
    mCars.erase(it);
    mPositions.erase(mPositions.begin() + index);
}

void LapController::clear()
{
    mCars.clear();
    mPositions.clear();
}

void LapController::calculateLapPositions()
{
    if(mCars.empty())
        return;

    std::vector<LapControllerData> order;
    order.reserve(mCars.size());
    for(unsigned i = 0; i < mCars.size(); ++i)
        order.push_back({i, mCars[i]->getCurrentLap(), mCars[i]->getLapPosition()});

    std::sort(order.begin(), order.end(), isAhead);

    uint32_t position = 1;
    for(const LapControllerData& entry : order)
        mPositions[entry.mIndex] = position++;
}

uint32_t LapController::getTotalPosition(unsigned index) const
{
    return index < mPositions.size() ? mPositions[index] : 0;
}
