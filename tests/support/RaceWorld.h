// A race of the sample world without a window, for the tests of the race
// modes: the engine as far as a race needs it (vertex buffers in memory,
// textures never loaded, the game's scene manager, the track's and the race
// display's materials, overlays), the sample archives in a folder of the
// test's own with the desert track's files, the game's "Main.lua", a game
// state and a mode switcher whose mode is the race's (the menus and screens
// only record). Header only: it is compiled into the tests that use it, which
// link the race modes.
#pragma once

#include "SampleAI.h"
#include "SampleHud.h"
#include "SampleModels.h"
#include "SampleSounds.h"
#include "SampleTrack.h"
#include "SampleWorld.h"
#include "app/CustomSceneManagerFactory.h"
#include "media/MusicProcessor.h"
#include "media/SoundsProcesser.h"
#include "state/GameState.h"
#include "support/ArchiveDir.h"
#include "support/CarScene.h"
#include "support/EngineRoot.h"
#include "support/FakeClock.h"
#include "support/LapLines.h"
#include "support/LogCapture.h"
#include "support/NamedTextures.h"
#include "support/OverlayFixture.h"
#include "support/RecordingModes.h"
#include "support/SampleData.h"
#include "support/SilentAudio.h"
#include "vehicles/KWCarFactory.h"
#include "vehicles/KWPlayerCar.h"
#include "writers/PFWriter.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

extern "C"
{
#include <lauxlib.h>
#include <lualib.h>
}

namespace RaceWorld
{
    inline std::string sourceFile(const std::string& name)
    {
        // As the engine fixture reads its media scripts: the project's folder, or here.
        const char* source = std::getenv("KW_SOURCE_DIR");
        return std::string(source ? source : ".") + "/" + name;
    }

