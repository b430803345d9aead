// The driven car: its lap tracker read back by the race positions, what a race
// preparation resets and builds (particle systems, their material, the engine-
// sound curves), the race camera it drives, its engine loops, and the particles
// its back wheels throw on a floor of two surfaces, each under one back wheel.
#include "vehicles/KWControllableCar.h"

#include "media/SoundSource.h"
#include "rules/LapController.h"
#include "scene/StaticMeshProcesser.h"
#include "support/CarScene.h"
#include "support/CollisionModels.h"
#include "support/EngineRoot.h"
#include "support/FakeClock.h"
#include "support/LapLines.h"
#include "support/SilentAudio.h"
#include "vehicles/CameraMan.h"
#include "vehicles/KWAICar.h"
#include "vehicles/KWPlayerCar.h"
#include "vehicles/Physics.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreParticleEmitter.h>
#include <OgreParticleSystem.h>
#include <OgrePass.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include <gtest/gtest.h>

#include <list>
#include <stdexcept>

using Ogre::Vector3;

// Each of the three cars gets the same square-circuit lap line and joins one LapController.
// Feeding their lap trackers points along that line must rank them by lap first and then by lap
// position. Car 1 (lap 1, segment 3) ranks before car 2 (lap 1, segment 2), which ranks before car
// 0 (lap 0).
TEST(KWControllableCarTest, RacePositionsFollowTheCarsLapTrackers)
{
    const LapLine line = LapLines::squareCircuit();
    KWControllableCar cars[3];
    LapController table;
    for(KWControllableCar& car : cars)
    {
        // A fresh car reads lap 0 and position 0 before any line data is set.
        EXPECT_EQ(0u, car.getCurrentLap());
        EXPECT_EQ(0.0f, car.getLapPosition());
        // Every car shares one line, so their lap positions are measured on the same scale and can
        // be compared.
        car.getLapUtils().setData(line.mPositions, line.mDirections, line.mKeys, line.mCheckpoints, nullptr, false,
                                  false);
        table.addCar(&car);
    }

    // Car 0 waits behind the line, car 1 is on segment 3 and car 2 on segment 2.
    cars[0].getLapUtils().checkCheckPoints(line.onSegment(15, 0.5f), false);
    // Walking segments 0 to 3 in order passes each checkpoint in turn. Reaching segment 0 counts
    // the line crossed, so car 1 reads lap 1, while car 0, on segment 15 only, stays at lap 0.
    for(unsigned s = 0; s <= 3; ++s)
        cars[1].getLapUtils().checkCheckPoints(line.onSegment(s, 0.5f), false);
    for(unsigned s = 0; s <= 2; ++s)
        cars[2].getLapUtils().checkCheckPoints(line.onSegment(s, 0.5f), false);

    EXPECT_EQ(0u, cars[0].getCurrentLap());
    EXPECT_EQ(1u, cars[1].getCurrentLap());
    // The car's lap position is the line's own measure at the point last fed, here halfway along
    // segment 3.
    EXPECT_FLOAT_EQ(line.lapPositionAt(3, 0.5f), cars[1].getLapPosition());

    // The ranks must be calculated before getTotalPosition reads them; they start at 1 for the
    // leader.
    table.calculateLapPositions();
    EXPECT_EQ(3u, table.getTotalPosition(0));
    EXPECT_EQ(1u, table.getTotalPosition(1));
    EXPECT_EQ(2u, table.getTotalPosition(2));
}

namespace
{
    // Surfaces of the floor: the left half (under the back-left wheel) and the right half.
    constexpr int LeftSurface = 2;
    // Both values index the 16-row terrain and particle tables built below.
    // NoSurfaceOrNoTableThrowsNothing uses RightSurface as a table length, so that index 5 falls
    // just past the end.
    constexpr int RightSurface = 5;

    // The map is a single one-byte texel holding the surface index, so a wheel anywhere on the
    // half this map covers reads that one value.
    std::shared_ptr<Ogre::Image> surfaceMap(int surface)
    {
        auto map = std::make_shared<Ogre::Image>(Ogre::PF_R8, 1, 1);
        map->getData()[0] = static_cast<Ogre::uchar>(surface);
        return map;
    }

