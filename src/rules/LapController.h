// The race-position table of one race: the racing cars in the order they were
// added and each car's position (1 leads). The race mode recomputes it every
// physics step; a copy outlives the race in the mode context. Cars are not owned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class KWBaseCar;

class LapController
{
public:
    LapController();
    ~LapController();

    void addCar(KWBaseCar* car);
    // Removes the first entry of that car; the entries behind it move up one index.
    void removeCar(KWBaseCar* car);

    // Orders by lap (most first), then lap position (furthest first), then the
    // order of addition. A lap position that is not a number counts as the lowest.
    void calculateLapPositions();

    // 0 before the first computation, and for an index past the last car.
    uint32_t getTotalPosition(unsigned index) const;

    size_t getCarCount() const { return mCars.size(); }
    KWBaseCar* getCar(unsigned index) const { return index < mCars.size() ? mCars[index] : nullptr; }
    void clear();

private:
    std::vector<uint32_t> mPositions;
    std::vector<KWBaseCar*> mCars;
};
