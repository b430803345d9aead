// kw-weapons-check PLUGINS_CFG SAMPLE_DATA_DIR [--max-seconds N]
// The weapons on the sample data's desert track, drawn on the OpenGL render
// system with the particle plug-in and the game's own particle templates and
// materials: a fireball in flight and its explosion, a bomb at rest and its
// blast. Each is looked at from close by, and drawn once with and once without
// the weapon: the pixels that change are the weapon's. Then fireballs fly past
// the camera until SIGTERM, for the harness's picture.
// Prints "[WeaponsCheck]: failures N"; exit 0, or 5 on failures.
#include "CheckProgram.h"
#include "CheckScene.h"
#include "app/CustomSceneManagerFactory.h"
#include "platform/PluginRoot.h"
#include "scene/StaticMeshProcesser.h"
#include "state/GameState.h"
#include "support/PhysicsCars.h"
#include "vehicles/CheatBombs.h"
#include "vehicles/CheatBurns.h"
#include "vehicles/Cheats.h"
#include "vehicles/KWCarFactory.h"
#include "vehicles/Physics.h"
#include "vehicles/PhysicsVehicle.h"

#include <Ogre.h>

extern "C"
{
#include <lauxlib.h>
#include <lualib.h>
}

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace
{
    CheckLog checks("WeaponsCheck");

    void say(const std::string& text) { checks.say(text); }
    void check(bool ok, const std::string& what) { checks.check(ok, what); }

    class Viewer
    {
    public:
        Viewer(Ogre::Root& root, Ogre::RenderWindow* window, Ogre::SceneManager* scene) : mRoot(root), mWindow(window)
        {
            Ogre::Camera* camera = scene->createCamera("WeaponsCamera");
            camera->setNearClipDistance(0.5f);
            camera->setFarClipDistance(5000.0f);
            camera->setAspectRatio(640.0f / 480.0f);
            mEye = scene->getRootSceneNode()->createChildSceneNode();
            mEye->attachObject(camera);
            window->addViewport(camera)->setBackgroundColour(Ogre::ColourValue(0.3f, 0.45f, 0.7f));
            Ogre::ControllerManager::getSingleton().setFrameDelay(1.0f / 60.0f);
        }

        // From `distance` away on the side (+z: both weapons fly along x), a little above.
        void lookAt(const Ogre::Vector3& scenePoint, float distance)
        {
            mEye->setPosition(scenePoint + Ogre::Vector3(0.0f, distance * 0.3f, distance));
            mEye->lookAt(scenePoint, Ogre::Node::TS_WORLD);
        }

        // Frames for a while of particle time. Every frame counts as 1/60 s
        // however long the busy machine took to draw it, so the flames are as
        // big on every run.
        bool draw(double seconds)
        {
            for(int frame = 0; frame < int(seconds * 60.0 + 0.5); ++frame)
            {
                if(!CheckScene::renderFrame(mRoot, mWindow))
                    return false;
            }
            return true;
        }

        // Pixels that change when the node is hidden for a frame; the frame with
        // the node is written to picture.png.
        size_t pixelsOf(Ogre::SceneNode* node, const std::string& picture)
        {
            if(!node)
                return 0;
            const std::vector<unsigned char> shown = grab();
            // Kept beside Ogre.log for whoever looks at the run.
            mWindow->writeContentsToFile(picture + ".png");
            node->setVisible(false);
            const std::vector<unsigned char> hidden = grab();
            node->setVisible(true);
            size_t changed = 0;
            for(size_t i = 0; i + 2 < shown.size(); i += 3)
            {
                int d = 0;
                for(size_t c = 0; c < 3; ++c)
                    d += std::abs(int(shown[i + c]) - int(hidden[i + c]));
                changed += d > 40 ? 1 : 0;
            }
            return changed;
        }

    private:
        std::vector<unsigned char> grab()
        {
            CheckScene::renderFrame(mRoot, mWindow);
            std::vector<unsigned char> pixels(size_t(mWindow->getWidth()) * mWindow->getHeight() * 3);
            Ogre::PixelBox box(mWindow->getWidth(), mWindow->getHeight(), 1, Ogre::PF_BYTE_RGB, pixels.data());
            mWindow->copyContentsToMemory(box, box);
            return pixels;
        }

        Ogre::Root& mRoot;
        Ogre::RenderWindow* mWindow;
        Ogre::SceneNode* mEye;
    };

    Ogre::Vector3 sceneOf(const Ogre::Vector3& physics) { return Ogre::Vector3(physics.x, physics.y, -physics.z); }

    void checkParticles(const CheatWeapon& weapon, const std::string& templateName, const std::string& materials)
    {
        Ogre::ParticleSystem* system = weapon.getParticleSystem();
        check(system && system->getResourceGroupName() == "tempRes" && system->getNumEmitters() > 0 &&
                  system->getNumAffectors() > 0,
              weapon.getName() + " draws " + templateName + " in tempRes with an emitter and a fader");
        if(!system)
            return;
        // The system finds its materials in its own group only.
        const Ogre::MaterialPtr material =
            Ogre::MaterialManager::getSingleton().getByName(system->getMaterialName(), "tempRes");
        check(material && material->getName().rfind(materials, 0) == 0 &&
                  material->getTechnique(0)->getPass(0)->getNumTextureUnitStates() == 2,
              weapon.getName() + " draws with its own material " + system->getMaterialName());
    }

    int run(const std::string& pluginsFile, const std::string& sampleDir, double maxSeconds)
    {
        const std::filesystem::path config = std::filesystem::path(pluginsFile).parent_path();
        auto root = std::make_unique<platform::PluginRoot>(pluginsFile, "", "Ogre.log");
        Ogre::RenderWindow* window = CheckScene::openWindow(*root, "Kartwell Vavura weapons check");
        if(!window)
            return 2;
        CustomSceneManagerFactory factory;
        root->addSceneManagerFactory(&factory);
        CheckScene::addRaceResources(sampleDir, config.string());
        check(Ogre::ParticleSystemManager::getSingleton().getTemplate("Particle/Burn") &&
                  Ogre::ParticleSystemManager::getSingleton().getTemplate("Particle/Bomb"),
              "the particle templates Particle/Burn and Particle/Bomb");

        lua_State* lua = luaL_newstate();
        luaL_openlibs(lua);
        check(luaL_dofile(lua, (config / "Main.lua").string().c_str()) == 0, "Main.lua runs");
        GameState state{KWCarFactory()};
        state.initOriginalData();
        state.setRaceParameters("desert track", Novice, 3);
        Ogre::SceneManager* scene = root->createSceneManager(CustomSceneManagerFactory::FACTORY_TYPE_NAME);
        StaticMeshProcesser track;
        check(track.initParts(lua, scene, scene->getRootSceneNode()->createChildSceneNode(), true, state, nullptr,
                              nullptr),
              "the desert track is built");
        Viewer viewer(*root, window, scene);

        // Two cars on the sand inside the ring: one shoots out over the road
        // (a little upwards, into the open), one throws towards the mesa.
        Physics world(&track);
        PhysicsCars::Car shooterCar(false), throwerCar(false);
        InitialVehicleSetup setup = PhysicsCars::plainSetup();
        setup.mCollisionRadius = 4.5f;
        setup.mPosition = Ogre::Vector3(60.0f, 1.0f, -20.0f);
        setup.mOrientation = Ogre::Quaternion(Ogre::Degree(-90), Ogre::Vector3::UNIT_Y) *
                             Ogre::Quaternion(Ogre::Degree(8), Ogre::Vector3::UNIT_X);
        PhysicsVehicle* shooter = shooterCar.initPhysicalModel(&world, nullptr, nullptr, setup, InputType_Keyboard);
        setup.mPosition = Ogre::Vector3(90.0f, 1.0f, 40.0f);
        setup.mOrientation = Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);
        PhysicsVehicle* thrower = throwerCar.initPhysicalModel(&world, nullptr, nullptr, setup, InputType_Keyboard);

        // The track has fog: the fog-aware material.
        Cheats cheats(&track, scene, nullptr, true, nullptr);
        const CheatBurn& burn = cheats.getBurns().at(0);
        const CheatBomb& bomb = cheats.getBombs().at(0);
        const auto stepBurns = [&] { cheats.getBurns().timeStepForVehicle(shooter, world.getVehicles()); };
        const auto stepBombs = [&] { cheats.getBombs().timeStepForVehicle(thrower, world.getVehicles()); };

        cheats.createBurnByPlayer(shooter);
        check(burn.getRange() == 1000.0f, "the fireball flies into the open: range " + std::to_string(burn.getRange()));
        for(int k = 0; k < 10; ++k)
            stepBurns();
        viewer.lookAt(sceneOf(burn.getPosition()), 25.0f);
        viewer.draw(0.6);
        checkParticles(burn, "Particle/Burn", "Cheats/CheatBurn/Particle/Material");
        const size_t flame = viewer.pixelsOf(burn.getNode(), "fireball");
        say("fireball in flight: " + std::to_string(flame) + " pixels");
        check(flame > 300, "the fireball's flame shows");

        while(!burn.isExploded())
            stepBurns();
        viewer.lookAt(sceneOf(burn.getPosition()), 40.0f);
        viewer.draw(0.15);
        const size_t blast = viewer.pixelsOf(burn.getNode(), "fireball_explosion");
        say("fireball's explosion: " + std::to_string(blast) + " pixels");
        check(blast > flame, "the fireball's explosion is larger than its flame");

        cheats.createBombByPlayer(thrower);
        int steps = 0;
        while(bomb.isMoving() && steps < 200)
        {
            stepBombs();
            ++steps;
        }
        check(!bomb.isMoving(), "the bomb comes to rest after " + std::to_string(steps) + " steps");
        viewer.lookAt(sceneOf(bomb.getPosition()), 15.0f);
        viewer.draw(0.6);
        checkParticles(bomb, "Particle/Bomb", "Cheats/CheatBomb/Particle/Material");
        const size_t resting = viewer.pixelsOf(bomb.getNode(), "bomb");
        say("bomb at rest: " + std::to_string(resting) + " pixels");
        check(resting > 20, "the resting bomb glows");
        while(!bomb.isExploded())
            stepBombs();
        viewer.lookAt(sceneOf(bomb.getPosition()), 40.0f);
        viewer.draw(0.1);
        const size_t bang = viewer.pixelsOf(bomb.getNode(), "bomb_blast");
        say("bomb's blast: " + std::to_string(bang) + " pixels");
        check(bang > 300, "the bomb's blast shows");
        say("failures " + std::to_string(checks.getFailures()));

        // For the picture: fireballs past the camera, one step a frame.
        viewer.lookAt(Ogre::Vector3(100.0f, 8.0f, -20.0f), 40.0f);
        const int result = renderUntilStopped(*root, window, maxSeconds, checks, [&] {
            if(!burn.isActive())
                cheats.createBurnByPlayer(shooter);
            stepBurns();
        });
        root->destroySceneManager(scene);
        root.reset();
        lua_close(lua);
        return result;
    }
}

int main(int argc, char** argv)
{
    return runCheckProgram(argc, argv, "kw-weapons-check PLUGINS_CFG SAMPLE_DATA_DIR [--max-seconds N]", 2,
                           [](const std::vector<std::string>& a, double maxSeconds) { return run(a[0], a[1], maxSeconds); });
}
