// kw-driven-car-check PLUGINS_CFG SAMPLE_DATA_DIR [--max-seconds N]
// The player's car driven on the sample desert track as a race drives it, on the
// OpenGL render system with the particle plug-in and the game's own media. The
// throttle key, bound as a new player's keys are, drives it off the grid while
// the race camera follows in a chase view and its back wheels throw particles
// (every surface's particles made magenta here, so they can be told from the
// scene); the cockpit view hides the car; a dropped camera stays put and turns
// toward the car; attached again it follows. The physics keeps its own time,
// one step at a time, so a slow machine draws fewer frames, never another race.
// Ends on the chase view with the particles held still, says "[DrivenCarCheck]:
// failures N" and draws that picture until SIGTERM (exit 0, or 5 on failures).
#include "CheckProgram.h"
#include "CheckRace.h"
#include "CheckScene.h"
#include "formats/PHYLoader.h"
#include "formats/ParticlesLoader.h"
#include "formats/TEXLoader.h"
#include "formats/TerrainLoader.h"
#include "scene/ModelsPool.h"
#include "scene/StaticMeshProcesser.h"
#include "state/GameState.h"
#include "support/FakeClock.h"
#include "vehicles/CameraMan.h"
#include "vehicles/KWCarFactory.h"
#include "vehicles/KWPlayerCar.h"
#include "vehicles/Physics.h"
#include "vehicles/PhysicsListener.h"

#include <Ogre.h>

#include <memory>

namespace
{
    CheckLog checks("DrivenCarCheck");

    void say(const std::string& text) { checks.say(text); }
    void check(bool ok, const std::string& what) { checks.check(ok, what); }
    std::string text(const Ogre::Vector3& v) { return Ogre::StringConverter::toString(v); }

    // The race mode's part of each step: the player's car before the cars move.
    struct BeforeStep : public PhysicsListener
    {
        BeforeStep(KWControllableCar& car, const StaticMeshProcesser& track, const GameState& state)
            : mCar(car), mTrack(track), mState(state)
        {
        }
        void timeStepBefore(Physics*) override { mCar.processFrameBeforePhysics(mTrack, mState.mRaceStarted); }

        KWControllableCar& mCar;
        const StaticMeshProcesser& mTrack;
        const GameState& mState;
    };

    // Physics steps, a frame drawn after every third one; false when the window closed.
    class Driver
    {
    public:
        Driver(Ogre::Root& root, Ogre::RenderWindow* window, Physics& world, FakeClock& clock, GameState& state)
            : mRoot(root), mWindow(window), mWorld(world), mClock(clock), mState(state)
        {
        }

        bool steps(int count)
        {
            for(int i = 0; i < count; ++i)
            {
                mClock.advance(1000 / Physics::StepsPerSecond + 1);
                mWorld.timeStep(mState);
                if(i % 3 == 2 && !CheckScene::renderFrame(mRoot, mWindow))
                    return false;
            }
            return CheckScene::renderFrame(mRoot, mWindow);
        }

    private:
        Ogre::Root& mRoot;
        Ogre::RenderWindow* mWindow;
        Physics& mWorld;
        FakeClock& mClock;
        GameState& mState;
    };

    // Window pixels where the magenta particles show over the scene.
    size_t particlePixels(Ogre::RenderWindow* window)
    {
        Ogre::Image image(Ogre::PF_BYTE_RGB, window->getWidth(), window->getHeight());
        window->copyContentsToMemory(image.getPixelBox(), image.getPixelBox());
        size_t count = 0;
        for(uint32_t y = 0; y < image.getHeight(); ++y)
            for(uint32_t x = 0; x < image.getWidth(); ++x)
            {
                const Ogre::ColourValue c = image.getColourAt(x, y, 0);
                if(c.r - c.g > 0.25f && c.b - c.g > 0.25f)
                    ++count;
            }
        return count;
    }

    // Checks the chase camera: behind the car, above it, looking up past it.
    void checkChase(const KWPlayerCar& car, const Ogre::Camera* camera, const std::string& when)
    {
        const Ogre::Vector3 carAt = car.getCarNode()->_getDerivedPosition();
        const Ogre::Vector3 eye = camera->getDerivedPosition();
        const float behind = (carAt - eye).dotProduct(car.getForwardAxis());
        check(behind > 3.0f && behind < 40.0f, when + ", the camera follows " + std::to_string(behind) +
                                                   " units behind the car (car " + text(carAt) + ", camera " +
                                                   text(eye) + ")");
        check(eye.y > carAt.y, when + ", the camera looks down on the car");
        check(camera->getDerivedDirection().dotProduct((carAt - eye).normalisedCopy()) > 0.7f &&
                  camera->getDerivedDirection().y > 0.0f,
              when + ", the camera looks up over the car ahead of it");
    }

