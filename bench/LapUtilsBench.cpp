// Lap tracking as a race runs it: 12 cars, each tracker updated once per 60 Hz
// physics step on a 500-point lap line. One iteration is one step of all 12 cars.
#include "rules/LapUtils.h"
#include "support/LapLines.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
    constexpr unsigned Cars = 12;
    constexpr unsigned LinePoints = 500;
    constexpr float Radius = 8000.0f;  // segments about 100 units long, as on the older game's tracks

    struct Field
    {
        LapLine mLine = LapLines::circle(LinePoints, Radius);
        std::vector<std::unique_ptr<LapUtils>> mTrackers;
        std::vector<std::vector<Ogre::Vector3>> mPaths;  // one lap of positions per car

        Field()
        {
            // About 1,000 units a second: 3,000 steps a lap. The cars are spread over
            // the lap and weave up to 30 units either side of the line.
            constexpr unsigned StepsPerLap = 3000;
            for(unsigned car = 0; car < Cars; ++car)
            {
                auto tracker = std::make_unique<LapUtils>();
                tracker->setData(mLine.mPositions, mLine.mDirections, mLine.mKeys, mLine.mCheckpoints, nullptr, false,
                                 false);
                mTrackers.push_back(std::move(tracker));

                std::vector<Ogre::Vector3> path;
                for(unsigned step = 0; step < StepsPerLap; ++step)
                {
                    const float angle = 2.0f * Ogre::Math::PI * (step + car * 250.0f) / StepsPerLap;
                    const float radius = Radius + 30.0f * std::sin(angle * 7.0f + car);
                    path.emplace_back(radius * std::cos(angle), 0.0f, -radius * std::sin(angle));
                }
                mPaths.push_back(std::move(path));
            }
        }
    };

    void BM_LapUtilsTwelveCarsOneStep(benchmark::State& state)
    {
        Field field;
        size_t step = 0;
        for(auto _ : state)
        {
            for(unsigned car = 0; car < Cars; ++car)
            {
                const std::vector<Ogre::Vector3>& path = field.mPaths[car];
                field.mTrackers[car]->checkCheckPoints(path[step % path.size()], false);
            }
            ++step;
        }
        benchmark::DoNotOptimize(field.mTrackers.front()->getLapPosition());
        state.counters["per_car_step"] = benchmark::Counter(static_cast<double>(state.iterations()) * Cars,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    BENCHMARK(BM_LapUtilsTwelveCarsOneStep);

    // The worst step: a car that strayed from the line is searched for over all
    // 500 segments (at the start of a race, after a crash far off the track). Each
    // iteration is that search plus the ordinary step on which the car strays again.
    void BM_LapUtilsFullSearchOneCar(benchmark::State& state)
    {
        Field field;
        LapUtils& tracker = *field.mTrackers.front();
        const Ogre::Vector3 onLine = field.mLine.onSegment(250, 0.5f);
        const Ogre::Vector3 farOff = field.mLine.onSegment(250, 0.5f, Ogre::Vector3(0, 500, 0));
        tracker.checkCheckPoints(farOff, false);
        for(auto _ : state)
        {
            tracker.checkCheckPoints(onLine, false);  // full search
            tracker.checkCheckPoints(farOff, false);  // strays again
        }
        benchmark::DoNotOptimize(tracker.getLapPosition());
    }
    BENCHMARK(BM_LapUtilsFullSearchOneCar);
}
