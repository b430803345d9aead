// The track's collision queries on a made-up track: one sphere query with nine
// exact tests (a car's step) and one segment query (the camera) on an
// 80,000-triangle track with trees split to single triangles. The scene build
// needs a render system (textures, materials): the scene check of the e2e tests
// logs how long initParts takes on the sample track.
#include "formats/DE2.h"
#include "scene/CollisionDetection.h"
#include "state/FileView.h"
#include "support/LogCapture.h"
#include "support/ModelFixtures.h"
#include "writers/DE2Writer.h"


#include <benchmark/benchmark.h>

#include <random>

namespace
{
    // The large terrain of the model benchmarks, with split trees and 30 textures.
    DE2Writer::Model trackModel(size_t triangles)
    {
        DE2Writer::Model model = ModelFixtures::largeModel(triangles);
        model.textureNames.clear();
        model.terrainNames.clear();
        for(int t = 0; t < 30; ++t)
        {
            model.textureNames.push_back("Textures\\Surface" + std::to_string(t) + ".bmp");
            model.terrainNames.push_back("surface" + std::to_string(t) + ".tra");
        }
        for(DE2Writer::Part& part : model.parts)
        {
            for(size_t j = 0; j < part.triangles.size(); ++j)
                part.triangles[j].name = static_cast<uint16_t>(j / 64 % 30);
            part.tree = DE2Writer::splitTree(model.vertices, part.triangles);
        }
        model.view = DE2Writer::flatView(model.vertices, model.parts);
        return model;
    }

    struct Track
    {
        DE2::DE2_File file;
        CollisionDetection collision;
        std::vector<Ogre::Vector3> points;   // on the surface, where cars would be

        explicit Track(size_t triangles)
        {
            LogCapture::ensureEngineLog();
            FileView view(DE2Writer::build(trackModel(triangles)), "track.de2");
            DE2::readDE2(view, file);
            collision.init(file);
            const DE2::AABB& box = file.mViewHierarchy[0].mChildren[0].mBox;
            std::mt19937 random(5);
            std::uniform_real_distribution<float> x(box.mMin.x, box.mMax.x), z(box.mMin.z, box.mMax.z);
            while(points.size() < 1024)
            {
                Ogre::Vector3 hit;
                int32_t part, triangle;
                const Ogre::Vector3 top(x(random), box.mMax.y + 5.0f, z(random));
                if(collision.performPointCollisionDetection(Ogre::Ray(top, Ogre::Vector3(0, box.mMin.y - top.y - 5.0f, 0)),
                                                            hit, part, triangle))
                    points.push_back(hit);
            }
        }
    };

    Track& track80k()
    {
        static Track track(80000);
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
