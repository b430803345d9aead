// A car's set-up from its files: the three levels of "params.str" and
// "graphs.str", "car_misc.str" and the catalogue's keys, the older game's sign
// conventions, and files that would put a zero divisor or a value that is not a
// number into the physics, which refuse the car with one critical line. Then the
// car in a race: prepared in order, placed, read out, and its body bent over
// its wheels after every step.
#include "vehicles/KWBaseCar.h"

#include "SampleCars.h"
#include "scene/StaticMeshProcesser.h"
#include "state/STRKartwell.h"
#include "support/CarScene.h"
#include "support/CollisionModels.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/MeshFixture.h"
#include "support/PhysicsCars.h"
#include "support/SettingsFixture.h"
#include "vehicles/KWControllableCar.h"
#include "vehicles/Physics.h"
#include "vehicles/PhysicsVehicle.h"
#include "writers/STRWriter.h"

#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <map>
#include <sstream>

namespace
{
    using Keys = std::map<std::string, std::string>;

    // The global keys of a settings text.
    Keys keysOf(const std::string& iniText)
    {
        // Splits each line at " = "; a trailing '\r' is cut off first so CRLF texts give clean
        // values. Lines without " = ", such as section headers, are skipped, and a repeated key
        // keeps its last value.
        Keys keys;
        std::istringstream in(iniText);
        std::string line;
        while(std::getline(in, line))
        {
            if(!line.empty() && line.back() == '\r')
                line.pop_back();
            const size_t equals = line.find(" = ");
            if(equals != std::string::npos)
                keys[line.substr(0, equals)] = line.substr(equals + 3);
        }
        return keys;
    }

    // Rebuilds a settings text from the map, writing the keys in the map's sorted order.
    std::string textOf(const Keys& keys)
    {
        IniText ini;
        for(const auto& [key, value] : keys)
            ini.set(key, value);
        return ini.str();
    }

    // In lookup order: the car's own folder, the global folder for the track, then the global
    // default; load replaces the middle entry with the track's own subdirectory.
    const char* const LevelFolders[3] = {"data/cars/testcar/data/default", "data/cars/global/data/desert",
                                         "data/cars/global/data/default"};

    // The files of one car. An empty level is a file that is not there.
    struct CarFiles
    {
        // The sample cars' files: a car that the checks accept.
        CarFiles()
        {
            // The car's own params go in level 0 and the global params and graphs in level 2;
            // level 1 stays empty, so load writes no file for it.
            params[0] = keysOf(SampleCars::paramsText(false));
            params[2] = keysOf(SampleCars::globalParamsText());
            graphs[2] = keysOf(SampleCars::globalGraphsText());
        }
        // Removes the key from every level, then sets it where given.
        void place(const std::string& key, const std::string& level1, const std::string& level2 = "",
                   const std::string& level3 = "", bool graph = false)
        {
            // graph chooses which of the two chains of three levels is edited. Erasing first means
            // that an empty value leaves the key missing at that level.
            Keys* chain = graph ? graphs : params;
            const std::string values[3] = {level1, level2, level3};
            for(int level = 0; level < 3; ++level)
            {
                chain[level].erase(key);
                if(!values[level].empty())
                    chain[level][key] = values[level];
            }
        }

        Keys params[3], graphs[3];
        // The gravity value the tests read back as mGravityForce.
        Keys misc{{"gravity force", "0.016"}};
        std::string trackSubDirectory = "data\\cars\\global\\data\\desert";
        // The drive options' oversteer factor; when empty, load writes no such key.
        std::string oversteer = "2";
    };