    // Row i gets red 0.1 * i, picture i % 4, and emits on. For example, row 2 is red 0.2 with
    // picture 2, and row 5 is red 0.5 with picture 1. Each row's colour differs, so an emitter's
    // colour shows which row it took.
    std::vector<Particle> particleTable(size_t blocks)
    {
        std::vector<Particle> table(blocks);
        for(size_t i = 0; i < blocks; ++i)
        {
            table[i].mColour = Ogre::ColourValue(0.1f * static_cast<float>(i), 0.5f, 0.25f, 1.0f);
            table[i].mPicture = static_cast<int32_t>(i % 4);
            table[i].mEmits = true;
        }
        return table;
    }

    // The fixture holds a race scene, a flat floor of two surfaces, and a physics world stepped by
    // a fake clock, so runs repeat exactly.
    class DrivenCarTest : public ::testing::Test
    {
    protected:
        DrivenCarTest()
        {
            // The particle material and the wheel particle template must be parsed before any car
            // builds its wheel systems.
            EngineRoot::parseMediaScript("Particle.material");
            EngineRoot::parseMediaScript("Wheel.particle");
            // The model pool is filled before any car is prepared, since initModel takes it.
            EXPECT_TRUE(race.pool.initModels(&race.scene(), race.state));
            // A floor facing up whose halves are two surfaces, x < 0 and x > 0.
            CollisionModels::Builder floor;
            // Two 100 by 100 squares, each of two upward-facing triangles. Part 0 runs from x =
            // -100 to 0 and part 1 from 0 to 100.
            for(float x : {-100.0f, 0.0f})
                floor.addPart({{{{x, 0, -100}, {x + 100, 0, -100}, {x + 100, 0, 100}}},
                               {{{x, 0, -100}, {x + 100, 0, 100}, {x, 0, 100}}}},
                              x < 0.0f ? 0 : 1);
            EXPECT_TRUE(track.initCollision(floor.finish()));
            track.setTerrainMap("terrain0.tra", surfaceMap(LeftSurface));
            track.setTerrainMap("terrain1.tra", surfaceMap(RightSurface));
            // With 16 terrain rows, both surface indices (2 and 5) lie inside the table.
            track.setTerrainData(std::vector<TerrainData>(16));
            // The start sits on the line x = 0 between the halves and 0.6 above the floor, so each
            // back wheel lands on a different surface.
            start.mStartTransform.makeTransform(Vector3(0, 0.6f, 0), Vector3::UNIT_SCALE, Ogre::Quaternion::IDENTITY);
            // The particle table has one row per terrain row.
            race.state.mParticles = particleTable(16);
        }

        // The setups are kept in a std::list, whose elements never move on push_back, so each
        // car's setup keeps its address while the fixture lives.
        bool prepare(KWControllableCar& car, bool drivesCamera = false, const std::string& character = "frantic")
        {
            setups.push_back(start);
            return car.initModel(race.lua(), race.state, &race.scene(), race.root(), &race.pool, &world, character,
                                 setups.back(), drivesCamera, false);
        }

        // Through the player's and the computer's own initModel; the player's car drives the camera.
        bool prepareKinds(KWPlayerCar& player, KWAICar& computer)
        {
            // Each car gets its own copy of the start.
            setups.push_back(start);
            const bool prepared = player.initModel(race.lua(), race.state, &race.scene(), race.root(), &race.pool,
                                                   &world, "frantic", setups.back(), true);
            setups.push_back(start);
            // The player's result is computed first, so the computer car is built even if the
            // player's build fails.
            return computer.initModel(race.lua(), race.state, &race.scene(), race.root(), &race.pool, &world, "cyber",
                                      setups.back(), false) &&
                   prepared;
        }

        void run(int steps)
        {
            // The loop watches the world's step count, not its own calls, so it stops once the
            // given number of steps has run, however many each timeStep call takes. Each advance
            // is 1000 / 60 + 1 = 17 ms.
            const int last = world.getLastStep() + steps;
            while(world.getLastStep() < last)
            {
                clock.advance(1000 / 60 + 1);
                world.timeStep(race.state);
            }
        }

        // A car prepared and settled on the floor, in first gear, its throttle on
        // and its back-left wheel spinning: it throws particles.
        PhysicsVehicle& throwing(KWControllableCar& car)
        {
            // The helper returns a reference and has no value to give on failure, so a failed
            // build throws and fails the test.
            if(!prepare(car))
                throw std::runtime_error("the sample car does not race");
            // Sixty steps let the car drop the 0.6 onto the floor and settle before its wheels are
            // set.
            run(60);
            PhysicsVehicle& vehicle = *car.getPhysicsVehicle();
            vehicle.getEngine().mGear = 1;
            // Wheels 0 and 1 are the back pair: 1 over the left half and 0 over the right, as
            // EachBackWheelThrowsWhatItsSurfaceGives checks.
            vehicle.getWheels().setWheelVelocity(0, 20.0f);
            vehicle.getWheels().setWheelVelocity(1, 20.0f);
            // With the throttle on, the next processFrameBeforePhysics with a started race passes
            // the particle gate.
            car.mIsAcc = true;
            return vehicle;
        }

