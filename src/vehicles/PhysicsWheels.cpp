#include "vehicles/PhysicsWheels.h"

#include "vehicles/InitialVehicleSetup.h"

PhysicsWheels::PhysicsWheels(const InitialVehicleSetup& setup, Physics* world, const StaticMeshProcesser* processer)
    : mSetup(&setup), mPhysics(world), mStaticMeshProcesser(processer)
{
}

void PhysicsWheels::init(Ogre::SceneNode** wheelNodes)
{
    for(unsigned int i = 0; i < Count; ++i)
        mWheelNodes[i] = wheelNodes ? wheelNodes[i] : nullptr;
    init(*mSetup);
}

void PhysicsWheels::init(const InitialVehicleSetup& setup)
{
    for(unsigned int i = 0; i < Count; ++i)
    {
        mLength[i] = mPreviousLength[i] = setup.mWheelStartState[i][0];
        mSteer[i] = setup.mWheelStartState[i][1];
        mSpin[i] = setup.mWheelStartState[i][2];
        mContactDepth[i] = Ogre::Vector3::ZERO;
        mTerrainIndex[i] = -1;
        mContact[i] = 0;
    }
}

void PhysicsWheels::initStep()
{
    for(unsigned int i = 0; i < Count; ++i)
    {
        mPreviousLength[i] = mLength[i];
        mTerrainIndex[i] = -1;
        mContact[i] = 0;
    }
}

void PhysicsWheels::setSteering(float steering)
{
    mSteer[2] = mSteer[3] = steering;
}

void PhysicsWheels::calcImpulses(const Ogre::Vector3&, const Ogre::Vector3&, const Ogre::Vector3&,
                                 const Ogre::Vector3&, float)
{
}

void PhysicsWheels::process(PhysicsVehicle&, bool& allDown)
{
    // No wheel touches the ground yet, so none is pressed in.
    allDown = false;
}

float PhysicsWheels::calcVelocity(float, float, float, float)
{
    return 0.5f * (mSpin[0] + mSpin[1]);
}

void PhysicsWheels::calcVelocityMore(float, int)
{
}

void PhysicsWheels::calcPhysics(PhysicsVehicle&, float, float, float, float, unsigned char& launchSteps, float,
                                Ogre::Vector3&)
{
    if(launchSteps > 0)
        --launchSteps;
}

void PhysicsWheels::reposition()
{
}

void PhysicsWheels::rerotation()
{
}
