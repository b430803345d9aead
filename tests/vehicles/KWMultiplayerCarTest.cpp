// The network-driven car: built as the player's car with the remote controller
// kind and a name tag, the gate every received state passes (numbers, place,
// lap, time stamp), its momenta from the network, and a departed player's car
// leaving the running race together with its weapons.
#include "vehicles/KWMultiplayerCar.h"

#include "app/MovableText.h"
#include "scene/StaticMeshProcesser.h"
#include "support/CarScene.h"
#include "support/CollisionModels.h"
#include "support/EngineRoot.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "vehicles/CheatBombs.h"
#include "vehicles/CheatBurns.h"
#include "vehicles/Cheats.h"
#include "vehicles/Physics.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreEntity.h>
#include <OgreFont.h>
#include <OgreFontManager.h>
#include <OgreMaterialManager.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <list>

using Ogre::Vector3;

namespace
{
    using State = KWMultiplayerCar::NetworkState;

    // The defaults, lap 1, lap position 0.25 and position (120, 1, 0) on the sample track, pass
    // every check, so each row below can fail on the one field it changes.
    State state(uint64_t timestamp, uint32_t lap = 1, const Vector3& position = Vector3(120.0f, 1.0f, 0.0f))
    {
        State s;
        s.timestamp = timestamp;
        s.lap = lap;
        s.lapPosition = 0.25f;
        s.position = position;
        return s;
    }
}