    class KWBaseCarTest : public ::testing::Test
    {
    protected:
        // Packs a fresh archive on every call; a level with no keys is not packed, so it stands
        // for a missing file. The result is what loadCarFiles returns.
        bool load(const CarFiles& files, const std::string& carId = "test car", AIStrength strength = Advanced)
        {
            SettingsFixture fixture;
            IniText kartwell;
            kartwell.section("test car parameters").set("base directory", "data\\cars\\testcar");
            kartwell.section("supercar parameters").set("base directory", "data\\cars\\testcar");
            // The catalogue gives the track's data subdirectory with backslashes; only its last
            // part picks the level-2 folder.
            kartwell.section("test track parameters").set("data subdirectory", files.trackSubDirectory);
            if(!files.oversteer.empty())
                kartwell.section("drive options").set("oversteer", files.oversteer);
            fixture.pack("", "kartwell.str", kartwell.str());
            // For example "data\\cars\\global\\data\\desert" gives "desert", and so
            // "data/cars/global/data/desert"; an empty subdirectory gives the bare
            // "data/cars/global/data/".
            const std::string level2 = "data/cars/global/data/" + STRKartwellSubDir(files.trackSubDirectory);
            const std::string folders[3] = {LevelFolders[0], level2, LevelFolders[2]};
            for(int level = 0; level < 3; ++level)
            {
                if(!files.params[level].empty())
                    fixture.pack(folders[level], "params.str", textOf(files.params[level]));
                if(!files.graphs[level].empty())
                    fixture.pack(folders[level], "graphs.str", textOf(files.graphs[level]));
            }
            if(!files.misc.empty())
                fixture.pack("data/misc", "car_misc.str", textOf(files.misc));
            STRKartwell catalogue;
            catalogue.parse(fixture.archive());
            // Loads into the test's own car, set-up and world, so several loads in one test
            // overwrite the same set-up.
            return car.loadCarFiles(fixture.archive(), catalogue, carId, "test track", strength, setup, &world);
        }

        // The text after the last backslash, or the whole path when there is none.
        static std::string STRKartwellSubDir(const std::string& path)
        {
            const size_t slash = path.find_last_of('\\');
            return slash == std::string::npos ? path : path.substr(slash + 1);
        }

        LogCapture log;
        KWControllableCar car;
        InitialVehicleSetup setup;
        Physics world{nullptr};
    };
}

TEST_F(KWBaseCarTest, EachKeyFromTheFirstLevelThatHasIt)
{
    const struct
    {
        const char* key;
        const char* levels[3];
        // A pointer to a member, so one table can check a different set-up field in each row.
        float InitialVehicleSetup::*field;
        float expected;
    } cases[] = {
        {"mass", {"60", "55", "50"}, &InitialVehicleSetup::mMass, 60.0f},
        {"mass", {"", "55", "50"}, &InitialVehicleSetup::mMass, 55.0f},
        {"mass", {"", "", "50"}, &InitialVehicleSetup::mMass, 50.0f},
        {"mass", {"heavy", "55", "50"}, &InitialVehicleSetup::mMass, 55.0f},   // not a number: next level
        {"turn finish", {"", "", ""}, &InitialVehicleSetup::mTurnFinish, 0.0f},
        {"gear rev ratio", {"", "0.002", ""}, &InitialVehicleSetup::mGearRevRatio, 0.002f},
        // Geometry comes from the car's own file only.
        {"body radius", {"", "0.7", "0.7"}, &InitialVehicleSetup::mBodyRadius, 0.0f},
        {"body radius", {"0.5", "0.7", "0.7"}, &InitialVehicleSetup::mBodyRadius, 0.5f},
    };
    for(const auto& c : cases)
    {
        CarFiles files;
        files.place(c.key, c.levels[0], c.levels[1], c.levels[2]);
        ASSERT_TRUE(load(files)) << c.key;
        EXPECT_FLOAT_EQ(c.expected, setup.*(c.field)) << c.key << " " << c.levels[0] << "|" << c.levels[1];
        if(c.field == &InitialVehicleSetup::mMass)
        {
            // The inverse mass is derived on load: 60 gives 1/60.
            EXPECT_FLOAT_EQ(1.0f / c.expected, setup.mInverseMass);
        }
    }

    // A vector whose own text is no vector does not fall through: its parts stay 0.
    CarFiles files;
    files.place("cockpit", "{left,up}", "{1,2,3}");
    files.place("core base", "", "{1,2,3}", "{4,5,6}");
    ASSERT_TRUE(load(files));
    EXPECT_EQ(Ogre::Vector3::ZERO, setup.mCockpit);
    // Level 1's {1,2,3} wins over level 3, and its z is stored negated.
    EXPECT_EQ(Ogre::Vector3(1, 2, -3), setup.mCoreBase);

    // A curve's samples and scales are looked up key by key.
    files.place("Steer", "{0,0.5,1}", "", "", true);
    files.place("Steer vscale", "", "", "2", true);
    // Each scale key has its own lookup: vscale is found only at level 3 (2), while hscale takes
    // level 0's 4 over level 3's 5.
    files.place("Steer hscale", "4", "", "5", true);
    ASSERT_TRUE(load(files));
    EXPECT_EQ((std::vector<float>{0.0f, 0.5f, 1.0f}), setup.mSteer.getSamples());
    EXPECT_FLOAT_EQ(4.0f, setup.mSteer.getXScale());
    EXPECT_FLOAT_EQ(2.0f, setup.mSteer.getYScale());
}

