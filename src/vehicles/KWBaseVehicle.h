// A car's registration with the race's physics world and its own live set-up
// record, which its simulated car reads and writes every step. The first part
// of every car; the game state keeps the cars for the whole run and each race
// registers them again.
#pragma once

#include "state/InputType.h"
#include "vehicles/InitialVehicleSetup.h"

#include <OgreNameGenerator.h>

namespace Ogre
{
    class SceneNode;
}

class GameState;
class Physics;
class PhysicsVehicle;

class KWBaseVehicle
{
public:
    virtual ~KWBaseVehicle();

    // The world forgets the car and destroys its simulated car.
    virtual void clear();
    // After the car's simulated car moved: the car that drives the race camera moves it.
    virtual void processCamera(GameState& state) = 0;

    void repositionVehicle(const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                           Ogre::SceneNode* carNode, Ogre::SceneNode** wheelNodes);
    // Takes a copy of setup and registers the car's simulated car with the world.
    PhysicsVehicle* initPhysicalModel(Physics* world, Ogre::SceneNode* carNode, Ogre::SceneNode** wheelNodes,
                                      const InitialVehicleSetup& setup, InputType input);

    // The car's simulated car in the race's physics world; null outside a race.
    PhysicsVehicle* getPhysicsVehicle() const { return mVehicle; }
    void setPhysicsVehicle(PhysicsVehicle* vehicle) { mVehicle = vehicle; }
    const InitialVehicleSetup& getSetup() const { return mSetup; }
    bool isComputer() const { return mIsComputer; }

    // Names of the scene nodes of every car model ("Scene/Node/Vehicle/Name" and a count).
    static Ogre::NameGenerator nameGenNodes;

protected:
    Physics* mPhysics = nullptr;
    PhysicsVehicle* mVehicle = nullptr;
    InitialVehicleSetup mSetup;
    bool mIsComputer = false;
};
