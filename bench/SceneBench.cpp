// The track's collision queries on a made-up track: one sphere query with nine
// exact tests (a car's step; at scattered places, and for twelve cars driving)
// and one segment query (the camera) on an 80,000-triangle track with trees
// split to single triangles. Loading a track into its scene needs the render
// system: TrackLoadBench.
#include "scene/CollisionDetection.h"
#include "support/LargeTrack.h"

#include <benchmark/benchmark.h>

namespace
{
    struct Track
    {
        const LargeTrack& large = LargeTrack::track80k();
        const std::vector<Ogre::Vector3>& points = large.points;
        CollisionDetection collision;
        // Twelve cars driving down the track side by side, one surface point per
        // physics step (30 m/s at 60 steps a second), the steps of all cars
        // interleaved as the physics runs them.
        static constexpr size_t Cars = 12, Steps = 512;
        std::vector<Ogre::Vector3> drive;

        Track()
        {
            collision.init(large.file);
            const DE2::AABB& box = large.file.mViewHierarchy[0].mChildren[0].mBox;
            for(size_t step = 0; step < Steps; ++step)
                for(size_t car = 0; car < Cars; ++car)
                {
                    const float across = box.mMin.x + 20.0f + car * 2.5f, along = box.mMin.z + 10.0f + step * 0.5f;
                    const Ogre::Vector3 top(across, box.mMax.y + 5.0f, along);
                    Ogre::Vector3 hit;
                    int32_t part, triangle;
                    if(!collision.performPointCollisionDetection(
                           Ogre::Ray(top, Ogre::Vector3(0, box.mMin.y - top.y - 5.0f, 0)), hit, part, triangle))
                        hit = Ogre::Vector3(across, 0.0f, along);
                    drive.push_back(hit);
                }
        }
    };

    Track& track80k()
    {
        static Track track;
        return track;
    }

    // One car's physics step: the sphere query at the car and the exact tests
    // of its four wheels, body and four roof corners. Returns the candidates.
    size_t carStep(CollisionDetection& collision, const Ogre::Vector3& ground)
    {
        static const Ogre::Vector3 spheres[9] = {{-0.85f, 0.1f, 1.05f}, {0.85f, 0.1f, 1.05f}, {-0.85f, 0.1f, -1.05f},
                                                 {0.85f, 0.1f, -1.05f}, {0, 0.5f, 0},        {-0.6f, 1, 1},
                                                 {0.6f, 1, 1},         {-0.6f, 1, -1},       {0.6f, 1, -1}};
        const Ogre::Vector3 car = ground + Ogre::Vector3(0, 0.4f, 0);
        collision.performCollisionDetection(car, car + Ogre::Vector3(0, 1, 0), 2.0f);
        for(const Ogre::Vector3& offset : spheres)
        {
            unsigned int index = 0;
            float value = 0.0f;
            benchmark::DoNotOptimize(collision.collideSphere(car + offset, 0.35f, 1.0f, car + offset, 0.35f, index, value));
        }
        return collision.getCandidates().size();
    }

    // At a new place of the track each time: the trees and triangles come from
    // far in memory, as for the first step of a car after a jump across the track.
    void BM_SphereQueryWithNineExactTests(benchmark::State& state)
    {
        Track& t = track80k();
        size_t i = 0, candidates = 0;
        for(auto _ : state)
            candidates += carStep(t.collision, t.points[i++ & 1023]);
        state.counters["candidates"] = benchmark::Counter(double(candidates), benchmark::Counter::kAvgIterations);
    }
    BENCHMARK(BM_SphereQueryWithNineExactTests)->Unit(benchmark::kNanosecond);

    // Twelve cars driving: each step of a car queries nearly where its last did,
    // as in a race.
    void BM_SphereQueryTwelveCarsDriving(benchmark::State& state)
    {
        Track& t = track80k();
        size_t i = 0, candidates = 0;
        for(auto _ : state)
        {
            candidates += carStep(t.collision, t.drive[i]);
            i = i + 1 < t.drive.size() ? i + 1 : 0;
        }
        state.counters["candidates"] = benchmark::Counter(double(candidates), benchmark::Counter::kAvgIterations);
    }
    BENCHMARK(BM_SphereQueryTwelveCarsDriving)->Unit(benchmark::kNanosecond);

    void BM_SegmentQuery(benchmark::State& state)
    {
        Track& t = track80k();
        size_t i = 0, hits = 0;
        for(auto _ : state)
        {
            // From a camera 6 behind and 3 above a car, down to the car.
            const Ogre::Vector3 car = t.points[i++ & 1023];
            Ogre::Vector3 hit;
            int32_t part, triangle;
            hits += t.collision.performPointCollisionDetection(Ogre::Ray(car + Ogre::Vector3(0, 3, 6), Ogre::Vector3(0, -3.5f, -6)),
                                                               hit, part, triangle);
        }
        state.counters["hit_share"] = benchmark::Counter(double(hits), benchmark::Counter::kAvgIterations);
    }
    BENCHMARK(BM_SegmentQuery)->Unit(benchmark::kNanosecond);

}