        static bool emitting(const KWControllableCar& car, unsigned int system)
        {
            return car.getWheelParticles(system)->getEmitting();
        }

        // The parameter text names a car for the character "lost"; the first fixture test prepares
        // that character to see a build fail.
        CarScene race{"[lost parameters]\r\ncar = lost car\r\n"};
        StaticMeshProcesser track;
        FakeClock clock;
        Physics world{&track, &clock};
        InitialVehicleSetup start;
        // Setups handed to initModel live here, in a list so they stay put.
        std::list<InitialVehicleSetup> setups;
    };
}

// Preparing a race must clear the pedal flags, attach the camera and build two wheel particle
// systems. The systems must share one material, chosen for the track's fog.
TEST_F(DrivenCarTest, PreparingARaceResetsTheCarAndBuildsItsParticles)
{
    KWControllableCar car;
    // These flags start opposite to what a preparation should leave, so the checks below show the
    // reset.
    car.mCameraAttached = false;
    car.mIsAcc = car.mIsBrake = true;
    ASSERT_TRUE(prepare(car, true));
    EXPECT_TRUE(car.mCameraAttached);
    EXPECT_FALSE(car.mIsAcc);
    EXPECT_FALSE(car.mIsBrake);
    EXPECT_TRUE(car.drivesCamera());

    // Two systems under the root, not under the car, sharing one material that
    // the sample desert (with fog) clones from the fog variant.
    for(unsigned int i = 0; i < 2; ++i)
    {
        Ogre::ParticleSystem* system = car.getWheelParticles(i);
        ASSERT_NE(nullptr, system);
        // Each system hangs on a node whose parent is the scene's root node, so the systems are
        // not children of the car's node.
        EXPECT_EQ(race.root()->getCreator()->getRootSceneNode(), system->getParentSceneNode()->getParent());
        EXPECT_EQ(car.getParticleMaterialName(), system->getMaterialName());
    }
    // rfind with a start of 0 can only match at 0, so this checks that the name begins with the
    // prefix.
    EXPECT_EQ(0u, car.getParticleMaterialName().rfind("Scene/Material/Particles/Name", 0));
    const Ogre::MaterialPtr material =
        Ogre::MaterialManager::getSingleton().getByName(car.getParticleMaterialName(), "tempRes");
    ASSERT_TRUE(material);
    // A false fog override means the pass takes the scene's fog, which the fixture's track has.
    EXPECT_FALSE(material->getTechnique(0)->getPass(0)->getFogOverride()) << "the fog variant";

    // The engine-sound curves of the sample car, a point per 1000 revs.
    EXPECT_FLOAT_EQ(0.6f, car.getPitchCurve(0).valueAt(0.0f));
    // 4500 falls between two curve points a thousand revs apart, so the value is interpolated;
    // 20000 lies past every point.
    EXPECT_FLOAT_EQ(1.075f, car.getPitchCurve(1).valueAt(4500.0f));
    EXPECT_FLOAT_EQ(1.3f, car.getPitchCurve(2).valueAt(20000.0f));
    EXPECT_FLOAT_EQ(0.25f, car.getGainCurve(0).valueAt(3500.0f));

    // Prepared again for a character whose car cannot race: no systems of the last race are kept.
    race.log.clear();
    EXPECT_FALSE(prepare(car, true, "lost"));
    // After a failed preparation neither wheel system from the last race remains.
    EXPECT_EQ(nullptr, car.getWheelParticles(0));
    EXPECT_EQ(nullptr, car.getWheelParticles(1));
    EXPECT_EQ(1u, race.log.criticalCount());
}

