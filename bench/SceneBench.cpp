// The track's collision queries on a made-up track: one sphere query with nine
// exact tests (a car's step) and one segment query (the camera) on an
// 80,000-triangle track with trees split to single triangles. The scene build
// needs a render system (textures, materials): the scene check of the e2e tests
// logs how long initParts takes on the sample track.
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

        Track() { collision.init(large.file); }
    };

    Track& track80k()
    {
        static Track track;
        return track;
    }

    void BM_SphereQueryWithNineExactTests(benchmark::State& state)
    {
        Track& t = track80k();
        size_t i = 0, candidates = 0;
        const Ogre::Vector3 spheres[9] = {{-0.85f, 0.1f, 1.05f}, {0.85f, 0.1f, 1.05f}, {-0.85f, 0.1f, -1.05f},
                                          {0.85f, 0.1f, -1.05f}, {0, 0.5f, 0},        {-0.6f, 1, 1},
                                          {0.6f, 1, 1},         {-0.6f, 1, -1},       {0.6f, 1, -1}};
        for(auto _ : state)
        {
            const Ogre::Vector3 car = t.points[i++ & 1023] + Ogre::Vector3(0, 0.4f, 0);
            t.collision.performCollisionDetection(car, car + Ogre::Vector3(0, 1, 0), 2.0f);
            candidates += t.collision.getCandidates().size();
            for(const Ogre::Vector3& offset : spheres)
            {
                unsigned int index = 0;
                float value = 0.0f;
                benchmark::DoNotOptimize(t.collision.collideSphere(car + offset, 0.35f, 1.0f, car + offset, 0.35f, index, value));
            }
        }
        state.counters["candidates"] = benchmark::Counter(double(candidates), benchmark::Counter::kAvgIterations);
    }
    BENCHMARK(BM_SphereQueryWithNineExactTests)->Unit(benchmark::kNanosecond);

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
