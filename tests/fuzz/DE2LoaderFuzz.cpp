// A model made drawable, as the model pool and the track scene make it: the
// input is a model file, loaded into mesh records with and without corner
// normals, every corner looked at, the records merged per texture as a track's
// are; then its lamps made as a track's lights in a scene without a window and
// handed, through a car's light list, to a car standing at the model's corners.
#include "FuzzTarget.h"

#include "formats/DE2Loader.h"
#include "scene/CarLightList.h"
#include "scene/StaticMeshProcesser.h"
#include "state/FileView.h"
#include "state/GameState.h"
#include "vehicles/KWCarFactory.h"
#include "writers/DE2Writer.h"

#include <OgreCamera.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
    // A scene whose lights are found as a frame finds them, by a camera that sees everything.
    class LampScene : public Ogre::DefaultSceneManager
    {
    public:
        LampScene() : Ogre::DefaultSceneManager("fuzz lamps")
        {
            mCamera = createCamera("fuzz camera");
            mCamera->setFarClipDistance(0.0f);
            mCamera->setFOVy(Ogre::Degree(170.0f));
            getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0.0f, 0.0f, 5000.0f))->attachObject(mCamera);
        }
        void findLights() { findLightsAffectingFrustum(mCamera); }

    private:
        Ogre::Camera* mCamera;
    };

    struct Engine
    {
        Engine()
        {
            kwFuzzQuietEngine();
            // Kept to the process's end and never destroyed, with the buffers that
            // no render system keeps here (a scene's camera needs them).
            static Ogre::Root* const root = new Ogre::Root("", "", "");
            static Ogre::DefaultHardwareBufferManager buffers;
            (void)root;
            // The engine's own materials, which a window would have made.
            Ogre::MaterialManager::getSingleton().initialise();
            lua = luaL_newstate();
        }
        GameState state{KWCarFactory()};
        lua_State* lua;
    };

    float touchCorners(const MSHData& part)
    {
        float sum = 0.0f;
        for(size_t i = 0; i < part.mCornerPositions.size(); ++i)
            sum += part.mCornerPositions[i].x + part.mCornerTexCoords[i].y + part.mCornerColours[i].g;
        for(const Ogre::Vector3& normal : part.mCornerNormals)
            sum += normal.z;
        return sum;
    }

    void lightCars(const DE2::DE2_File& model, Engine& engine)
    {
        LampScene scene;
        engine.state.mShadows = model.mLights.size() % 2 == 1;
        StaticMeshProcesser track;
        track.createLights(engine.lua, &scene, model, engine.state);
        scene.findLights();
        Ogre::ManualObject* car = scene.createManualObject("fuzz car");
        Ogre::SceneNode* node = scene.getRootSceneNode()->createChildSceneNode();
        node->attachObject(car);
        Ogre::LightList lights;
        std::vector<Ogre::Light*> inReach;
        std::vector<Ogre::Vector3> places = {Ogre::Vector3::ZERO};
        for(const DE2::DE2_Light& lamp : model.mLights)
        {
            places.push_back(Ogre::Vector3(lamp.mPosition.x, lamp.mPosition.y, -lamp.mPosition.z));
            if(places.size() == 4)
                break;
        }
        for(const Ogre::Vector3& place : places)
        {
            if(!std::isfinite(place.x) || !std::isfinite(place.y) || !std::isfinite(place.z))
                continue;
            node->setPosition(place);
            node->_update(true, false);
            CarLightList::build(*car, *node, scene, lights, &inReach);
        }
        engine.state.setGlobalLight(nullptr);
        engine.state.setShadowLight(nullptr);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Engine engine;
    float sum = 0.0f;
    for(bool withoutNormals : {false, true})
    {
        FileView view(std::string(reinterpret_cast<const char*>(data), size), "fuzz.de2");
        DE2Loader loader;
        std::vector<MSHData> parts;
        if(!loader.load(parts, view, withoutNormals))
            return 0;
        for(const MSHData& part : parts)
            sum += touchCorners(part);
        if(withoutNormals)
            continue;
        StaticMeshProcesser track;
        std::map<std::string, StaticMeshProcesser::mergedInfo> records;
        std::vector<MSHData> merged;
        for(const MSHData& part : parts)
            track.mergeMSH(part, records, merged);
        for(const MSHData& part : merged)
            sum += touchCorners(part);
        lightCars(loader.getDE2File(), engine);
    }
    return sum == 1.0e30f ? 1 : 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    DE2Writer::Model model;
    model.vertices = {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}, {10, 0, 10}, {0, 5, 0}};
    model.uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    model.longCoords = {{0, 0, 0, 255, 0, 0, 0}, {1, 1, 0.5f, 0, 255, 0, 1}, {0.5f, 1, 0, 0, 0, 255, 0}};
    DE2Writer::Part road;
    road.triangles = {{{0, 1, 2}, {0, 1, 2}, 0, 0}, {{1, 3, 2}, {1, 3, 2}, 0, 0}};
    road.tree = DE2Writer::flatTree(model.vertices, road.triangles);
    DE2Writer::Part wall;
    wall.triangles = {{{0, 4, 1}, {0, 1, 2}, 1, 1}, {{2, 4, 3}, {2, 1, 0}, 2, 0}};
    wall.tree = DE2Writer::flatTree(model.vertices, wall.triangles);
    model.parts = {road, wall};
    model.view = DE2Writer::flatView(model.vertices, model.parts);
    model.textureNames = {"road.bmp", "Data\\Textures\\wall.tga", "road.bmp"};
    model.terrainNames = {"sand", "ice"};
    // Each part drawn once, the road twice, as small models list them.
    model.meshParts = DE2Writer::meshPartPerPart(model.parts.size());
    model.meshParts.push_back(model.meshParts.front());
    // A lamp near the road, a global light and a dim one far off.
    model.lights.resize(3);
    const float lamps[3][8] = {{5, 3, 5, 1.0f, 0.8f, 0.5f, 40.0f, 1.0f},
                               {0, 1000, 0, 1.0f, 1.0f, 1.0f, 20000.0f, 1.0f},
                               {-300, 10, 200, 0.2f, 0.2f, 0.9f, 150.0f, 0.5f}};
    for(size_t i = 0; i < 3; ++i)
        std::copy(lamps[i], lamps[i] + 8, model.lights[i].values);

    DE2Writer::Model shortForm = model;
    shortForm.longCoords.clear();
    shortForm.shortCoords = {{0, 0, 0, 10, 20, 30, 1}, {1, 0, 0, 40, 50, 60, 2}, {0, 1, 0, 70, 80, 90, 3}};
    shortForm.lights.resize(1);
    return {DE2Writer::build(model), DE2Writer::build(shortForm)};
}
