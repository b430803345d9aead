// Loading a track for a race as the race mode does it (StaticMeshProcesser::
// initParts: the model out of the archive, its textures, the merged meshes and
// their entities, the lamps and the collision trees) on the OpenGL render
// system, so under an X server:
//   xvfb-run -a build/bench/kw-bench --benchmark_filter=TrackLoad
// Two tracks: the sample data's desert track, and in its place a made-up one of
// 20,000 triangles and 30 textures of 256 x 256. The engine's root is one per
// process and the other benchmarks make theirs without a render system, so
// these run alone (the filter above); otherwise, or without a display, they
// say why and skip.
#if defined(KW_BENCH_ENGINE)

#include "CheckLog.h"
#include "CheckRace.h"
#include "scene/StaticMeshProcesser.h"
#include "state/GameState.h"
#include "support/LargeTrack.h"
#include "support/TrackFixture.h"
#include "vehicles/KWCarFactory.h"
#include "writers/DE2Writer.h"
#include "writers/TEXWriter.h"

#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace
{
    // The engine with a window and a race's resource groups. Its log goes into
    // "Ogre.log" only, not over the benchmark's table: that log manager is made
    // before the root and goes after it.
    struct Engine
    {
        Engine() { logs.createLog("Ogre.log", true, false, false); }
        Ogre::LogManager logs;
        CheckLog log{"TrackLoadBench"};
        std::unique_ptr<CheckRace> race;
    };

    // Null, when the benchmark has said why there is no engine.
    std::unique_ptr<Engine> openEngine(benchmark::State& state)
    {
        if(Ogre::Root::getSingletonPtr())
        {
            state.SkipWithError("another benchmark made the engine's root: run these alone "
                                "(--benchmark_filter=TrackLoad)");
            return nullptr;
        }
        if(!std::getenv("DISPLAY"))
        {
            state.SkipWithError("no X display: run under xvfb-run");
            return nullptr;
        }
        auto engine = std::make_unique<Engine>();
        engine->race = std::make_unique<CheckRace>(KW_BENCH_CONFIG_DIR "/plugins.cfg", KW_SAMPLE_DATA_DIR,
                                                   "Kartwell Vavura track load bench", engine->log);
        if(engine->race->window && engine->race->lua)
            return engine;
        state.SkipWithError("the OpenGL render system opened no window");
        return nullptr;
    }

    // initParts of the game state's track, timed alone; each time into a new
    // scene, with the textures and meshes of the last time gone.
    void loadTrack(benchmark::State& state, CheckRace& race, GameState& game)
    {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        size_t entities = 0;
        for(auto _ : state)
        {
            Ogre::SceneManager* scene = race.root->createSceneManager();
            bool built = false;
            {
                StaticMeshProcesser track;
                const auto start = std::chrono::steady_clock::now();
                built = track.initParts(race.lua, scene, scene->getRootSceneNode()->createChildSceneNode(), true, game,
                                        nullptr, nullptr);
                state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
                entities = track.getEntities().size();
            }
            race.root->destroySceneManager(scene);
            groups.clearResourceGroup("tempRes");
            if(!built)
            {
                state.SkipWithError("initParts refused the track (see Ogre.log)");
                break;
            }
        }
        state.counters["entities"] = static_cast<double>(entities);
    }

    void BM_TrackLoadSampleDesert(benchmark::State& state)
    {
        const std::unique_ptr<Engine> engine = openEngine(state);
        if(!engine)
            return;
        // The sample data, opened from the "PF" group as the game opens it.
        GameState game{KWCarFactory()};
        game.initOriginalData();
        game.setRaceParameters("desert track", Novice, 3);
        loadTrack(state, *engine->race, game);
    }
    BENCHMARK(BM_TrackLoadSampleDesert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

    void BM_TrackLoad20000Triangles30Textures(benchmark::State& state)
    {
        const std::unique_ptr<Engine> engine = openEngine(state);
        if(!engine)
            return;
        TrackFixture fixture;
        GameState& game = fixture.open();
        const std::string track = game.getTrackNameAsOriginal();
        const std::string folder = "data/tracks/" + game.getSTRKartwell().getBaseDir(track);
        const std::string modelFile = game.getSTRKartwell().getValue(track + " parameters", "de2 filename", "");
        const DE2Writer::Model model = LargeTrack::model(20000);
        fixture.addArchiveFile(folder, modelFile, DE2Writer::build(model));
        for(int t = 0; t < LargeTrack::TerrainCount; ++t)
            fixture.addArchiveFile(folder + "/textures", "surface" + std::to_string(t) + "_m_1.tex",
                                   TEXWriter::paint16(256, 256, [t](uint32_t x, uint32_t y) {
                                       return 0xff000000u | (uint32_t(t) * 8u << 16) | ((x ^ y) & 0xffu) << 8 | (y & 0xffu);
                                   }));
        loadTrack(state, *engine->race, fixture.open());
        state.counters["triangles"] = 20000;
        state.counters["textures"] = LargeTrack::TerrainCount;
    }
    BENCHMARK(BM_TrackLoad20000Triangles30Textures)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
}

#endif