TEST_F(KWBaseCarTest, OneFileAloneAndAnEmptyDataSubdirectory)
{
    // Everything in the car's own files.
    CarFiles alone;
    // emplace skips keys that are already there, so the car's own values win where both files have
    // a key.
    for(const auto& [key, value] : alone.params[2])
        alone.params[0].emplace(key, value);
    alone.graphs[0] = alone.graphs[2];
    alone.params[2].clear();
    alone.graphs[2].clear();
    // With both files in level 0 and the global levels empty, the load must still succeed and find
    // the global values.
    ASSERT_TRUE(load(alone));
    EXPECT_FLOAT_EQ(50.0f, setup.mMass);
    EXPECT_FLOAT_EQ(0.016f, setup.mGravityForce);
    EXPECT_EQ(11u, setup.mRevPower.getSamples().size());

    // A track without a data subdirectory reads its second level from the global folder itself.
    CarFiles files;
    // With an empty subdirectory, level 1 becomes the global data folder itself, where the 65 is
    // packed.
    files.trackSubDirectory = "";
    files.place("mass", "", "65", "50");
    ASSERT_TRUE(load(files));
    EXPECT_FLOAT_EQ(65.0f, setup.mMass);
}

TEST_F(KWBaseCarTest, SignConventionsAndDerivedValues)
{
    CarFiles files;
    files.place("centre of gravity", "{1,2,3}");
    files.place("cockpit", "{1,2,3}");
    files.place("roof back", "{1,2,3}");
    files.place("roof front", "{4,5,6}");
    files.place("roof back radius", "0.2");
    files.place("roof front radius", "0.3");
    files.place("wheel radii", "{0.3,0.4}");
    files.place("wheelbase back", "{0.8,-0.2,-1}");
    files.place("wheelbase front", "{0.9,-0.1,1.2}");
    files.place("easy_oversteer", "0.5");
    // The start record is at (1, 2, 3), turned 90 degrees about x.
    setup.mStartTransform.makeTransform(Ogre::Vector3(1, 2, 3), Ogre::Vector3::UNIT_SCALE,
                                        Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_X));
    ASSERT_TRUE(load(files, "test car", Novice));

    // Different keys flip different axes: the centre of gravity negates x and y, while the cockpit
    // negates only z.
    EXPECT_EQ(Ogre::Vector3(-1, -2, 3), setup.mCentreOfGravity);
    EXPECT_EQ(Ogre::Vector3(1, 2, -3), setup.mCockpit);
    // Each roof point gives two corners, the second mirrored in x: back makes 0 and 1, front makes
    // 2 and 3.
    EXPECT_EQ(Ogre::Vector3(1, 2, 3), setup.mRoofPosition[0]);
    EXPECT_EQ(Ogre::Vector3(-1, 2, 3), setup.mRoofPosition[1]);
    EXPECT_EQ(Ogre::Vector3(4, 5, 6), setup.mRoofPosition[2]);
    EXPECT_EQ(Ogre::Vector3(-4, 5, 6), setup.mRoofPosition[3]);
    EXPECT_FLOAT_EQ(0.2f, setup.mRoofRadius[1]);
    EXPECT_FLOAT_EQ(0.3f, setup.mRoofRadius[2]);
    // Written {front,back}.
    const float radii[4] = {0.4f, 0.4f, 0.3f, 0.3f};
    for(int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(radii[i], setup.mWheelRadius[i]) << i;
    // Wheels about the stored centre of gravity (-1, -2, 3), z turned round.
    const Ogre::Vector3 wheels[4] = {{-0.2f, -2.2f, 4.0f}, {-1.8f, -2.2f, 4.0f}, {-0.1f, -2.1f, 1.8f},
                                     {-1.9f, -2.1f, 1.8f}};
    for(int i = 0; i < 4; ++i)
        EXPECT_TRUE(wheels[i].positionEquals(setup.mWheelPosition[i], 1e-5f)) << i << " " << setup.mWheelPosition[i];

    // The start pose: the record's position, its turn about x mirrored to -x.
    EXPECT_TRUE(setup.mPosition.positionEquals(Ogre::Vector3(1, 2, 3), 1e-5f));
    EXPECT_TRUE(setup.mOrientation.equals(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::NEGATIVE_UNIT_X),
                                          Ogre::Degree(0.1f)))
        << setup.mOrientation;

    EXPECT_FLOAT_EQ(-0.01f, setup.mAimTilt);
    // 0.5 from easy_oversteer times the factor 2 from the drive options.
    EXPECT_FLOAT_EQ(0.5f * 2.0f, setup.mOversteer) << "a Novice race: easy_oversteer x the drive options' factor";
    EXPECT_FLOAT_EQ(0.016f, setup.mGravityForce);
    EXPECT_FLOAT_EQ(6800.0f, setup.mChangeUp[0]);
    EXPECT_FLOAT_EQ(3400.0f, setup.mChangeDown[3]);
    EXPECT_FLOAT_EQ(8.6f, setup.mRevRatio[3]);
    // The world's car-to-car curves are the car's.
    EXPECT_EQ(7u, world.mCollisionDD.getSamples().size());
    EXPECT_FLOAT_EQ(0.2f, world.mCollisionVDV.getXScale());

    // Loading again into the same set-up, now as "supercar" at Expert, replaces the tilt and the
    // oversteer.
    ASSERT_TRUE(load(files, "supercar", Expert));
    EXPECT_FLOAT_EQ(0.02f, setup.mAimTilt);
    EXPECT_FLOAT_EQ(2.0f, setup.mOversteer) << "other strengths: the factor alone";
    // With the factor empty, kartwell.str gets no drive options section at all.
    files.oversteer = "";
    ASSERT_TRUE(load(files, "supercar", Novice));
    EXPECT_FLOAT_EQ(0.0f, setup.mOversteer) << "without the factor there is no oversteer";
    // None of the three loads logged a critical line.
    EXPECT_EQ(0u, log.criticalCount());
}

