// One car's start pose and parameters for a race: filled from the track's start
// records and the car files, and shared by the car and its simulated car. The
// game state holds the race's list: the computer cars' entries first, then the
// player's.
#pragma once

#include <OgreMatrix4.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

class InitialVehicleSetup
{
public:
    // Start transform: position in the translation column, orientation in the rotation part.
    Ogre::Matrix4 mTrans = Ogre::Matrix4::IDENTITY;
    Ogre::Vector3 mInitialImpulseLinear = Ogre::Vector3::ZERO;
    Ogre::Vector3 mInitialImpulseLinearInc = Ogre::Vector3::ZERO;
    Ogre::Vector3 mInitialImpulseAngular = Ogre::Vector3::ZERO;
    Ogre::Vector3 mInitialImpulseAngularInc = Ogre::Vector3::ZERO;
    // Wheels 0 and 1 at the back, 2 and 3 at the front.
    Ogre::Vector3 mConnectionPointWheel[4] = {Ogre::Vector3::ZERO, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO,
                                              Ogre::Vector3::ZERO};

    // Live state of the car.
    Ogre::Vector3 mCarGlobalPos = Ogre::Vector3::ZERO;
    Ogre::Quaternion mCarRot = Ogre::Quaternion::IDENTITY;

    float mStickyFactor = 1.0f;   // the sticky cheat raises it
    float mMaxTravel = 0.0f;      // the car parameter "max travel"
};
