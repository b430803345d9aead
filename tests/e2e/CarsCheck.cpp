// kw-cars-check PLUGINS_CFG SAMPLE_DATA_DIR [--max-seconds N]
// Six of the sample data's cars on the desert track's grid, built the way a race
// builds them on the OpenGL render system: the track by initParts, the model
// pool, each car by its initModel (player's car first). The cars settle on the
// grid for a second, then the race starts and the player's car accelerates
// for three seconds while the others stand. Checks where the cars are, then
// shows the grid from above and says where each car's skin colour must show
// ("car NAME at X Y colour R G B") and where the player's car stood ("left X Y").
// Prints "[CarsCheck]: failures N"; draws until SIGTERM (exit 0, or 5 on failures).
#include "CheckProgram.h"
#include "CheckRace.h"
#include "CheckScene.h"
#include "formats/ExclusionLoader.h"
#include "formats/PHYLoader.h"
#include "formats/TEXLoader.h"
#include "formats/TerrainLoader.h"
#include "scene/ModelsPool.h"
#include "scene/StaticMeshProcesser.h"
#include "state/GameState.h"
#include "state/PausedTimer.h"
#include "support/FakeClock.h"
#include "state/STRKartwell.h"
#include "vehicles/InitialVehicleSetup.h"
#include "vehicles/KWAICar.h"
#include "vehicles/KWCarFactory.h"
#include "vehicles/KWPlayerCar.h"
#include "vehicles/Physics.h"
#include "vehicles/PhysicsVehicle.h"

#include <Ogre.h>


namespace
{
    CheckLog checks("CarsCheck");

    void say(const std::string& text) { checks.say(text); }
    void check(bool ok, const std::string& what) { checks.check(ok, what); }

    constexpr int Width = 640;
    constexpr int Height = 480;
    // The player's car and five computer cars, on every other grid slot
    // crosswise: the sample cars' contact spheres (radius 4.5 and more) reach
    // over a neighbouring slot 8 units away and would push the standing cars
    // about once the race starts.
    const char* const Characters[] = {"frantic", "cyber", "radiation", "zig", "zag", "beryl"};
    const unsigned int Slots[] = {0, 3, 4, 7, 8, 11};
    constexpr unsigned int CarCount = 6;

    void runSteps(Physics& world, FakeClock& clock, GameState& state, int steps)
    {
        const int last = world.getLastStep() + steps;
        while(world.getLastStep() < last)
        {
            clock.advance(1000 / Physics::StepsPerSecond + 1);
            world.timeStep(state);
        }
    }

    std::string text(const Ogre::Vector3& v) { return Ogre::StringConverter::toString(v); }

    // Where a point of the scene shows in the window; false when outside it.
    bool pixelOf(const Ogre::Camera* camera, const Ogre::Vector3& point, int& x, int& y)
    {
        const Ogre::Vector3 ndc = camera->getProjectionMatrix() * (camera->getViewMatrix() * point);
        x = static_cast<int>((ndc.x + 1.0f) * 0.5f * Width);
        y = static_cast<int>((1.0f - ndc.y) * 0.5f * Height);
        return x >= 0 && x < Width && y >= 0 && y < Height;
    }

    // The colour of the skin's painted quarter.
    Ogre::ColourValue paintOf(const std::string& texture)
    {
        Ogre::TexturePtr skin = Ogre::TextureManager::getSingleton().getByName(texture, "tempRes");
        if(!skin)
            return Ogre::ColourValue::ZERO;
        Ogre::Image image;
        skin->convertToImage(image);
        return image.getColourAt(image.getWidth() / 8, image.getHeight() / 8, 0);
    }

    struct Car
    {
        KWBaseCar* car;
        std::string character;
        std::string skin;
        Ogre::Vector3 start;
    };

