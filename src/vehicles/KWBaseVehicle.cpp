#include "vehicles/KWBaseVehicle.h"

#include "vehicles/Physics.h"

Ogre::NameGenerator KWBaseVehicle::nameGenNodes("Scene/Node/Vehicle/Name");

KWBaseVehicle::~KWBaseVehicle() = default;

void KWBaseVehicle::clear()
{
    if(mPhysics)
        mPhysics->removeVehicle(this);
    // The world destroyed the simulated car: hotkeys and sounds must not reach it.
    // Nor may a later race whose car is refused before it joins that race's world.
    mVehicle = nullptr;
    mPhysics = nullptr;
}

void KWBaseVehicle::repositionVehicle(const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                                      Ogre::SceneNode*, Ogre::SceneNode**)
{
    mSetup.mPosition = position;
    mSetup.mOrientation = orientation;
}

PhysicsVehicle* KWBaseVehicle::initPhysicalModel(Physics* world, Ogre::SceneNode* carNode,
                                                 Ogre::SceneNode** wheelNodes, const InitialVehicleSetup& setup,
                                                 InputType input)
{
    mPhysics = world;
    mSetup = setup;
    mVehicle = world->addVehicle(mSetup, this, wheelNodes, carNode, input, mIsComputer);
    return mVehicle;
}