TEST_F(KWBaseCarTest, ShortEngineSoundCurvesHoldTheirLastPoint)
{
    CarFiles files;
    // Frequency 1 gets only two samples, at level 3, with an x scale of 2; volume 2 is removed
    // from every level.
    files.place("frequency 1", "", "", "{0.5,0.7}", true);
    files.place("frequency 1 hscale", "", "", "2", true);
    files.place("volume 2", "", "", "", true);
    ASSERT_TRUE(load(files));
    // Cleared so that only the lines written by readSoundCurves are counted.
    log.clear();
    car.readSoundCurves();

    for(float revs : {0.0f, 1000.0f, 1500.0f, 5500.0f, 10000.0f, 20000.0f})
    {
        SCOPED_TRACE(revs);
        // From 1000 revs up, every value equals that of the second and last given sample; volume 2
        // gives 0 everywhere.
        EXPECT_FLOAT_EQ(revs < 1000.0f ? 1.0f : 1.4f, car.getPitchCurve(1).valueAt(revs));
        EXPECT_EQ(0.0f, car.getGainCurve(2).valueAt(revs)) << "no list at all";
    }
    EXPECT_FLOAT_EQ(2.6f, car.getPitchCurve(0).valueAt(10000.0f)) << "a whole list is read as it stands";
    EXPECT_FLOAT_EQ(0.4f, car.getGainCurve(0).valueAt(3000.0f));
    // Exactly two curves log the short-list warning, one of them naming frequency 1's 2 of 11
    // samples.
    EXPECT_EQ(2u, log.count("the rest hold the last"));
    EXPECT_TRUE(log.contains("\"frequency 1\" has 2 of 11"));
}