    int run(const std::string& pluginsFile, const std::string& sampleDir, double maxSeconds)
    {
        CheckRace race(pluginsFile, sampleDir, "Kartwell Vavura cars check", checks);
        if(!race.window)
            return 2;
        Ogre::Root* root = race.root.get();
        Ogre::RenderWindow* window = race.window;
        lua_State* lua = race.lua;

        // The race's loading, in the race mode's order.
        GameState state{KWCarFactory()};
        state.initOriginalData();
        state.setRaceParameters("desert track", Novice, 3);
        Ogre::SceneManager* scene = root->createSceneManager();
        StaticMeshProcesser track;
        // The physics' time, moved by hand: every step is taken, none skipped.
        FakeClock clock;
        Physics world(&track, &clock);
        Ogre::SceneNode* raceNode = scene->getRootSceneNode()->createChildSceneNode();
        check(track.initParts(lua, scene, raceNode, true, state, &world, nullptr), "initParts builds the desert track");
        track.loadTerrainMaps(state);
        TerrainLoader terrain;
        terrain.load(state);
        track.setTerrainData(terrain.getTerrainData());
        ExclusionLoader().load(state, scene, false);
        PHYLoader().load(state);
        check(state.mInitialVehicleSetups.size() == 12,
              "start records: " + std::to_string(state.mInitialVehicleSetups.size()));
        if(state.mInitialVehicleSetups.size() != 12)
            return 5;

        check(TEXLoader().load(state.getPFLoaderData(), "data/misc", "arrow_m_3.tex", "OriginalArrow", "tempRes",
                               state.getGamma()) != nullptr,
              "the arrow's texture");
        ModelsPool pool;
        check(pool.initModels(scene, state), "the model pool reads the arrow");

        std::vector<Car> cars;
        for(unsigned int i = 0; i < CarCount; ++i)
        {
            KWBaseCar* car = i == 0 ? static_cast<KWBaseCar*>(&state.getPlayerCar())
                                    : static_cast<KWBaseCar*>(&state.getAICar(i - 1));
            const unsigned long skin = KWBaseGraphicsVehicle::nameGenTextures.getNext();
            const bool prepared = car->initModel(lua, state, scene, raceNode, &pool, &world, Characters[i],
                                                 state.mInitialVehicleSetups[Slots[i]], i > 0);
            check(prepared && car->getPhysicsVehicle(), std::string(Characters[i]) + "'s car is prepared");
            if(!prepared)
                return 5;
            cars.push_back({car, Characters[i], "Scene/Texture/Vehicle/Name" + std::to_string(skin),
                            car->getSetup().mPosition});
        }
        check(pool.getModelReads() == CarCount, "one read per car model: " + std::to_string(pool.getModelReads()));
        track.queryLights();

        // A second on the grid, then the start: the player's car accelerates.
        runSteps(world, clock, state, Physics::StepsPerSecond);
        for(const Car& c : cars)
            check(c.car->getSetup().mPosition.distance(c.start) < 0.5f,
                  c.character + "'s car stays on its slot while it waits: " + text(c.car->getSetup().mPosition));
        state.mRaceStarted = true;
        PhysicsVehicle* player = cars[0].car->getPhysicsVehicle();
        // The start signal, first gear, full throttle.
        player->setEnabled(true);
        player->gearUp();
        player->setAcceleration(1.0f);
        runSteps(world, clock, state, 3 * Physics::StepsPerSecond);

        for(size_t i = 0; i < cars.size(); ++i)
        {
            const Car& c = cars[i];
            const InitialVehicleSetup& setup = c.car->getSetup();
            const Ogre::Vector3 moved = setup.mPosition - c.start;
            say(c.character + " from " + text(c.start) + " to " + text(setup.mPosition) + ", " +
                std::to_string(c.car->getAlignedVelocitySpeedometer()) + " on the speedometer");
            check(c.car->getUpAxis().y > 0.95f, c.character + "'s car stands upright");
            const PhysicsWheels& wheels = c.car->getPhysicsVehicle()->getWheels();
            int touching = 0;
            for(unsigned int w = 0; w < 4; ++w)
                touching += wheels.getWheelCollision(w) ? 1 : 0;
            // The accelerating car may lift its front wheels.
            check(touching == 4 || (i == 0 && touching >= 2),
                  c.character + "'s car stands on its wheels: " + std::to_string(touching) + " touch the road");
            check(std::fabs(moved.y) < 0.5f, c.character + "'s car stays at the road's height");
            if(i == 0)
                check(moved.dotProduct(c.car->getForwardAxis()) > 5.0f && moved.length() > 5.0f,
                      "the player's car drove forward: " + text(moved));
            else
                check(moved.length() < 0.5f, c.character + "'s car stayed on its slot: " + text(moved));
        }

        // From above the grid, the track's forward (-z) up the picture.
        Ogre::Camera* camera = scene->createCamera("CheckCamera");
        camera->setNearClipDistance(1.0f);
        camera->setFarClipDistance(2000.0f);
        camera->setAspectRatio(static_cast<float>(Width) / Height);
        Ogre::SceneNode* eye = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(120, 100, 24));
        eye->attachObject(camera);
        eye->setOrientation(Ogre::Quaternion(Ogre::Degree(-90), Ogre::Vector3::UNIT_X));
        const Ogre::ColourValue sky = state.getSTRKartwell().getTrackSkyColor(state.getTrackNameAsOriginal());
        window->addViewport(camera)->setBackgroundColour(sky);
        eye->_update(true, false);

        for(const Car& c : cars)
        {
            int x = 0, y = 0;
            const Ogre::ColourValue paint = paintOf(c.skin);
            if(pixelOf(camera, c.car->getCarNode()->_getDerivedPosition(), x, y))
                say("car " + c.character + " at " + std::to_string(x) + " " + std::to_string(y) + " colour " +
                    std::to_string(int(paint.r * 255)) + " " + std::to_string(int(paint.g * 255)) + " " +
                    std::to_string(int(paint.b * 255)));
        }
        int x = 0, y = 0;
        if(pixelOf(camera, cars[0].start, x, y))
            say("left " + std::to_string(x) + " " + std::to_string(y));
        say("failures " + std::to_string(checks.getFailures()));

        const int result = renderUntilStopped(*root, window, maxSeconds, checks);
        return result;
    }
}

int main(int argc, char** argv)
{
    return runCheckProgram(argc, argv, "kw-cars-check PLUGINS_CFG SAMPLE_DATA_DIR [--max-seconds N]", 2,
                           [](const std::vector<std::string>& a, double maxSeconds) { return run(a[0], a[1], maxSeconds); });
}