    // The engine as far as a race needs it without a window: vertex buffers in
    // memory, textures that are never loaded, the game's scene manager and the
    // track's base materials. Once per test process.
    inline void prepareEngine()
    {
        static const bool done = [] {
            SilentAudio::use();
            Ogre::Root& root = EngineRoot::get();
            static Ogre::DefaultHardwareBufferManager buffers;
            NamedTextureManager::ensure();
            EngineRoot::ensureImageCodec();
            Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
            if(!materials.resourceExists("BaseWhite", Ogre::RGN_INTERNAL))
                materials.initialise();
            Ogre::MeshManager::getSingleton()._initialise();
            static CustomSceneManagerFactory scenes;
            root.addSceneManagerFactory(&scenes);
            // The track's bases and the race display's.
            for(const char* script : {"media/Track.material", "media/Interface.material", "media/RaceDisplay.material"})
            {
                std::ifstream file(sourceFile(script));
                Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(&file, false));
                materials.parseScript(stream, Ogre::RGN_DEFAULT);
            }
            CarScene::makeBaseMaterials();
            // The cars' wheel particles: their templates come with "Popular",
            // which every race loads again after the last one dropped them.
            EngineRoot::parseMediaScript("Particle.material");
            EngineRoot::addLocation(sourceFile("media/popular"), "Popular", false);
            // The race display's text on overlays without a window.
            OverlayFixture::ensure();
            return true;
        }();
        (void)done;
    }

    // The car of a sample character.
    inline std::string carFolderOf(const std::string& character)
    {
        std::string car;
        for(const SampleWorld::Character& c : SampleWorld::characters())
            if(c.id == character)
                car = c.car;
        for(const SampleWorld::Car& c : SampleWorld::cars())
            if(c.id == car)
                return c.folder;
        return "";
    }

    // A sample character who drives another car than the player's "frantic".
    inline std::string otherCarsCharacter()
    {
        for(const SampleWorld::Character& c : SampleWorld::characters())
            if(carFolderOf(c.id) != carFolderOf("frantic"))
                return c.id;
        return "";
    }

    // The sample world's archives in a folder of the test's own (the race writes
    // hiscores and ghosts there), the desert track without the start records of
    // `missingSlots`; the car model of `brokenCarOf`'s car is no model.
    class RaceData
    {
    public:
        explicit RaceData(const std::vector<unsigned int>& missingSlots = {}, const std::string& brokenCarOf = "")
        {
            namespace fs = std::filesystem;
            for(const auto& entry : fs::directory_iterator(sampleDataDir().file("")))
            {
                if(entry.path().filename() != "data.pf")
                    fs::copy_file(entry.path(), mDir.file(entry.path().filename().string()));
            }
            PFWriter data, gameshell;
            SampleModels::add(data);
            if(!brokenCarOf.empty())
                data.addFile("data/cars/" + carFolderOf(brokenCarOf), "car.de2", "no model");
            SampleSounds::add(data, gameshell);
            const std::string folder = "data/tracks/desert";
            data.addFile(folder + "/graphst", "laptrack.lpf", SampleTrack::lapLine());
            data.addFile(folder + "/graphst", "terrain.txt", SampleTrack::terrainText());
            data.addFile(folder + "/graphst", "partgraph.txt", SampleTrack::particleText());
            data.addFile(folder, "exclusion.txt", SampleTrack::exclusionText());
            for(unsigned int slot = 0; slot < 12; ++slot)
            {
                if(std::find(missingSlots.begin(), missingSlots.end(), slot) == missingSlots.end())
                    data.addFile(folder + "/record", "car" + std::to_string(slot) + ".phy",
                                 SampleTrack::startRecord(slot));
            }
            SampleAI::add(data, folder);
            SampleHud::add(data);
            mDir.write("data.pf", data);
        }

        const ArchiveDir& dir() const { return mDir; }

    private:
        ArchiveDir mDir;
    };

    // The game's "Main.lua", run.
    struct Lua
    {
        Lua() : L(luaL_newstate())
        {
            luaL_openlibs(L);
            EXPECT_EQ(0, luaL_dofile(L, sourceFile("config/Main.lua").c_str()));
        }
        ~Lua() { lua_close(L); }
        lua_State* L;
    };

    // A race of the sample world, its services and a mode switcher whose mode
    // is the race's (the menus and screens only record). makeRace builds the
    // race under test from the switcher's context (by default Race(context)).
    template <typename Race>
    class Fixture
    {
    public:
        using MakeRace = std::function<std::unique_ptr<Race>(const ModeContext&)>;

        explicit Fixture(GameMode mode = RaceSingle, const std::vector<unsigned int>& missingSlots = {},
                         const std::string& brokenCarOf = "", MakeRace makeRace = nullptr)
            : data(missingSlots, brokenCarOf), modes(journal)
        {
            prepareEngine();
            // As in the game, where the menu dropped its own before the race.
            EngineRoot::dropGroup("tempRes");
            EngineRoot::addLocation(data.dir().file(""), "PF", true);
            Ogre::ResourceGroupManager::getSingleton().initialiseResourceGroup("PF");
            state.mUserDir = data.dir().path();
            state.initOriginalData();
            state.mShadows = false;
            state.setRaceParameters("desert track", Novice);
            state.setAICountInRace(mode == RaceTimeTrial ? 0 : 3);
            state.mRaceTimer = PausedTimer(&clock);
            switcher = std::make_unique<GameModeSwitcher>(context(), modes);
            // A networked race is reached through the lobby.
            if(mode == RaceMultiplayer)
            {
                switcher->switchMode(MenuMultiplayer);
                switcher->frameEnded();
            }
            switcher->switchMode(mode);
            switcher->frameEnded();
            if(makeRace)
                race = makeRace(switcher->getContext());
            else if constexpr(std::is_constructible_v<Race, const ModeContext&>)
                race = std::make_unique<Race>(switcher->getContext());
        }
        ~Fixture()
        {
            if(!cleared)
                race->clearData();
            race.reset();
            switcher.reset();
            EngineRoot::dropGroup("PF");
        }

        ModeContext context()
        {
            return ModeContext(&EngineRoot::get(), nullptr, nullptr, nullptr, nullptr, lua.L, state, nullptr, sounds,
                               music);
        }

        LogCapture log;
        FakeClock clock;
        Lua lua;
        RaceData data;
        GameState state{KWCarFactory()};
        SoundsProcesser sounds;
        MusicProcessor music;
        RecordingModes::Journal journal;
        RecordingModes::Factory modes;
        std::unique_ptr<GameModeSwitcher> switcher;
        std::unique_ptr<Race> race;
        bool cleared = false;

        // The player's lap tracker replaced by one on a square line timed by the
        // fixture's clock, started as at the start signal: each lap() drives one
        // lap of the given seconds and reaches the race's onLapFinished.
        void startLaps()
        {
            startLaps(state.getPlayerCar().getLapUtils(), race.get());
        }
        void lap(float seconds, bool cheat = false) { lap(state.getPlayerCar().getLapUtils(), seconds, cheat); }
        // The same for any car's tracker, told to listener.
        void startLaps(LapUtils& laps, LapUtils::Events* listener)
        {
            laps = LapUtils(&clock);
            ASSERT_TRUE(laps.setData(square.mPositions, square.mDirections, square.mKeys, square.mCheckpoints, nullptr,
                                     false, false));
            laps.mListener = listener;
            laps.checkCheckPoints(square.onSegment(15, 0.5f), false);
            laps.checkCheckPoints(square.onSegment(0, 0.5f), false);
            laps.getLapTimer().reset();
        }
        void lap(LapUtils& laps, float seconds, bool cheat = false)
        {
            for(unsigned int s = 1; s < 16; ++s)
                laps.checkCheckPoints(square.onSegment(s, 0.5f), cheat);
            clock.advance(static_cast<uint32_t>(seconds * 1000.0f));
            laps.checkCheckPoints(square.onSegment(0, 0.5f), cheat);
        }
        LapLine square = LapLines::squareCircuit();
    };
}
