// The weapon owner: pools of 100 with names that run on from race to race, the
// fog-aware particle material, its place among the world's listeners, and the
// weapons of a car that leaves the race.
#include "vehicles/Cheats.h"

#include "support/WeaponFixture.h"
#include "vehicles/CheatBombs.h"
#include "vehicles/CheatBurns.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreMaterialManager.h>
#include <OgreParticleSystem.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
    // Passes only when the name starts with the prefix, since rfind from position 0 can only find
    // it there; the rest is read as a number, so "Cheats/CheatBomb17" with prefix
    // "Cheats/CheatBomb" gives 17, and std::stoul throws if no digits follow.
    unsigned long counterOf(const std::string& name, const std::string& prefix)
    {
        EXPECT_EQ(0u, name.rfind(prefix, 0)) << name;
        return std::stoul(name.substr(prefix.size()));
    }

    // Each test gets a fresh fixture, with one car standing on the start line at (120, 1, 0).
    class CheatsTest : public ::testing::Test
    {
    protected:
        WeaponFixture f;
        PhysicsVehicle* car = f.addCar(Ogre::Vector3(120.0f, 1.0f, 0.0f));
    };
}

// Two owners are built in turn on the same fixture, so each pool's names show whether the counter
// runs on from the first owner's weapons into the second's.
TEST_F(CheatsTest, PoolsOfAHundredNamedOnFromRaceToRace)
{
    unsigned long lastBomb = 0;
    for(int race = 0; race < 2; ++race)
    {
        Cheats cheats(&f.track, f.scene.get(), nullptr, false, nullptr);
        CheatBurns& burns = cheats.getBurns();
        CheatBombs& bombs = cheats.getBombs();
        ASSERT_EQ(100u, burns.size());
        ASSERT_EQ(100u, bombs.size());
        // Bomb 0's number is the first of the race; in the second race it must be one more than
        // the first race's bomb 99.
        const unsigned long firstBomb = counterOf(bombs.at(0).getName(), "Cheats/CheatBomb");
        if(race == 1)
        {
            EXPECT_EQ(lastBomb + 1, firstBomb) << "the next race's bombs count on";
        }
        for(size_t i = 0; i < 100; ++i)
        {
            EXPECT_EQ(firstBomb + i, counterOf(bombs.at(i).getName(), "Cheats/CheatBomb"));
            // Fireballs are checked only against their own first name, since the test compares
            // only the bombs from race to race.
            EXPECT_EQ(counterOf(burns.at(0).getName(), "Cheats/CheatBurn") + i,
                      counterOf(burns.at(i).getName(), "Cheats/CheatBurn"));
        }
        lastBomb = counterOf(bombs.at(99).getName(), "Cheats/CheatBomb");

        // There are 101 shots of each kind against pools of 100, so the last shot of each finds no
        // free place and the active count stays at 100.
        for(int shot = 0; shot < 101; ++shot)
        {
            cheats.createBurnByPlayer(car);
            cheats.createBombByPlayer(car);
        }
        EXPECT_EQ(100u, burns.countActive()) << "the 101st shot finds no fireball";
        EXPECT_EQ(100u, bombs.countActive());
    }
}

TEST_F(CheatsTest, TheFogFlagChoosesTheParticleMaterial)
{
    for(const bool fog : {false, true})
    {
        SCOPED_TRACE(fog);
        // A fresh owner for each flag value, so each loop builds its materials anew.
        Cheats cheats(&f.track, f.scene.get(), nullptr, fog, nullptr);
        cheats.createBombByPlayer(car);
        cheats.createBurnByPlayer(car);
        const struct
        {
            // Held as the shared base type, so bombs and fireballs go through the same checks.
            const CheatWeapon& weapon;
            const char* prefix;
        } shots[] = {{cheats.getBombs().at(0), "Cheats/CheatBomb/Particle/Material"},
                     {cheats.getBurns().at(0), "Cheats/CheatBurn/Particle/Material"}};
        for(const auto& shot : shots)
        {
            // The system looks its material up in its own group: both are the race's.
            Ogre::ParticleSystem* system = shot.weapon.getParticleSystem();
            EXPECT_EQ("tempRes", system->getResourceGroupName());
            const std::string& name = system->getMaterialName();
            // The returned number is not needed; the call checks the prefix alone.
            counterOf(name, shot.prefix);
            // The material is looked up in the same group the system reports, so a material made
            // in another group would not be found.
            Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(name, "tempRes");
            ASSERT_TRUE(material);
            Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
            ASSERT_EQ(2u, pass->getNumTextureUnitStates()) << "a copy of the base, not a blank material";
            // Only the fog-aware base lets the scene's fog in.
            EXPECT_EQ(!fog, pass->getFogOverride());
            Ogre::TextureUnitState* unit = pass->getTextureUnitState(0);
            // Scale and scroll come from the copied base and are the same for both fog values;
            // only the fog override differs.
            EXPECT_FLOAT_EQ(8.0f, unit->getTextureUScale());
            EXPECT_FLOAT_EQ(0.3225f, unit->getTextureUScroll());
            EXPECT_FLOAT_EQ(-0.3325f, unit->getTextureVScroll());
        }
    }
}