// A track whose fog starts at exactly 1,000,000 gets the particle material that overrides fog,
// since that start means no fog.
TEST(DrivenCarFogTest, ATrackWithoutFogTakesThePlainMaterial)
{
    EngineRoot::parseMediaScript("Particle.material");
    EngineRoot::parseMediaScript("Wheel.particle");
    // A fog start of exactly 1,000,000 is no fog.
    CarScene race("[fogless track parameters]\r\nfog start = 1000000\r\nfog stop = 2000000\r\n");
    ASSERT_TRUE(race.pool.initModels(&race.scene(), race.state));
    // The track name matches the section heading of the parameter text, so its fog values apply to
    // this race.
    race.state.mTrackName = "fogless track";
    StaticMeshProcesser track;
    Physics world(&track);
    InitialVehicleSetup setup;
    KWPlayerCar car;
    ASSERT_TRUE(car.initModel(race.lua(), race.state, &race.scene(), race.root(), &race.pool, &world, "frantic",
                              setup, false));
    const Ogre::MaterialPtr material =
        Ogre::MaterialManager::getSingleton().getByName(car.getParticleMaterialName(), "tempRes");
    ASSERT_TRUE(material);
    // A true override means the pass ignores fog.
    EXPECT_TRUE(material->getTechnique(0)->getPass(0)->getFogOverride());
}

// Each row sets the pedals, race start, gear and back-left spin, and expects both systems to
// follow the one result. Throttle or brake, a started race, any gear but neutral (reverse too) and
// a spin of 20 all pass; dropping any one of these closes the gate.
TEST_F(DrivenCarTest, ThrottleOrBrakeAfterTheStartInGearAtSpeedThrowsParticles)
{
    KWControllableCar car;
    PhysicsVehicle& vehicle = throwing(car);
    // A spin of 10 closes the gate even with both pedals down, while 20 opens it; this bounds the
    // speed gate between the two.
    const struct
    {
        const char* name;
        bool acc, brake, started;
        int gear;
        float spin;   // of the back-left wheel; the car stands still
        bool emits;
    } gates[] = {
        {"throttle", true, false, true, 1, 20.0f, true},
        {"brake", false, true, true, 1, 20.0f, true},
        {"reverse", true, false, true, -1, 20.0f, true},
        {"no pedal", false, false, true, 1, 20.0f, false},
        {"before the start", true, false, false, 1, 20.0f, false},
        {"neutral", true, false, true, 0, 20.0f, false},
        {"wheel spin at 10", true, true, true, 1, 10.0f, false},
    };
    for(const auto& gate : gates)
    {
        // Each row is named in any failure it causes.
        SCOPED_TRACE(gate.name);
        // From the other state each time, so that every row switches.
        for(unsigned int i = 0; i < 2; ++i)
            car.getWheelParticles(i)->setEmitting(!gate.emits);
        car.mIsAcc = gate.acc;
        car.mIsBrake = gate.brake;
        vehicle.getEngine().mGear = gate.gear;
        // Only wheel 1's spin changes; wheel 0 stays at 20. The row at 10 therefore shows that
        // wheel 1's spin alone closes both systems.
        vehicle.getWheels().setWheelVelocity(1, gate.spin);
        // The second argument tells the car whether the race has started.
        car.processFrameBeforePhysics(track, gate.started);
        EXPECT_EQ(gate.emits, emitting(car, 0));
        EXPECT_EQ(gate.emits, emitting(car, 1));
    }

    // Behind each back wheel, one radius back and a little lower.
    const float r = car.getSetup().mWheelRadius[0];
    car.mIsAcc = true;
    vehicle.getWheels().setWheelVelocity(1, 20.0f);
    car.processFrameBeforePhysics(track, true);
    // The car started at the identity orientation, so the offset adds directly to a wheel
    // position. For example, a radius of 0.3 gives (0, -0.2, 0.3).
    const Vector3 behind(0.0f, -r / 1.5f, r);
    for(unsigned int i = 0; i < 2; ++i)
    {
        // System i sits behind wheel 1 - i: system 0 behind the back-left wheel and system 1
        // behind the back-right.
        const Vector3 expected = car.getWheelNode(1 - i)->getPosition() + behind;
        EXPECT_TRUE(expected.positionEquals(car.getWheelParticles(i)->getParentSceneNode()->getPosition(), 1e-4f));
    }
}