TEST_F(KWBaseCarTest, FilesThatWouldBreakThePhysicsRefuseTheCar)
{
    const struct
    {
        const char* key;
        const char* value;   // in every level; empty: missing everywhere
        bool graph;
        const char* named;   // the key the critical line names
    } cases[] = {
        {"mass", "0", false, "mass"},
        {"mass", "-50", false, "mass"},
        {"moment of inertia", "{nan,50,20}", false, "moment of inertia"},
        {"moment of inertia", "{40,0,20}", false, "moment of inertia"},
        {"centre of gravity", "{inf,0,0}", false, "centre of gravity"},
        {"wheel radii", "{nan,0.35}", false, "wheel radii"},
        {"rev ratio", "{2.86,0,6.3,8.6}", false, "rev ratio"},
        {"change up", "{1,nan,1,1}", false, "change up"},
        {"gear rev ratio", "nan", false, "gear rev ratio"},
        {"velocity scale", "", false, "velocity scale"},
        {"acceleration factor", "0", false, "acceleration factor"},
        {"rev power hscale", "0", true, "rev power"},
        {"traction for velocity 3 vscale", "", true, "traction for velocity 3"},
    };
    for(const auto& c : cases)
    {
        CarFiles files;
        // The same value in every level, so no level can stand in for another; an empty value
        // removes the key everywhere.
        files.place(c.key, c.value, c.value, c.value, c.graph);
        log.clear();
        // A marker value: a refused load must not write the set-up at all.
        setup.mMass = 123.0f;
        EXPECT_FALSE(load(files)) << c.key << " " << c.value;
        EXPECT_EQ(1u, log.criticalCount()) << c.key;
        // The one critical line must name both the car and the key, and the failure message shows
        // the last logged line.
        EXPECT_TRUE(log.contains("\"test car\"") && log.contains("\"" + std::string(c.named) + "\""))
            << c.key << ": " << (log.lines().empty() ? "" : log.lines().back());
        EXPECT_FLOAT_EQ(123.0f, setup.mMass) << "a refused car leaves the set-up as it was";
        // The world's curves stay empty too, so a refused car writes nothing into the world.
        EXPECT_TRUE(world.mCollisionDD.getSamples().empty()) << "nor does it touch the world";
    }

    // No files at all, or only the car's own "params.str" missing (it alone has the geometry).
    CarFiles none, ownMissing;
    // Every file is cleared, car_misc.str as well.
    for(int level = 0; level < 3; ++level)
        none.params[level].clear(), none.graphs[level].clear();
    none.misc.clear();
    // Only the car's own params.str is cleared; the global files are still there.
    ownMissing.params[0].clear();
    for(const CarFiles& files : {none, ownMissing})
    {
        log.clear();
        EXPECT_FALSE(load(files));
        EXPECT_EQ(1u, log.criticalCount());
        // Both cases log the same line, which names the car's own default folder.
        EXPECT_TRUE(log.contains("\"params.str\" is missing from data/cars/testcar/data/default"));
    }
}

namespace
{
    // A car that says when the world tells it a step has ended.
    class NotedCar : public KWControllableCar
    {
    public:
        NotedCar(std::vector<const NotedCar*>& notes) : mNotes(notes) {}
        void timeStepAfter(Physics* world) override
        {
            // The note is taken before the base call, so the vector records the order in which the
            // world calls the cars.
            mNotes.push_back(this);
            KWControllableCar::timeStepAfter(world);
        }

    private:
        std::vector<const NotedCar*>& mNotes;
    };

    // A simulated car whose speed value a test sets.
    class SpeedVehicle : public PhysicsVehicle
    {
    public:
        // Built with null arguments, so it serves only the read-outs that use mSpeed.
        explicit SpeedVehicle(InitialVehicleSetup& setup)
            : PhysicsVehicle(nullptr, nullptr, setup, nullptr, nullptr, InputType_Keyboard)
        {
        }
        void setSpeed(float speed) { mSpeed = speed; }
    };

    class KWBaseCarRaceTest : public ::testing::Test
    {
    protected:
        KWBaseCarRaceTest()
        {
            // The models must be ready before any car's initModel.
            EXPECT_TRUE(race.pool.initModels(&race.scene(), race.state));
            // The start pose: on the floor's middle, turned a quarter.
            start.mStartTransform.makeTransform(Ogre::Vector3(0, 0.6f, 0), Ogre::Vector3::UNIT_SCALE,
                                                Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y));
        }

        // setups is a std::list, so the set-up handed to an earlier car keeps its address when
        // later cars add theirs.
        bool prepare(KWBaseCar& car, const std::string& character = "frantic", bool computer = false)
        {
            setups.push_back(start);
            return car.initModel(race.lua(), race.state, &race.scene(), race.root(), &race.pool, &world, character,
                                 setups.back(), computer);
        }

