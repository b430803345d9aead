// kw-scene-check PLUGINS_CFG SAMPLE_DATA_DIR [--max-seconds N]
// The sample data's desert track built the way a race loads it (initParts with
// the game's "Main.lua", terrain maps and table, light lists) on the OpenGL render
// system, with shadows on. Checks what the build made (meshes, materials, lamps,
// fog, bounds, a surface under the road) and the texture variants' order, then
// shows the road from a fixed camera so the harness can look at the picture.
// Prints "[SceneCheck]: failures N"; draws until SIGTERM (exit 0, or 5 on failures).
#include "CheckProgram.h"
#include "CheckRace.h"
#include "CheckScene.h"
#include "app/LoaderListener.h"
#include "formats/TerrainLoader.h"
#include "platform/StopSignal.h"
#include "scene/StaticMeshProcesser.h"
#include "state/GameState.h"
#include "vehicles/KWCarFactory.h"
#include "state/PFLoader.h"
#include "writers/PFWriter.h"
#include "writers/TEXWriter.h"

#include <Ogre.h>
#include <OgreWindowEventUtilities.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace
{
    // Failures counted here are printed before rendering starts and also decide the exit code of
    // renderUntilStopped.
    CheckLog checks("SceneCheck");

    void say(const std::string& text) { checks.say(text); }
    void check(bool ok, const std::string& what) { checks.check(ok, what); }

    struct Reports : public LoaderListener
    {
        // StringConverter prints the fraction in short form, so 0.55 with "road" is stored as
        // "0.55 road". The exact-match checks compare against strings written in that form.
        void loadState(float fraction, const std::string& text) override
        {
            seen.push_back(Ogre::StringConverter::toString(fraction) + " " + text);
        }
        std::vector<std::string> seen;
    };

    // Joins the entries with ", " and puts no separator before the first one.
    std::string joined(const std::vector<std::string>& list)
    {
        std::string out;
        for(const std::string& s : list)
            out += (out.empty() ? "" : ", ") + s;
        return out;
    }

    // Returns the top-left pixel of a "tempRes" texture. A missing texture gives ZERO, which
    // equals none of the colours the checks expect.
    Ogre::ColourValue texel(const std::string& texture)
    {
        Ogre::TexturePtr t = Ogre::TextureManager::getSingleton().getByName(texture, "tempRes");
        if(!t)
            return Ogre::ColourValue::ZERO;
        Ogre::Image image;
        t->convertToImage(image);
        return image.getColourAt(0, 0, 0);
    }

    // Which of the four ".tex" variants a texture name takes, and the reports.
    void checkTextureVariants(StaticMeshProcesser& track)
    {
        // Builds an archive of four 2 x 2 textures, each painted a single colour (red, green,
        // blue, white), so one texel shows which file was loaded.
        PFWriter archive;
        const std::string folder = "data/tracks/probe/textures";
        archive.addFile(folder, "both_m_1.tex", TEXWriter::paint16(2, 2, [](uint32_t, uint32_t) { return 0xFFFF0000u; }));
        archive.addFile(folder, "both_m_2.tex", TEXWriter::paint16(2, 2, [](uint32_t, uint32_t) { return 0xFF00FF00u; }));
        archive.addFile(folder, "only3_m_3.tex", TEXWriter::paint16(2, 2, [](uint32_t, uint32_t) { return 0xFF0000FFu; }));
        archive.addFile(folder, "ab_m_4.tex", TEXWriter::paint16(2, 2, [](uint32_t, uint32_t) { return 0xFFFFFFFFu; }));
        // The archive is written into "kartwell" under the working directory, and the loader is
        // opened with that directory as its root.
        std::filesystem::create_directories("kartwell");
        std::ofstream("kartwell/probe.pf", std::ios::binary) << archive.build();
        PFLoader store;
        check(store.init("probe.pf", std::filesystem::current_path().string()), "the probe archive opens");
        Reports reports;
        // The requests are: a two-letter name, a name with both _m_1 and _m_2 files, a name with
        // only _m_3, and a name with no file at all.
        track.loadTextures(std::set<std::string>{"ab", "both.tex", "only3.tex", "zzz.tex"}, store, "probe", 1.0f,
                           &reports);
        check(texel("both.tex") == Ogre::ColourValue::Red, "_m_1 wins over _m_2");
        check(texel("only3.tex") == Ogre::ColourValue::Blue, "_m_3 alone is taken");
        check(texel("ab") == Ogre::ColourValue::White, "a name shorter than four characters is tried whole");
        check(!Ogre::TextureManager::getSingleton().resourceExists("zzz.tex", "tempRes"), "no variant, no texture");
        // Only "both" and "zzz" are reported, each at its own fraction, and the other two names
        // are not.
        check(joined(reports.seen) == "0.55 both, 0.65 zzz", "texture reports: " + joined(reports.seen));
    }

    void checkBuiltScene(Ogre::SceneManager* scene, StaticMeshProcesser& track, GameState& state,
                         const Reports& reports)
    {
        // The fractions and texts of the desert build must match exactly and in this order.
        check(joined(reports.seen) ==
                  "0.3 DE2 reading, 0.31 DE2 loaded, 0.55 road, 0.65 wall, 0.7 Textures loaded",
              "progress reports: " + joined(reports.seen));
        // (texture, flag) pairs in order of first use: road, sand, kerb walls
        // (coloured), then the concrete and the posts' wall of part 4.
        const char* textures[] = {"road.tex", "sand.tex", "wall.tex", "concrete.tex", "wall.tex"};
        // The desert sample must produce exactly five entities, paired in order with the textures
        // listed above.
        check(track.getEntities().size() == 5, "entities: " + std::to_string(track.getEntities().size()));
        // The i < 5 bound keeps the loop inside the textures array if more entities appear; the
        // size check above already reports that case.
        for(size_t i = 0; i < track.getEntities().size() && i < 5; ++i)
        {
            Ogre::Entity* e = track.getEntities()[i];
            const Ogre::MaterialPtr& m = e->getSubEntity(0)->getMaterial();
            const std::string texture =
                m->getTechnique(0)->getPass(0)->getNumTextureUnitStates() > 0
                    ? m->getTechnique(0)->getPass(0)->getTextureUnitState(0)->getTextureName()
                    : "";
            // Entities are named "desert" plus their index, and every material name must begin
            // with "Scene/Material/Name".
            check(e->getName() == "desert" + std::to_string(i) && texture == textures[i] &&
                      m->getName().rfind("Scene/Material/Name", 0) == 0 && e->getParentSceneNode(),
                  e->getName() + " draws " + texture + " with " + m->getName());
        }
        // Counts only the first submesh of each entity, at three indices per triangle.
        size_t triangles = 0;
        for(Ogre::Entity* e : track.getEntities())
            triangles += e->getMesh()->getSubMesh(0)->indexData->indexCount / 3;
        check(triangles > 3000, "the track draws " + std::to_string(triangles) + " triangles");

        // The sun uses light mask 1 and the other lamps mask 2, so the two groups can be lit
        // separately.
        check(state.getGlobalLight() == scene->getLight("Lamp_1") && scene->getLight("Lamp_1")->getLightMask() == 1,
              "the sun is the global light, mask 1");
        check(scene->getLight("Lamp_2")->getLightMask() == 2 && scene->getLight("Lamp_5")->getLightMask() == 2,
              "the lamps have mask 2");
        check(state.getShadowLight() == scene->getLight("shadow_light"), "the shadow light");
        check(scene->getFogMode() == Ogre::FOG_LINEAR && scene->getFogStart() == 300.0f && scene->getFogEnd() == 1500.0f,
              "linear fog from 300 to 1500");
        // The bounds must equal the sample's extent exactly: 400 across in x and z, 25 high.
        const DE2::AABB& bounds = track.getTrackBounds();
        check(bounds.mMin == Ogre::Vector3(-200, 0, -200) && bounds.mMax == Ogre::Vector3(200, 25, 200),
              "track bounds " + Ogre::StringConverter::toString(bounds.mMin) + " " +
                  Ogre::StringConverter::toString(bounds.mMax));

        // A wheel on the road at the start line finds the road's surface.
        track.performCollisionDetection(Ogre::Vector3(118, 0.5f, 0), Ogre::Vector3(118, 2, 0), 2.0f);
        // collideSphere fills index and value. A negative value is read here as the sphere
        // overlapping the surface.
        unsigned int index = 0;
        float value = 0.0f;
        const Ogre::Vector3 wheel(118, 0.3f, 0);
        const bool touched = track.collideSphere(wheel, 0.35f, 1.0f, wheel, 0.35f, index, value);
        check(touched && value < 0.0f, "a wheel on the road overlaps it");
        if(touched)
        {
            const FoundCollision& c = track.getCollision(index);
            Ogre::Vector2 t0, t1, t2;
            track.getGeovertsTexture(c, t0, t1, t2);
            // The surface type is looked up in the road's terrain map at the mean of the hit
            // triangle's three texture coordinates.
            const int surface = track.getTerrainType(track.getTerrainMap(track.getTerrainName(c)), (t0 + t1 + t2) / 3.0f);
            check(track.getTerrainName(c) == "road.tra" && (surface == 0 || surface == 3),
                  "the road's surface: " + track.getTerrainName(c) + " " + std::to_string(surface));
        }
    }

    int run(const std::string& pluginsFile, const std::string& sampleDir, double maxSeconds)
    {
        CheckRace race(pluginsFile, sampleDir, "Kartwell Vavura scene check", checks);
        // Exits with 2 when the race setup could not open a window, before any scene work is
        // tried.
        if(!race.window)
            return 2;
        Ogre::Root* root = race.root.get();
        Ogre::RenderWindow* window = race.window;
        lua_State* lua = race.lua;

        GameState state{KWCarFactory()};
        state.initOriginalData();
        state.setRaceParameters("desert track", Novice, 3);
        // Shadows are switched on before initParts, so the build creates the shadow light that is
        // checked later.
        state.mShadows = true;
        Ogre::SceneManager* scene = root->createSceneManager();
        StaticMeshProcesser track;
        Reports reports;
        const auto loadStart = std::chrono::steady_clock::now();
        const bool built = track.initParts(lua, scene, scene->getRootSceneNode()->createChildSceneNode(), true, state,
                                           nullptr, &reports);
        say("initParts took " +
            std::to_string(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart).count()) +
            " ms");
        check(built, "initParts builds the desert track");
        // Terrain maps and the terrain table are loaded only after initParts and handed to the
        // track before the collision checks run.
        track.loadTerrainMaps(state);
        TerrainLoader terrain;
        terrain.load(state);
        track.setTerrainData(terrain.getTerrainData());
        // The scene details are checked only after a successful build. A failed build is already
        // counted by the check just above.
        if(built)
            checkBuiltScene(scene, track, state, reports);
        track.queryLights();
        // Runs after the main build and its checks, so the probe textures added to "tempRes"
        // cannot disturb the texture checks of the desert scene.
        checkTextureVariants(track);

        // Behind the start line, eye height of a driver, looking along the road.
        Ogre::Camera* camera = scene->createCamera("CheckCamera");
        camera->setNearClipDistance(0.5f);
        camera->setFarClipDistance(5000.0f);
        // The eye sits at (120, 2.5, 20) and looks toward (120, 0, -30), down the road, with the
        // sky colour of the current track as the viewport background.
        Ogre::SceneNode* eye = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(120, 2.5f, 20));
        eye->attachObject(camera);
        eye->lookAt(Ogre::Vector3(120, 0, -30), Ogre::Node::TS_WORLD);
        const Ogre::ColourValue sky = state.getSTRKartwell().getTrackSkyColor(state.getTrackNameAsOriginal());
        window->addViewport(camera)->setBackgroundColour(sky);
        camera->setAspectRatio(640.0f / 480.0f);
        // The failure count is printed before rendering, because drawing continues until a stop
        // signal or the time limit.
        say("failures " + std::to_string(checks.getFailures()));

        const int result = renderUntilStopped(*root, window, maxSeconds, checks);
        return result;
    }
}

int main(int argc, char** argv)
{
    // Requires two positional arguments. The optional max-seconds value bounds how long rendering
    // runs.
    return runCheckProgram(argc, argv, "kw-scene-check PLUGINS_CFG SAMPLE_DATA_DIR [--max-seconds N]", 2,
                           [](const std::vector<std::string>& a, double maxSeconds) { return run(a[0], a[1], maxSeconds); });
}