// Each back wheel's system takes the colour of its own surface's row, at the normal rate and aimed
// mostly up. One surface sets the shared texture, nitro raises the rate, spin direction tilts the
// spray, and a non-emitting surface closes only its own wheel's system.
TEST_F(DrivenCarTest, EachBackWheelThrowsWhatItsSurfaceGives)
{
    KWControllableCar car;
    PhysicsVehicle& vehicle = throwing(car);
    // The fixture's layout puts wheel 1 on the left half and wheel 0 on the right; later checks
    // depend on this.
    ASSERT_EQ(LeftSurface, vehicle.getWheels().getWheelTerainIndex(1));
    ASSERT_EQ(RightSurface, vehicle.getWheels().getWheelTerainIndex(0));

    car.processFrameBeforePhysics(track, true);
    const std::vector<Particle> table = particleTable(16);
    // System 0 belongs to wheel 1 (left surface) and system 1 to wheel 0 (right surface), the same
    // pairing as the node positions above.
    const int surfaces[2] = {LeftSurface, RightSurface};
    for(unsigned int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(emitting(car, i));
        const Ogre::ParticleEmitter* emitter = car.getWheelParticles(i)->getEmitter(0);
        // So system 0 carries red 0.2 from row 2 and system 1 carries red 0.5 from row 5.
        EXPECT_EQ(table[surfaces[i]].mColour, emitter->getColour());
        EXPECT_FLOAT_EQ(KWControllableCar::ParticleRate, emitter->getEmissionRate());
        // The spray points up, tilted slightly toward +z, within half a degree.
        EXPECT_TRUE(Vector3(0.0f, 1.0f, 0.1f).normalisedCopy().directionEquals(emitter->getDirection(),
                                                                                 Ogre::Degree(0.5f)));
    }
    // The back-left wheel's surface picks the picture: row 2.
    const Ogre::TextureUnitState* unit = Ogre::MaterialManager::getSingleton()
                                             .getByName(car.getParticleMaterialName(), "tempRes")
                                             ->getTechnique(0)
                                             ->getPass(0)
                                             ->getTextureUnitState(0);
    // Both systems share one material and so one texture unit, and the left surface's picture (2 %
    // 4 = 2 in particleTable) sets it. The scale and scrolls are what that picture gives.
    EXPECT_FLOAT_EQ(8.0f, unit->getTextureUScale());
    EXPECT_FLOAT_EQ(-0.4375f, unit->getTextureUScroll());
    EXPECT_FLOAT_EQ(-0.1875f, unit->getTextureVScroll());

    // Nitro throws 200 a second; a wheel turning backwards (a car rolling back
    // faster than the gate) throws the other way, one at rest straight up.
    vehicle.mNitro = true;
    // Wheel 1 (system 0) turns backwards, and wheel 0 (system 1) is at rest.
    vehicle.getWheels().setWheelVelocity(1, -20.0f);
    vehicle.getWheels().setWheelVelocity(0, 0.0f);
    // The car's orientation is passed as the identity, so the directions read as plain +z or -z.
    car.adjustWheelsParticles(Ogre::Quaternion::IDENTITY);
    EXPECT_FLOAT_EQ(KWControllableCar::NitroParticleRate, car.getWheelParticles(0)->getEmitter(0)->getEmissionRate());
    EXPECT_FLOAT_EQ(KWControllableCar::NitroParticleRate, car.getWheelParticles(1)->getEmitter(0)->getEmissionRate());
    // A backwards wheel tilts its spray toward -z, and a wheel at rest sprays with no z part.
    EXPECT_LT(car.getWheelParticles(0)->getEmitter(0)->getDirection().z, 0.0f);
    EXPECT_EQ(0.0f, car.getWheelParticles(1)->getEmitter(0)->getDirection().z);

    // A surface that throws nothing stops its own wheel's system only.
    std::vector<Particle> changed = table;
    // Only row 2 stops emitting, so only the system over the left surface should stop.
    changed[LeftSurface].mEmits = false;
    race.state.mParticles = changed;
    // A second car is prepared after the table changes and is run the same way.
    KWControllableCar other;
    throwing(other);
    other.processFrameBeforePhysics(track, true);
    // System 0, the left wheel's, is off while system 1 stays on.
    EXPECT_FALSE(emitting(other, 0));
    EXPECT_TRUE(emitting(other, 1));
}