        // Runs `steps` steps of the world (at most 15 a call).
        void run(int steps)
        {
            // Steps are counted from the world's last step. Each pass moves the fake clock 17 ms
            // (1000/60 + 1), just past one step, and loops until the target is reached.
            const int last = world.getLastStep() + steps;
            while(world.getLastStep() < last)
            {
                clock.advance(1000 / 60 + 1);
                world.timeStep(race.state);
            }
        }

        // The catalogue names "lost car" for the "lost" character, a car that has no files in the
        // scene.
        CarScene race{"[lost parameters]\r\ncar = lost car\r\n"};
        StaticMeshProcesser track;
        FakeClock clock;
        Physics world{&track, &clock};
        InitialVehicleSetup start;
        std::list<InitialVehicleSetup> setups;
    };
}

TEST_F(KWBaseCarRaceTest, PreparedInOrderAndNotifiedLastFirst)
{
    ASSERT_TRUE(track.initCollision(CollisionModels::squareTrack(0.0f, 20.0f)));
    std::vector<const NotedCar*> notes;
    NotedCar first(notes), second(notes);
    ASSERT_TRUE(prepare(first));
    ASSERT_TRUE(prepare(second, "cyber", true));

    // Its files filled the set-up, its model stands at the start, its simulated
    // car moves the model's nodes.
    const InitialVehicleSetup& setup = setups.front();
    // The first car's set-up has the sample files' mass of 50.
    EXPECT_EQ(50.0f, setup.mMass);
    EXPECT_TRUE(first.getCarNode());
    EXPECT_EQ(first.getPhysicsVehicle(), world.getVehicle(&first));
    EXPECT_FALSE(first.isComputer());
    EXPECT_TRUE(second.isComputer());
    // The start record's position at (0, 0.6, 0) is used as it stands.
    EXPECT_EQ(Ogre::Vector3(0, 0.6f, 0), first.getSetup().mPosition);

    run(1);
    ASSERT_GE(notes.size(), 2u);
    // The car prepared second is told first.
    EXPECT_EQ(&second, notes[0]);
    EXPECT_EQ(&first, notes[1]);
    // The node sits at the position plus the ground offset plus the centre of gravity turned by
    // the orientation.
    EXPECT_EQ(first.getSetup().mPosition + first.getSetup().mGroundOffset +
                  first.getSetup().mOrientation * first.getSetup().mCentreOfGravity,
              first.getCarNode()->getPosition());
}

TEST_F(KWBaseCarRaceTest, ACarThatCannotRace)
{
    // Its files are missing: refused before any model is built.
    KWControllableCar car;
    race.log.clear();
    // Refused by its missing files: no node, no simulated car and one critical line.
    EXPECT_FALSE(prepare(car, "lost"));
    EXPECT_EQ(nullptr, car.getCarNode());
    EXPECT_EQ(nullptr, world.getVehicle(&car));
    EXPECT_EQ(1u, race.log.criticalCount());
}

