/*
 * Sets a car up for a race and ties its scene model to its simulated car. initModel registers the
 * car as a world listener, loads the car files into the set-up, builds the graphics model and then
 * the physical model, and stops at the first step that fails. After each world step the body is
 * bent by the wheels' suspension lengths. Impulse, speed and wheel calls go to the simulated car
 * when there is one; otherwise the getters return zero and the setters do nothing.
 */
#include "vehicles/KWBaseCar.h"

#include "state/GameState.h"
#include "state/STRKartwell.h"
#include "vehicles/Physics.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreMatrix3.h>
#include <OgreSceneNode.h>

namespace
{
    // The race display's speed per unit of the simulated car's speed value.
    constexpr float DisplaySpeedScale = 58.0f;
}

KWBaseCar::KWBaseCar() = default;

KWBaseCar::~KWBaseCar() = default;

bool KWBaseCar::initModel(lua_State* lua, const GameState& state, Ogre::SceneManager* sceneManager,
                          Ogre::SceneNode* parent, ModelsPool* pool, Physics* world, const std::string& characterName,
                          InitialVehicleSetup& setup, bool isComputer)
{
    mIsComputer = isComputer;
    // The listener is added before anything below can return false.
    world->addListener(this);
    const std::string carId = state.getSTRKartwell().getCarFromCharacter(characterName);
    if(!loadCarFiles(state, carId, setup, world))
        return false;
    // Computer and player cars read separate lighting settings from the state.
    const bool advancedLighting = isComputer ? state.mAdvLightingAI : state.mAdvLightingPlayer;
    if(!initGraphicsModel(lua, state, sceneManager, parent, pool, characterName, setup, advancedLighting))
        return false;
    initPhysicalModel(world, mCarNode, mWheelNodes, setup, static_cast<InputType>(state.mInputType));
    return true;
}

void KWBaseCar::timeStepAfter(Physics*)
{
    if(!mVehicle)
        return;
    // The suspension file lists wheel 3's points first.
    const PhysicsWheels& wheels = mVehicle->getWheels();
    // Each suspension length is negated before it bends the body.
    bendBody(-wheels.getLength(3), -wheels.getLength(2), -wheels.getLength(1), -wheels.getLength(0));
}

void KWBaseCar::startPose(const Ogre::Matrix4& transform, Ogre::Vector3& position, Ogre::Quaternion& orientation)
{
    // Rows 0 to 2 of column 3 hold the translation.
    position = Ogre::Vector3(transform[0][3], transform[1][3], transform[2][3]);
    Ogre::Radian angle;
    Ogre::Vector3 axis;
    Ogre::Quaternion(transform.linear()).ToAngleAxis(angle, axis);
    // Only the axis's x and y change sign, the angle is kept: 90 degrees about (1,0,0) becomes 90
    // degrees about (-1,0,0), while a turn about (0,0,1) passes through unchanged.
    orientation.FromAngleAxis(angle, Ogre::Vector3(-axis.x, -axis.y, axis.z));
}

void KWBaseCar::repositionVehicle(const Ogre::Matrix4& transform)
{
    Ogre::Vector3 position;
    Ogre::Quaternion orientation;
    startPose(transform, position, orientation);
    repositionVehicle(position, orientation);
}

void KWBaseCar::repositionVehicle(const Ogre::Vector3& position, const Ogre::Quaternion& orientation)
{
    if(!mCarNode)
        return;
    KWBaseGraphicsVehicle::repositionVehicle(position, orientation);
    KWBaseVehicle::repositionVehicle(position, orientation, mCarNode, mWheelNodes);
}

Ogre::Vector3 KWBaseCar::getForwardAxis() const
{
    // Forward is -Z in car coordinates, turned by the live orientation in the set-up.
    return mSetup.mOrientation * Ogre::Vector3::NEGATIVE_UNIT_Z;
}

Ogre::Vector3 KWBaseCar::getUpAxis() const
{
    return mSetup.mOrientation * Ogre::Vector3::UNIT_Y;
}

float KWBaseCar::getAlignedVelocitySpeedometer() const
{
    // Example: a speed value of 2 shows as 116.
    return mVehicle ? mVehicle->getLinearVelocity() * DisplaySpeedScale : 0.0f;
}

float KWBaseCar::getWheelBackLVelocity() const
{
    return mVehicle ? mVehicle->getWheels().getWheelVelocity(1) : 0.0f;
}

Ogre::Vector3 KWBaseCar::getLinearImpulse() const
{
    return mVehicle ? mVehicle->getLinearImpulse() : Ogre::Vector3::ZERO;
}

Ogre::Vector3 KWBaseCar::getAngularImpulse() const
{
    return mVehicle ? mVehicle->getAngularImpulse() : Ogre::Vector3::ZERO;
}

void KWBaseCar::setLinearImpulse(const Ogre::Vector3& impulse)
{
    if(mVehicle)
        mVehicle->setLinearImpulse(impulse);
}

void KWBaseCar::setAngularImpulse(const Ogre::Vector3& impulse)
{
    if(mVehicle)
        mVehicle->setAngularImpulse(impulse);
}