// If either back wheel's surface has no particle row or no terrain row, both systems go off. With
// no particle table at all, the update leaves them as they were.
TEST_F(DrivenCarTest, NoSurfaceOrNoTableThrowsNothing)
{
    const struct
    {
        const char* name;
        size_t particleBlocks;
        size_t surfaces;   // of the track's terrain table
        bool switches;     // the update turns both systems off
    } cases[] = {
        {"particle table shorter than the right surface", RightSurface, 16, true},
        {"no surface under the right wheel", 16, RightSurface, true},
        {"no particle table: nothing changes", 0, 16, false},
    };
    // In the first two cases only index 5, the right wheel's, falls outside a table of 5 rows, yet
    // both systems switch off.
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        race.state.mParticles = particleTable(c.particleBlocks);
        track.setTerrainData(std::vector<TerrainData>(c.surfaces));
        KWControllableCar car;
        throwing(car);
        // Both systems are set on first, so switching them off is visible.
        for(unsigned int i = 0; i < 2; ++i)
            car.getWheelParticles(i)->setEmitting(true);
        car.processFrameBeforePhysics(track, true);
        EXPECT_EQ(!c.switches, emitting(car, 0));
        EXPECT_EQ(!c.switches, emitting(car, 1));
        // The car is cleared and taken out of the world's listeners before it goes out of scope at
        // the end of the iteration, so the next case's steps never reach it.
        car.clear();
        world.removeListener(&car);
    }
}

// Hiding the wheel systems changes only their visibility; their emission keeps running.
TEST_F(DrivenCarTest, HidingTheParticlesKeepsTheirEmission)
{
    KWControllableCar car;
    throwing(car);
    car.processFrameBeforePhysics(track, true);
    car.setParticlesVisibility(false);
    EXPECT_FALSE(car.getWheelParticles(0)->getVisible());
    EXPECT_FALSE(car.getWheelParticles(1)->getVisible());
    EXPECT_TRUE(emitting(car, 0));
    car.setParticlesVisibility(true);
    EXPECT_TRUE(car.getWheelParticles(1)->getVisible());
}

// Only the car that drives the camera places it, and in cockpit view hides its own body and
// wheels. When its camera is dropped, the camera stays put and auto-tracks the car; when attached
// again, it follows and stops tracking.
TEST_F(DrivenCarTest, OnlyTheCameraCarMovesTheCameraAndHidesInTheCockpit)
{
    Ogre::Camera* camera = race.scene().createCamera("DrivenCarTest/Camera");
    CameraMan man(camera, track, CameraCockpit);
    KWControllableCar other, driver;
    ASSERT_TRUE(prepare(other, false));
    ASSERT_TRUE(prepare(driver, true));
    // Both cars share one camera man, so only the drivesCamera flag separates them.
    other.mCameraMan = driver.mCameraMan = &man;
    // Entity 0 is the body and entity 4 a wheel, kept to check visibility across view changes.
    Ogre::Entity* body = driver.getEntity(0);
    Ogre::Entity* wheel = driver.getEntity(4);

    // One step runs the car updates that place the camera and set visibility.
    run(1);
    EXPECT_TRUE(other.getEntity(0)->getVisible()) << "a car that does not drive the camera is left alone";
    EXPECT_FALSE(body->getVisible());
    EXPECT_FALSE(wheel->getVisible());
    // The cockpit point is the model position plus the cockpit offset turned by the model's
    // orientation.
    const Vector3 cockpit = driver.getSetup().mModelPosition + driver.getSetup().mOrientation * driver.getSetup().mCockpit;
    EXPECT_TRUE(cockpit.positionEquals(camera->getDerivedPosition(), 1e-4f));

    // Leaving cockpit view shows the body and wheel again.
    man.setCameraPositionType(CameraChaseClose);
    run(1);
    EXPECT_TRUE(body->getVisible());
    EXPECT_TRUE(wheel->getVisible());

    // Dropped: the camera stays and turns toward the car; attached again, it follows.
    driver.mCameraAttached = false;
    const Vector3 where = camera->getDerivedPosition();
    // The car is pushed along z, so a camera that still followed it would move during the next
    // five steps.
    driver.getPhysicsVehicle()->setLinearImpulse(Vector3(0, 0, 50));
    race.state.mRaceStarted = true;
    run(5);
    EXPECT_EQ(where, camera->getDerivedPosition());
    // A dropped camera turns toward the car through auto-tracking of the car's node.
    EXPECT_EQ(driver.getCarNode(), camera->getParentSceneNode()->getAutoTrackTarget());
    driver.mCameraAttached = true;
    run(1);
    // Once attached again, one step moves the camera and clears the tracking.
    EXPECT_NE(where, camera->getDerivedPosition());
    EXPECT_EQ(nullptr, camera->getParentSceneNode()->getAutoTrackTarget());
}