TEST_F(KWBaseCarRaceTest, PlacedAxesAndReadOuts)
{
    using Ogre::Quaternion;
    using Ogre::Vector3;
    struct Case
    {
        Quaternion rotation;
        Vector3 position;
        Quaternion pose;
    } cases[] = {
        {Quaternion::IDENTITY, Vector3(1, 2, 3), Quaternion::IDENTITY},
        {Quaternion(Ogre::Degree(90), Vector3::UNIT_X), Vector3(1, 2, 3), Quaternion(Ogre::Degree(90), Vector3::NEGATIVE_UNIT_X)},
        {Quaternion(Ogre::Degree(90), Vector3::UNIT_Z), Vector3::ZERO, Quaternion(Ogre::Degree(90), Vector3::UNIT_Z)},
    };
    for(const Case& c : cases)
    {
        Ogre::Matrix4 transform;
        transform.makeTransform(c.position, Vector3::UNIT_SCALE, c.rotation);
        Vector3 position;
        Quaternion orientation;
        KWBaseCar::startPose(transform, position, orientation);
        EXPECT_EQ(c.position, position);
        EXPECT_TRUE(c.pose.equals(orientation, Ogre::Degree(0.1f))) << orientation;
    }

    // Before its model is built a car is not moved, not even its set-up.
    KWControllableCar car;
    // Before prepare there is no simulated car, so the set-up stays at zero and the read-outs give
    // zero.
    car.repositionVehicle(Vector3(5, 5, 5), Quaternion::IDENTITY);
    EXPECT_EQ(Vector3::ZERO, car.getSetup().mPosition);
    EXPECT_EQ(Vector3::ZERO, car.getLinearImpulse());
    EXPECT_EQ(0.0f, car.getAlignedVelocitySpeedometer());

    ASSERT_TRUE(prepare(car));
    Ogre::Matrix4 transform;
    transform.makeTransform(Vector3(7, 1, 2), Vector3::UNIT_SCALE, Quaternion::IDENTITY);
    car.repositionVehicle(transform);
    EXPECT_EQ(Vector3(7, 1, 2), car.getSetup().mPosition);
    EXPECT_EQ(Vector3(7, 1, 2), car.getCarNode()->getPosition());
    // The wheel nodes move with the body: wheel 3 is at the new position plus its set-up offset.
    EXPECT_EQ(Vector3(7, 1, 2) + car.getSetup().mWheelPosition[3], car.getWheelNode(3)->getPosition());
    // With the identity orientation, forward is -z and up is +y.
    EXPECT_EQ(Vector3(0, 0, -1), car.getForwardAxis());
    EXPECT_EQ(Vector3(0, 1, 0), car.getUpAxis());

    // The momenta go to and come from the simulated car; values that are not numbers do not.
    car.setLinearImpulse(Vector3(1, 2, 3));
    car.setAngularImpulse(Vector3(0, 4, 0));
    // The NaN impulse is dropped, and the earlier (1, 2, 3) stays.
    car.setLinearImpulse(Vector3(std::nanf(""), 0, 0));
    EXPECT_EQ(Vector3(1, 2, 3), car.getLinearImpulse());
    EXPECT_EQ(Vector3(0, 4, 0), car.getAngularImpulse());

    // A speed value of 1.5 shows as 87.
    InitialVehicleSetup setup = PhysicsCars::plainSetup();
    SpeedVehicle fast(setup);
    fast.setSpeed(1.5f);
    car.setPhysicsVehicle(&fast);
    EXPECT_FLOAT_EQ(87.0f, car.getAlignedVelocitySpeedometer());
    car.setPhysicsVehicle(world.getVehicle(&car));
}

TEST_F(KWBaseCarRaceTest, TheBodyFollowsItsWheels)
{
    ASSERT_TRUE(track.initCollision(CollisionModels::squareTrack(0.0f, 20.0f)));
    KWControllableCar car;
    ASSERT_TRUE(prepare(car));
    // The vertex positions at rest are taken before any step, so they can be compared after the
    // run.
    const std::vector<std::vector<Ogre::Vector3>> rest = car.getSuspensionBasePositions();
    run(120);

    // Each list of the suspension file follows the wheel the file gives it:
    // the first wheel 3, the last wheel 0.
    const PhysicsWheels& wheels = car.getPhysicsVehicle()->getWheels();
    const std::vector<Ogre::Vector3> body = MeshFixture::read(car.getEntity(0), Ogre::VES_POSITION);
    float travel = 0.0f;
    for(size_t list = 0; list < 4; ++list)
    {
        // The lists run opposite to the wheels: list 0 follows wheel 3, and list 3 follows wheel
        // 0.
        const float length = wheels.getLength(static_cast<unsigned int>(3 - list));
        travel += length;
        const std::vector<unsigned int>& vertices = car.getSuspensionVertices()[list];
        ASSERT_FALSE(vertices.empty());
        for(size_t v = 0; v < vertices.size(); ++v)
        {
            const Ogre::Vector3& now = body[vertices[v]];
            // Each vertex drops by exactly its wheel's length, and x and z keep their rest values.
            EXPECT_FLOAT_EQ(rest[list][v].y - length, now.y) << "list " << list;
            EXPECT_EQ(rest[list][v].x, now.x);
            EXPECT_EQ(rest[list][v].z, now.z);
        }
    }
    // If every length were 0, the vertex checks would pass without the body moving; this check
    // rules that out.
    EXPECT_GT(travel, 0.0f) << "the wheels have some travel";
}
