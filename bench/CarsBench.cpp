// What the cars cost a race's frames and steps, on the sample data without a
// window (vertex buffers in memory: the GPU read-back of a real render
// system's static buffers is not in these figures):
// - the player's car recoloured under the desert track's lamps and exclusion
//   boxes, its five entities each asking for their lights once (one frame);
// - the same recolouring for one entity of N vertices;
// - 12 cars' bodies bent over their wheels (one physics step).
#include "app/MeshTools.h"
#include "formats/ExclusionLoader.h"
#include "scene/PlayerVehicleSceneObjectListener.h"
#include "scene/StaticMeshProcesser.h"
#include "support/CarScene.h"
#include "support/CollisionModels.h"
#include "support/PhysicsCars.h"
#include "vehicles/KWBaseGraphicsVehicle.h"

#include <OgreEntity.h>
#include <OgreMesh.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
    // A car standing in the shade box of the desert track's second lamp.
    InitialVehicleSetup shadedSetup(float along = 0.0f)
    {
        InitialVehicleSetup setup = PhysicsCars::sampleSetup("feral max");
        const float a = Ogre::Math::PI / 4 + along;
        setup.mPosition = Ogre::Vector3(115.0f * std::cos(a), 0.6f, -115.0f * std::sin(a));
        return setup;
    }

    // The desert track's lamps and boxes; the player's cars darkened by them.
    void darkenedTrack(CarScene& race)
    {
        race.state.mShadows = false;
        StaticMeshProcesser lamps;
        lamps.createLights(race.lua(), &race.scene(), CollisionModels::sampleTrack(), race.state);
        ExclusionLoader().load(race.state, nullptr, false);
        // The sun reaches everything and the sample gives it no box, which would
        // light every vertex at its first lamp: give it the second lamp's box, so
        // that each vertex goes through the boxes of both (a tunnel's case).
        std::vector<LightEclusion>& groups = race.state.mLightExclusions;
        if(groups.size() > 1)
            groups[0] = groups[1];
        // Not the desert, so that the attenuation option chooses the darkening listener.
        race.state.mIsDesertTrack = false;
        race.state.mAttenuationPlayer = true;
        race.scene().findLights();
    }

    void BM_PlayerCarRecolouring(benchmark::State& state)
    {
        CarScene race;
        race.pool.initModels(&race.scene(), race.state);
        darkenedTrack(race);
        KWBaseGraphicsVehicle car;
        car.initGraphicsModel(race.lua(), race.state, &race.scene(), race.root(), &race.pool, "frantic",
                              shadedSetup(), true);
        size_t vertices = 0;
        for(unsigned int i = 0; i < KWBaseGraphicsVehicle::EntityCount; ++i)
            vertices += car.getEntity(i)->getMesh()->sharedVertexData->vertexCount;
        for(auto _ : state)
            for(unsigned int i = 0; i < KWBaseGraphicsVehicle::EntityCount; ++i)
                benchmark::DoNotOptimize(car.getLightListener(i)->objectQueryLights(car.getEntity(i)));
        state.counters["vertices"] = static_cast<double>(vertices);
        // How dark the car's middle is under the boxes (1: not darkened at all).
        state.counters["grey"] = static_cast<PlayerVehicleSceneObjectListener*>(car.getLightListener(0))
                                     ->getGrey(car.getCarNode()->_getDerivedPosition());
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * vertices));
    }
    BENCHMARK(BM_PlayerCarRecolouring)->Unit(benchmark::kMicrosecond);

    void BM_RecolourVertices(benchmark::State& state)
    {
        CarScene race;
        darkenedTrack(race);
        // A fan of thin triangles over the car's length and width.
        std::vector<Ogre::Vector3> corners;
        const auto count = static_cast<size_t>(state.range(0));
        for(size_t c = 0; c < count; ++c)
            corners.emplace_back(std::fmod(0.37f * c, 1.4f) - 0.7f, 0.2f, std::fmod(0.73f * c, 3.2f) - 1.6f);
        const InitialVehicleSetup setup = shadedSetup();
        Ogre::Entity* entity = race.addPart("dense", corners, setup.mPosition);
        PlayerVehicleSceneObjectListener listener(entity, &race.scene(), race.state.mLightExclusions);
        for(auto _ : state)
            benchmark::DoNotOptimize(listener.objectQueryLights(entity));
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
    }
    BENCHMARK(BM_RecolourVertices)->Arg(3000)->Arg(30000)->Unit(benchmark::kMicrosecond);

    void BM_SuspensionTwelveCars(benchmark::State& state)
    {
        CarScene race;
        race.pool.initModels(&race.scene(), race.state);
        std::vector<std::unique_ptr<KWBaseGraphicsVehicle>> cars;
        const char* characters[] = {"frantic", "cyber", "radiation", "zig"};
        for(unsigned int i = 0; i < 12; ++i)
        {
            cars.push_back(std::make_unique<KWBaseGraphicsVehicle>());
            cars.back()->initGraphicsModel(race.lua(), race.state, &race.scene(), race.root(), &race.pool,
                                           characters[i % 4], shadedSetup(0.1f * i), false);
        }
        float travel = 0.0f;
        for(auto _ : state)
        {
            travel = travel > 0.3f ? 0.0f : travel + 0.01f;
            for(const auto& car : cars)
                AdjustSuspension(car->getEntity(0)->getMesh().get(), car->getSuspensionVertices(),
                                 car->getSuspensionBasePositions(), -travel, -0.5f * travel, -travel, -0.5f * travel);
        }
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * cars.size()));
    }
    BENCHMARK(BM_SuspensionTwelveCars)->Unit(benchmark::kMicrosecond);
}