// The player's build drives the camera and, with shadows on, gives all five entities shadows. The
// computer's build, with the same setting, drives no camera and casts none.
TEST_F(DrivenCarTest, PlayerAndComputerCarsPrepareAsTheirKind)
{
    race.state.mShadows = true;
    KWPlayerCar player;
    KWAICar computer;
    ASSERT_TRUE(prepareKinds(player, computer));
    EXPECT_FALSE(player.isComputer());
    EXPECT_TRUE(player.drivesCamera());
    EXPECT_TRUE(computer.isComputer());
    EXPECT_FALSE(computer.drivesCamera());
    for(unsigned int i = 0; i < 5; ++i)
    {
        EXPECT_TRUE(player.getEntity(i)->getCastShadows()) << "the player's car casts shadows when asked";
        EXPECT_FALSE(computer.getEntity(i)->getCastShadows());
    }
}

// The player's car gets three engine loops and the computer's only the high one. The first update
// starts the loops at fixed pitches, and later updates follow the pitch and gain curves at the
// current revs, scaled by the effects volume.
TEST_F(DrivenCarTest, EngineLoopsFollowTheRevs)
{
    SilentAudio::use();
    // At an effects volume of 0.5, every gain checked below is halved.
    race.state.setFXVolume(0.5f);
    KWPlayerCar player;
    KWAICar computer;
    ASSERT_TRUE(prepareKinds(player, computer));
    player.initSounds(race.lua(), race.state);
    computer.initSounds(race.lua(), race.state);
    EXPECT_FALSE(computer.getSoundLow()) << "a computer car is heard by its high loop alone";
    EXPECT_FALSE(computer.getSoundMid());
    ASSERT_TRUE(computer.getSoundHigh());
    ASSERT_TRUE(player.getSoundLow() && player.getSoundMid() && player.getSoundHigh());

    // Both cars are set to 4500 revs, between curve points, for the checks below.
    player.getPhysicsVehicle()->getEngine().mRevs = 4500.0f;
    computer.getPhysicsVehicle()->getEngine().mRevs = 4500.0f;
    const auto pitch = [](const std::shared_ptr<SoundSource>& loop) { return loop->getVoice()->getPitch(); };
    // The voice's volume is read on a 0 to 100 scale, so dividing by 100 gives a gain from 0 to 1.
    const auto gain = [](const std::shared_ptr<SoundSource>& loop) { return loop->getVoice()->getVolume() / 100.0f; };

    // The first update starts the stopped loops at their start pitches.
    player.processFrameBeforePhysics(track, false);
    computer.processFrameBeforePhysics(track, false);
    EXPECT_FLOAT_EQ(0.25f, pitch(player.getSoundLow()));
    EXPECT_FLOAT_EQ(0.15f, pitch(player.getSoundMid()));
    EXPECT_FLOAT_EQ(0.5f, pitch(player.getSoundHigh()));
    EXPECT_EQ(2, player.getSoundLow()->getSourceState());

    // Then the curves: the low and middle loops at half their pitch, gains times the effects volume.
    player.processFrameBeforePhysics(track, false);
    computer.processFrameBeforePhysics(track, false);
    EXPECT_FLOAT_EQ(0.5f * player.getPitchCurve(0).valueAt(4500.0f), pitch(player.getSoundLow()));
    EXPECT_FLOAT_EQ(0.5f * player.getPitchCurve(1).valueAt(4500.0f), pitch(player.getSoundMid()));
    EXPECT_FLOAT_EQ(player.getPitchCurve(2).valueAt(4500.0f), pitch(player.getSoundHigh()));
    for(unsigned int loop = 0; loop < 3; ++loop)
    {
        const std::shared_ptr<SoundSource>& voice =
            loop == 0 ? player.getSoundLow() : loop == 1 ? player.getSoundMid() : player.getSoundHigh();
        // For example, a gain curve value of 0.5 at 4500 revs becomes 0.25 at half the effects
        // volume.
        EXPECT_NEAR(0.5f * player.getGainCurve(loop).valueAt(4500.0f), gain(voice), 1e-5f) << loop;
    }
    EXPECT_FLOAT_EQ(computer.getPitchCurve(2).valueAt(4500.0f), pitch(computer.getSoundHigh()));
    // The computer's high loop holds a flat 0.5 times the 0.5 effects volume, that is 0.25.
    EXPECT_NEAR(0.25f, gain(computer.getSoundHigh()), 1e-5f) << "half the effects volume, whatever the revs";

    // After deinitSounds all three loop handles are empty.
    player.deinitSounds();
    EXPECT_FALSE(player.getSoundLow() || player.getSoundMid() || player.getSoundHigh());
}

