// A race's car set-up without a window, for the tests and benchmarks of the
// model pool, the car light lists and the car classes: the sample data in a user
// folder of its own (its catalogue with the test's extra text), a game state on
// it, the game's "Main.lua" in a Lua state, a scene that finds its
// lights as a frame would, stand-in textures and the car base materials. The
// scene goes first, then everything in "tempRes".
#pragma once

#include "support/ArchiveDir.h"
#include "support/LightScene.h"
#include "support/LogCapture.h"

#include "scene/ModelsPool.h"
#include "state/GameState.h"
#include "vehicles/KWCarFactory.h"

#include <memory>
#include <string>
#include <vector>

struct lua_State;

class CarScene
{
public:
    // extraCatalogue: INI text added to "kartwell.str"; lua: run after the
    // game's "Main.lua" (to change some of its settings).
    explicit CarScene(const std::string& extraCatalogue = "", const std::string& lua = "");
    ~CarScene();
    CarScene(const CarScene&) = delete;
    CarScene& operator=(const CarScene&) = delete;

    LightScene& scene() { return *mScene; }
    Ogre::SceneNode* root();
    lua_State* lua() const { return mLua; }

    // A car part of its own: triangles with the given corners (white, facing up),
    // made by the model pool, on a new node at `position` under the root.
    Ogre::Entity* addPart(const std::string& name, const std::vector<Ogre::Vector3>& corners,
                          const Ogre::Vector3& position);

    // The base materials the car models use (Test/Diffuse and the car materials
    // that "Main.lua" names), one texture unit each, their passes named after
    // them, made once per process.
    static void makeBaseMaterials();

    LogCapture log;
    ArchiveDir dir;
    GameState state{KWCarFactory()};
    ModelsPool pool;

private:
    std::unique_ptr<LightScene> mScene;
    lua_State* mLua;
};