TEST_F(CheatsTest, WeaponsMoveOnlyInStartedUnpausedStepsOfTheWorld)
{
    PhysicsVehicle* other = f.addCar(Ogre::Vector3(-120.0f, 1.0f, 0.0f));
    // Given the world, the owner is stepped by the world, and not by calls to timeStepForVehicle.
    Cheats cheats(&f.track, f.scene.get(), &f.world, false, nullptr);
    cheats.createBurnByPlayer(car);
    cheats.createBombByPlayer(other);
    const CheatBurn& burn = cheats.getBurns().at(0);
    const CheatBomb& bomb = cheats.getBombs().at(0);
    const Ogre::Vector3 burnStart = burn.getPosition();

    // Before mRaceStarted is set, a world step moves neither the fireball nor the bomb's fuse.
    f.worldStep();
    EXPECT_EQ(burnStart, burn.getPosition()) << "before the start";
    EXPECT_EQ(0, bomb.getFuse());

    f.state.mRaceStarted = true;
    for(int k = 1; k <= 2; ++k)
    {
        f.worldStep();
        // Two cars are in the world, but the fireball still moves 10 units per world step, so it
        // moves only once a step and not once per car.
        EXPECT_FLOAT_EQ(10.0f * k, burn.getTravelled()) << "one move a step, however many cars";
        EXPECT_EQ(k, bomb.getFuse());
    }

    // Once paused, a step leaves both counters where the second started step left them: 20
    // travelled and a fuse of 2.
    f.state.setGamePaused();
    f.worldStep();
    EXPECT_FLOAT_EQ(20.0f, burn.getTravelled()) << "paused";
    EXPECT_EQ(2, bomb.getFuse());
}

TEST_F(CheatsTest, ADepartedCarsWeaponsEndAndFreeTheirPlaces)
{
    PhysicsVehicle* stays = f.addCar(Ogre::Vector3(-120.0f, 1.0f, 0.0f));
    Cheats cheats(&f.track, f.scene.get(), &f.world, false, nullptr);
    // The car, the other car, then the car again: the car's weapons take places 0 and 2, and the
    // other car's weapons take place 1.
    for(PhysicsVehicle* thrower : {car, stays, car})
    {
        cheats.createBurnByPlayer(thrower);
        cheats.createBombByPlayer(thrower);
    }
    const std::string leftName = cheats.getBombs().at(0).getName();

    // Ending the car's weapons must clear places 0 and 2 in both pools and leave place 1 running.
    cheats.endWeaponsOf(car);
    for(size_t i = 0; i < 3; ++i)
    {
        const bool left = i != 1;
        for(const CheatWeapon* weapon : {static_cast<const CheatWeapon*>(&cheats.getBurns().at(i)),
                                         static_cast<const CheatWeapon*>(&cheats.getBombs().at(i))})
        {
            EXPECT_EQ(!left, weapon->isActive()) << weapon->getName();
            // An ended weapon keeps no owner; the weapon still flying still points at the car that
            // stays.
            EXPECT_EQ(left ? nullptr : stays, weapon->getOwner()) << weapon->getName();
            EXPECT_EQ(!left, f.scene.get()->hasSceneNode(weapon->getName()));
            EXPECT_EQ(!left, f.scene.get()->hasParticleSystem(weapon->getName()));
        }
    }
    // The scene node of the first ended bomb is checked by its saved name, as well as through the
    // pool.
    EXPECT_FALSE(f.scene.get()->hasSceneNode(leftName));

    // The freed places are taken first, and the remaining car's weapons fly on.
    cheats.createBombByPlayer(stays);
    // The new throw lands in freed place 0 and not after place 2.
    EXPECT_EQ(stays, cheats.getBombs().at(0).getOwner());
    f.state.mRaceStarted = true;
    f.worldStep();
    // The bomb in place 1 was never ended, so the first started step raises its fuse to 1.
    EXPECT_EQ(1, cheats.getBombs().at(1).getFuse());
}