namespace
{
    // The race mode's part of each step: the driven car before the cars move.
    struct BeforeStep : public PhysicsListener
    {
        BeforeStep(KWControllableCar& car, const StaticMeshProcesser& track) : mCar(car), mTrack(track) {}
        // Before each physics step the car runs its frame update as in a started race.
        void timeStepBefore(Physics*) override { mCar.processFrameBeforePhysics(mTrack, true); }

        KWControllableCar& mCar;
        const StaticMeshProcesser& mTrack;
    };
}

// A car driven as a race drives it (camera, engine loops, particles and the before-step update)
// must end in exactly the same physical state as a car built from the same files with only its
// physics model. Any difference would show the race updates feeding into the physics.
TEST_F(DrivenCarTest, DrivingTheCarAsARaceDoesAddsNothingToItsPhysics)
{
    // As a race drives it: model, engine loops, wheel particles and the chase
    // camera, all updated every step.
    SilentAudio::use();
    Ogre::Camera* camera = race.scene().createCamera("DrivenCarTest/ChaseCamera");
    CameraMan man(camera, track, CameraChaseLow);
    KWPlayerCar driven;
    ASSERT_TRUE(prepare(driven, true));
    driven.mCameraMan = &man;
    driven.initSounds(race.lua(), race.state);
    BeforeStep before(driven, track);
    world.addListener(&before);

    // As kw-sim drives it: the car's files and its simulated car alone, in a world of its own.
    Physics bareWorld{&track, &clock};
    KWControllableCar bare;
    InitialVehicleSetup bareSetup = start;
    // The bare car is built from the same character's car files and the same start.
    ASSERT_TRUE(bare.loadCarFiles(race.state, race.state.getSTRKartwell().getCarFromCharacter("frantic"), bareSetup,
                                  &bareWorld));
    // Only the physical model is built: no scene, no camera and no sounds.
    bare.initPhysicalModel(&bareWorld, nullptr, nullptr, bareSetup, static_cast<InputType>(race.state.mInputType));

    race.state.mRaceStarted = true;
    for(KWControllableCar* car : {static_cast<KWControllableCar*>(&driven), &bare})
    {
        // Both cars get the same start, full acceleration and throttle, so their inputs match step
        // for step.
        car->raceStarted();
        car->getPhysicsVehicle()->setAcceleration(1.0f);
        car->mIsAcc = true;
    }
    // The player's car launches with its clutch for the first three seconds.
    for(int step = 0; step < 420; ++step)
    {
        // Switching to cockpit partway through, which hides the body, must not touch the physics
        // either.
        if(step == 300)
            man.setCameraPositionType(CameraCockpit);
        // Each world advances exactly one step per loop, so the two stay in lockstep.
        world.timeStepOnce(race.state);
        bareWorld.timeStepOnce(race.state);
    }
    EXPECT_TRUE(emitting(driven, 0) && emitting(driven, 1)) << "the particles ran all along";

    const PhysicsVehicle& a = *driven.getPhysicsVehicle();
    const PhysicsVehicle& b = *bare.getPhysicsVehicle();
    // The floor's surfaces give no grip: the wheels spin the engine up in place.
    EXPECT_GT(a.getEngine().mRevs, 5000.0f);
    EXPECT_GT(a.getWheels().getWheelVelocity(1), KWControllableCar::ParticleSpeed);
    // The comparisons are exact, not within a tolerance, because identical inputs in identical
    // steps must give identical floats.
    EXPECT_EQ(b.getVehicleSetup()->mPosition, a.getVehicleSetup()->mPosition);
    EXPECT_EQ(b.getVehicleSetup()->mOrientation, a.getVehicleSetup()->mOrientation);
    EXPECT_EQ(b.getLinearImpulse(), a.getLinearImpulse());
    EXPECT_EQ(b.getAngularImpulse(), a.getAngularImpulse());
    EXPECT_EQ(b.getEngine().mRevs, a.getEngine().mRevs);
    EXPECT_EQ(b.getEngine().mGear, a.getEngine().mGear);
    for(unsigned int i = 0; i < PhysicsWheels::Count; ++i)
        EXPECT_EQ(b.getWheels().getWheelVelocity(i), a.getWheels().getWheelVelocity(i)) << i;

    // The listener is removed before it goes out of scope, since it holds references to the car
    // and the track.
    world.removeListener(&before);
    driven.deinitSounds();
    bare.clear();
}