    int run(const std::string& pluginsFile, const std::string& sampleDir, double maxSeconds)
    {
        CheckRace race(pluginsFile, sampleDir, "Kartwell Vavura driven car check", checks);
        if(!race.window)
            return 2;
        Ogre::Root* root = race.root.get();
        Ogre::RenderWindow* window = race.window;
        lua_State* lua = race.lua;

        GameState state{KWCarFactory()};
        state.initOriginalData();
        state.setDefaultKeyCodeMappers();
        state.setRaceParameters("desert track", Novice, 3);
        Ogre::SceneManager* scene = root->createSceneManager();
        Ogre::SceneNode* raceNode = scene->getRootSceneNode()->createChildSceneNode();
        StaticMeshProcesser track;
        FakeClock clock;
        Physics world(&track, &clock);
        Driver driver(*root, window, world, clock, state);
        check(track.initParts(lua, scene, raceNode, true, state, &world, nullptr), "the desert track builds");
        track.loadTerrainMaps(state);
        TerrainLoader terrain;
        terrain.load(state);
        track.setTerrainData(terrain.getTerrainData());
        PHYLoader().load(state);
        ParticlesLoader().load(state);
        check(state.mParticles.size() == 16 && !state.mInitialVehicleSetups.empty(), "start records and particle table");
        if(state.mInitialVehicleSetups.empty())
            return 5;
        for(Particle& particle : state.mParticles)
        {
            particle.mColour = Ogre::ColourValue(1.0f, 0.0f, 1.0f, 1.0f);
            particle.mEmits = true;
        }

        check(TEXLoader().load(state.getPFLoaderData(), "data/misc", "arrow_m_3.tex", "OriginalArrow", "tempRes",
                               state.getGamma()) != nullptr,
              "the arrow's texture");
        ModelsPool pool;
        check(pool.initModels(scene, state), "the car models load");
        KWPlayerCar& car = state.getPlayerCar();
        BeforeStep before(car, track, state);
        world.addListener(&before);
        InitialVehicleSetup setup = state.mInitialVehicleSetups.front();
        const bool prepared = car.initModel(lua, state, scene, raceNode, &pool, &world, "frantic", setup, true);
        check(prepared && car.getWheelParticles(0) && car.getWheelParticles(1), "the player's car is prepared");
        if(!prepared || !car.getWheelParticles(0) || !car.getWheelParticles(1))
            return 5;
        track.queryLights();

        // The race's camera, on the node that holds the track, as the race makes it.
        Ogre::Camera* camera = scene->createCamera("RaceCamera");
        camera->setNearClipDistance(0.5f);
        camera->setFarClipDistance(5000.0f);
        raceNode->attachObject(camera);
        Ogre::Viewport* viewport = window->addViewport(camera);
        viewport->setBackgroundColour(state.getSkyColour());
        // The race's wide view: the chase views look up over the car, which
        // shows low in the picture.
        camera->setAspectRatio(float(viewport->getActualWidth()) / float(viewport->getActualHeight()) / 1.3333334f);
        camera->setFOVy(Ogre::Degree(90.0f));
        CameraMan cameraMan(camera, track, CameraChaseLow);
        car.mCameraMan = &cameraMan;

        // A second on the grid, then the start and the throttle key.
        bool open = driver.steps(Physics::StepsPerSecond);
        const Ogre::Vector3 start = car.getSetup().mPosition;
        state.mRaceStarted = true;
        car.raceStarted();
        car.keyDown(state.getKeyCode(Accelerate), state);
        check(car.mIsAcc, "the throttle key opens the throttle");
        open = open && driver.steps(2 * Physics::StepsPerSecond);
        const float moved = (car.getSetup().mPosition - start).dotProduct(car.getForwardAxis());
        check(moved > 5.0f, "the car drove forward " + std::to_string(moved) + " units in 2 s");
        checkChase(car, camera, "accelerating");
        check(raceNode->getPosition() == Ogre::Vector3::ZERO, "the track's node stays put");
        check(car.getWheelParticles(0)->getEmitting() && car.getWheelParticles(1)->getEmitting(),
              "both back wheels throw particles");

        // The cockpit view hides the car and sits in it.
        cameraMan.setCameraPositionType(CameraCockpit);
        open = open && driver.steps(2);
        check(!car.getEntity(0)->getVisible() && !car.getEntity(4)->getVisible(), "the cockpit view hides the car");
        check(camera->getDerivedPosition().distance(car.getCarNode()->_getDerivedPosition()) < 3.0f,
              "the cockpit camera rides in the car");

        // Dropped, the camera stays where it was and turns toward the car.
        cameraMan.setCameraPositionType(CameraChaseHigh);
        open = open && driver.steps(2);
        check(car.getEntity(0)->getVisible(), "a chase view shows the car again");
        car.mCameraAttached = false;
        const Ogre::Vector3 droppedAt = camera->getDerivedPosition();
        open = open && driver.steps(Physics::StepsPerSecond / 2);
        check(camera->getDerivedPosition() == droppedAt &&
                  camera->getParentSceneNode()->getAutoTrackTarget() == car.getCarNode(),
              "the dropped camera stays and turns toward the car");

        // Attached again, the low chase view follows; the particles are held
        // still for the harness's screenshot.
        car.mCameraAttached = true;
        cameraMan.setCameraPositionType(CameraChaseLow);
        open = open && driver.steps(Physics::StepsPerSecond);
        checkChase(car, camera, "attached again");
        for(unsigned int i = 0; i < 2; ++i)
            car.getWheelParticles(i)->setSpeedFactor(0.0f);
        open = open && CheckScene::renderFrame(*root, window);
        check(open, "the window stays open");
        const size_t throwing[2] = {car.getWheelParticles(0)->getNumParticles(),
                                    car.getWheelParticles(1)->getNumParticles()};
        check(throwing[0] > 0 && throwing[1] > 0, "particles behind both back wheels: " +
                                                      std::to_string(throwing[0]) + " and " +
                                                      std::to_string(throwing[1]));
        const size_t pixels = particlePixels(window);
        check(pixels > 100, std::to_string(pixels) + " magenta pixels show the particles");
        say("failures " + std::to_string(checks.getFailures()));

        const int result = renderUntilStopped(*root, window, maxSeconds, checks);
        world.removeListener(&before);
        car.clear();
        return result;
    }
}

int main(int argc, char** argv)
{
    return runCheckProgram(argc, argv, "kw-driven-car-check PLUGINS_CFG SAMPLE_DATA_DIR [--max-seconds N]", 2,
                           [](const std::vector<std::string>& a, double maxSeconds) { return run(a[0], a[1], maxSeconds); });
}