// The tag caption is cut to 20 characters, counted as UTF-8 characters rather than bytes, so 21
// two-byte characters keep 20 (40 bytes). A byte that is not valid UTF-8 becomes '?', and newlines
// and square brackets are dropped.
TEST(KWMultiplayerCarTest, TheNameTagShowsAtMostTheLobbysLengthAsUTF8)
{
    const std::string e = "\xC3\xA9";   // one character, two bytes
    std::string twentyOneE, twentyE;
    for(int i = 0; i < 21; ++i)
        twentyOneE += e;
    for(int i = 0; i < 20; ++i)
        twentyE += e;
    const struct
    {
        std::string name, caption;
    } cases[] = {
        {"Ann", "Ann"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
        {twentyOneE, twentyE},
        {"bad\xFF" "byte", "bad?byte"},
        {"two\nlines [x]", "twolines x"},
    };
    for(const auto& c : cases)
        EXPECT_EQ(c.caption, KWMultiplayerCar::nameTagCaption(c.name)) << c.name;
}

// Rows run in order against one car, each starting from the last accepted stamp and lap. Stale
// stamps are refused without counting, while refused numbers, places, laps and far-ahead stamps
// are counted as dropped.
TEST(KWMultiplayerCarTest, OnlySoundNewerStatesPass)
{
    LogCapture log;
    StaticMeshProcesser track;   // the sample track: x and z within 200, y from 0 to 25
    ASSERT_TRUE(track.initCollision(CollisionModels::sampleTrack()));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    KWMultiplayerCar car;

    // The helper changes one field of a copy and returns the copy.
    const auto with = [](State s, const std::function<void(State&)>& change) {
        change(s);
        return s;
    };
    const struct
    {
        const char* what;
        State s;
        bool accepted;
        bool counted;
    } steps[] = {
        {"the first state", state(5, 1), true, false},
        {"the same time stamp again", state(5, 1), false, false},
        {"an older one", state(4, 1), false, false},
        {"a newer one", state(6, 1), true, false},
        {"a position that is no number", with(state(7), [&](State& s) { s.position.y = nan; }), false, true},
        {"an endless spin", with(state(7), [&](State& s) { s.angularVelocity.x = inf; }), false, true},
        {"steering that is no number", with(state(7), [&](State& s) { s.steering = nan; }), false, true},
        {"a lap position that is no number", with(state(7), [&](State& s) { s.lapPosition = nan; }), false, true},
        {"a rotation of length 0", with(state(7), [&](State& s) { s.rotation = Ogre::Quaternion(0, 0, 0, 0); }),
         false, true},
        {"far outside the box", state(7, 1, Vector3(1000.0f, 1.0f, 0.0f)), false, true},
        {"below the box's margin", state(7, 1, Vector3(0.0f, -101.0f, 0.0f)), false, true},
        {"within the box's margin", state(7, 1, Vector3(0.0f, 124.0f, -299.0f)), true, false},
        {"the lap after the finish", state(8, 4), true, false},
        // A car that has finished drives on and counts on while others race.
        {"laps past the race's", state(9, 6), true, false},
        {"the last lap any race may have", state(10, KWMultiplayerCar::MaxLap), true, false},
        {"a lap past any race", state(11, KWMultiplayerCar::MaxLap + 1), false, true},
        {"a lap going back", state(11, 5), false, true},
        {"a time stamp far ahead", state(std::numeric_limits<uint64_t>::max(), KWMultiplayerCar::MaxLap), false, true},
        {"a newer one after it", state(11, KWMultiplayerCar::MaxLap), true, false},
    };
    // Running total of refused rows that should raise the dropped counter.
    unsigned int dropped = 0;
    for(const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        const uint64_t last = car.mLastStateTime;
        EXPECT_EQ(step.accepted, car.acceptState(step.s, &track, 3));
        // A refused state leaves the last stamp as it was; this is why the row at stamp 11 still
        // passes after the far-ahead one.
        EXPECT_EQ(step.accepted ? step.s.timestamp : last, car.mLastStateTime);
        dropped += step.counted ? 1 : 0;
        // Refusals of stale stamps leave the counter unchanged, so the count matches only the
        // counted rows.
        EXPECT_EQ(dropped, car.getDroppedStates());
        if(step.accepted)
        {
            EXPECT_EQ(step.s.lap, car.getCurrentLap()) << "the received lap, not the car's own tracker";
            EXPECT_FLOAT_EQ(0.25f, car.getLapPosition());
        }
    }
    // Accepted laps are stored apart from the car's own lap tracker, which stays at 0.
    EXPECT_EQ(0u, car.getLapUtils().getCurrentLap());
    // The car records each refusal in getLastRefusal instead of logging it.
    EXPECT_EQ(0u, log.criticalCount()) << "the race mode logs the refusals, and bounds them";
    EXPECT_EQ("a car state dropped: a time stamp far ahead", car.getLastRefusal().kind);
    // The brackets hold the car's player name, empty here because the car was never built with
    // one.
    EXPECT_EQ("a car state of [] was dropped: its time stamp lies far ahead of the last one",
              car.getLastRefusal().line);
    // The refusal line below shows that MaxLap is 1000, since MaxLap + 5 prints as 1005.
    ASSERT_FALSE(car.acceptState(state(12, KWMultiplayerCar::MaxLap + 5), &track, 3));
    EXPECT_EQ("a car state of [] was dropped: lap 1005 of a race of 3 (at most 1000)", car.getLastRefusal().line);
}

// Fifty states older than the accepted 5000 are all refused. They are not counted as dropped, and
// the next newer stamp, 5001, still passes.
TEST(KWMultiplayerCarTest, OlderStatesAreRefusedHoweverManyCome)
{
    KWMultiplayerCar car;
    ASSERT_TRUE(car.acceptState(state(5000), nullptr, 3));
    for(uint64_t stamp = 1000; stamp < 1050; ++stamp)
        EXPECT_FALSE(car.acceptState(state(stamp), nullptr, 3)) << stamp;
    EXPECT_EQ(5000u, car.mLastStateTime);
    EXPECT_EQ(0u, car.getDroppedStates()) << "reordered states are no fault of the sender";
    EXPECT_TRUE(car.acceptState(state(5001), nullptr, 3));
}

namespace
{
    // The tray font the tags use, made by hand as a font without a render system can be.
    class TagFont : public Ogre::ManualResourceLoader
    {
    public:
        // Glyphs are set for the printable ASCII codes 32 to 126. The material is reused when it
        // exists, since the font can be loaded again in later tests.
        void loadResource(Ogre::Resource* resource) override
        {
            auto* font = static_cast<Ogre::Font*>(resource);
            for(Ogre::Font::CodePoint c = 32; c < 127; ++c)
                font->setGlyphTexCoords(c, 0.0f, 0.0f, 0.1f, 0.1f, 1.0f);
            Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
            Ogre::MaterialPtr material = materials.getByName("KWMultiplayerCarTest/Font", font->getGroup());
            font->_setMaterial(material ? material : materials.create("KWMultiplayerCarTest/Font", font->getGroup()));
        }
    };

    class NetworkCarTest : public ::testing::Test
    {
    protected:
        NetworkCarTest()
        {
            EngineRoot::parseMediaScript("Particle.material");
            EngineRoot::parseMediaScript("Wheel.particle");
            EngineRoot::parseMediaScript("Weapons.material");
            EngineRoot::parseMediaScript("Weapons.particle");
            // The loader is static because the font keeps its address as its loader, and the font
            // outlives each fixture.
            static TagFont glyphs;
            // Only one font manager may exist; it is made once and lives on through later tests.
            if(!Ogre::FontManager::getSingletonPtr())
                static Ogre::FontManager fontManager;
            Ogre::FontManager& fonts = Ogre::FontManager::getSingleton();
            // The font is created once and reused by later fixtures.
            if(!fonts.getByName("SdkTrays/Caption", Ogre::RGN_DEFAULT))
                fonts.create("SdkTrays/Caption", Ogre::RGN_DEFAULT, true, &glyphs);
            EXPECT_TRUE(race.pool.initModels(&race.scene(), race.state));
            EXPECT_TRUE(track.initCollision(CollisionModels::sampleTrack()));
            // The race counts as running, so built cars take part in it.
            race.state.mRaceStarted = true;
        }

        bool prepare(KWMultiplayerCar& car, const std::string& name, bool showName, const Vector3& at)
        {
            // emplace_back on the list gives each car a setup that keeps its address.
            InitialVehicleSetup& setup = setups.emplace_back();
            setup.mStartTransform.makeTransform(at, Vector3::UNIT_SCALE, Ogre::Quaternion::IDENTITY);
            return car.initModel(race.lua(), race.state, &race.scene(), race.root(), &race.pool, &world, "frantic",
                                 setup, false, name, showName);
        }

        void step()
        {
            // Each step advances the clock 17 ms (1000 / 60 + 1).
            clock.advance(1000 / 60 + 1);
            world.timeStep(race.state);
        }

        CarScene race;
        StaticMeshProcesser track;
        FakeClock clock;
        Physics world{&track, &clock};
        std::list<InitialVehicleSetup> setups;
    };
}

// A network car is built like a player's car but with the computer controller kind, and gets a
// name tag only when shown. Building it resets its stamp but keeps the last received lap. Refusal
// lines name it, and its momenta come straight from the network.
TEST_F(NetworkCarTest, BuiltAsAPlayersCarDrivenFromAfar)
{
    KWMultiplayerCar human, computer;
    // The end of a race before: late in its session, on its last lap.
    ASSERT_TRUE(human.acceptState(state(90000, 2), nullptr, 1));
    ASSERT_TRUE(prepare(human, "Ann", true, Vector3(120.0f, 1.0f, 0.0f)));
    ASSERT_TRUE(prepare(computer, "", false, Vector3(125.0f, 1.0f, 10.0f)));

    for(KWMultiplayerCar* car : {&human, &computer})
    {
        ASSERT_NE(nullptr, car->getPhysicsVehicle());
        EXPECT_EQ(PhysicsVehicle::ControllerComputer, car->getPhysicsVehicle()->getControllerKind());
        EXPECT_FALSE(car->isComputer()) << "built as the player's car";
    }
    // Building the car reset the stamp to 0, so the next state is judged as a first state.
    EXPECT_EQ(0u, human.mLastStateTime);
    EXPECT_EQ(2u, human.getCurrentLap()) << "the last received lap stays until the next state";
    // The sender's session clock started again with the new session.
    EXPECT_TRUE(human.acceptState(state(40, 0), &track, 3)) << "a new race takes any first state";
    EXPECT_EQ(0u, human.getCurrentLap());

    // Log lines name the car by its player, cleaned as a name; computer cars are named by the race.
    EXPECT_FALSE(human.acceptState(state(50, 0, Vector3(5000.0f, 0.0f, 0.0f)), &track, 3));
    EXPECT_EQ("a car state of [Ann] was dropped: the position lies off the track", human.getLastRefusal().line);
    // A computer car's log name is given by the race, not taken from a player name.
    computer.setLogName("computer car 0");
    EXPECT_FALSE(computer.acceptState(state(50, KWMultiplayerCar::MaxLap + 1), &track, 3));
    // find returning 0 means the line begins with this text.
    EXPECT_EQ(0u, computer.getLastRefusal().line.find("a car state of computer car 0 was dropped: lap 1001"))
        << computer.getLastRefusal().line;

    ASSERT_NE(nullptr, human.getNameTag());
    EXPECT_EQ("Ann", human.getNameTag()->getCaption().asUTF8());
    // The tag hangs on the car's node, so it moves with the car.
    EXPECT_EQ(human.getCarNode(), human.getNameTag()->getParentSceneNode());
    EXPECT_EQ(nullptr, computer.getNameTag());

    // Momenta from the network, in the physics frame; numbers only.
    human.setModelImpulse(Vector3(1.0f, 2.0f, 3.0f), Vector3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(Vector3(1.0f, 2.0f, 3.0f), human.getPhysicsVehicle()->getLinearImpulse());
    EXPECT_EQ(Vector3(0.0f, 0.5f, 0.0f), human.getPhysicsVehicle()->getAngularImpulse());
    // A NaN component makes the whole call ignored, leaving the earlier momenta in place.
    human.setModelImpulse(Vector3(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f), Vector3::ZERO);
    EXPECT_EQ(Vector3(1.0f, 2.0f, 3.0f), human.getPhysicsVehicle()->getLinearImpulse());
    KWMultiplayerCar unbuilt;
    // On a car never built the call does nothing, since there is no model to move.
    unbuilt.setModelImpulse(Vector3::UNIT_X, Vector3::UNIT_Y);   // no model: nothing to move

    // Clearing the car removes its tag and takes its vehicle out of the world.
    human.clear();
    computer.clear();
    EXPECT_EQ(nullptr, human.getNameTag());
    EXPECT_EQ(nullptr, world.getVehicle(&human));
}

// Removing a departed player's car takes its weapons, vehicle, tag, entities, particles and sounds
// out of the running race. The other car's weapons stay, and later steps never reach the removed
// car.
TEST_F(NetworkCarTest, ADepartedPlayersCarLeavesTheRaceWithItsWeapons)
{
    KWMultiplayerCar leaving, staying;
    ASSERT_TRUE(prepare(leaving, "Bo", true, Vector3(120.0f, 1.0f, 0.0f)));
    ASSERT_TRUE(prepare(staying, "Cy", true, Vector3(-120.0f, 1.0f, 0.0f)));
    Ogre::SceneManager* scene = &race.scene();
    Cheats cheats(&track, scene, &world, false, nullptr);
    for(KWMultiplayerCar* car : {&leaving, &staying})
    {
        // The leaving car's weapons are created first, so index 0 of each list is its weapon and
        // index 1 the staying car's.
        cheats.createBurnByPlayer(car->getPhysicsVehicle());
        cheats.createBombByPlayer(car->getPhysicsVehicle());
    }
    // Names are captured now, since the entities and systems are destroyed by the removal.
    const std::string body = leaving.getEntity(0)->getName(), wheel = leaving.getEntity(1)->getName();
    const std::string sparks = leaving.getWheelParticles(0)->getName();
    // The node pointer stays readable afterwards because the node is only detached.
    Ogre::SceneNode* carNode = leaving.getCarNode();
    // One step runs with all the weapons in play before the removal.
    step();

    leaving.removeFromScene(scene, &cheats);

    for(const CheatWeapon* weapon : {static_cast<const CheatWeapon*>(&cheats.getBurns().at(0)),
                                     static_cast<const CheatWeapon*>(&cheats.getBombs().at(0))})
    {
        EXPECT_FALSE(weapon->isActive()) << weapon->getName();
        EXPECT_EQ(nullptr, weapon->getOwner());
        EXPECT_FALSE(scene->hasSceneNode(weapon->getName()));
    }
    // One burn and one bomb, both the staying car's, remain active.
    EXPECT_EQ(2u, cheats.getBurns().countActive() + cheats.getBombs().countActive()) << "the other car's stay";
    EXPECT_EQ(nullptr, world.getVehicle(&leaving));
    EXPECT_EQ(nullptr, leaving.getPhysicsVehicle());
    EXPECT_EQ(nullptr, leaving.getNameTag());
    EXPECT_EQ(nullptr, carNode->getParentSceneNode()) << "detached, not destroyed";
    EXPECT_FALSE(scene->hasEntity(body));
    EXPECT_FALSE(scene->hasEntity(wheel));
    EXPECT_FALSE(scene->hasParticleSystem(sparks));
    EXPECT_EQ(nullptr, leaving.getSoundHigh());

    // The race goes on without it: no step reaches the departed car.
    for(int k = 0; k < 5; ++k)
        step();
    // The staying car's bomb still has fuse left after five more steps.
    EXPECT_EQ(1, cheats.getBombs().at(1).getFuse() > 0 ? 1 : 0);

    // Twice, or for a car never built: nothing left to take out.
    leaving.removeFromScene(scene, &cheats);
    KWMultiplayerCar unbuilt;
    unbuilt.removeFromScene(scene, nullptr);
    staying.clear();
}
