// One car's set-up for a race: its start pose from the track's start record, its
// geometry, mass, engine, tyre and suspension constants and response curves from
// the car files, and the live pose the simulated car writes every step. A plain
// record copied by value (curves included); the game state holds one per grid
// slot, each car keeps its own copy, and the simulated car reads that copy.
#pragma once

#include "state/KWSpline.h"

#include <OgreMatrix4.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

class InitialVehicleSetup
{
public:
    static constexpr unsigned int WheelCount = 4;
    static constexpr unsigned int TractionCurveCount = 16;

    // Written by the start-record reader: the grid slot's pose (rotation in the
    // upper-left 3 x 3, position in column 3) and the start momentum, pending
    // impulse, angular momentum and pending angular impulse, in that order.
    Ogre::Matrix4 mStartTransform = Ogre::Matrix4::IDENTITY;
    Ogre::Vector3 mStartVectors[4] = {Ogre::Vector3::ZERO, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO,
                                      Ogre::Vector3::ZERO};

    // Scene frame; filled from the start transform, then live.
    Ogre::Vector3 mPosition = Ogre::Vector3::ZERO;
    Ogre::Quaternion mOrientation = Ogre::Quaternion::IDENTITY;

    // Wheels 0 back right, 1 back left, 2 front right, 3 front left; car coordinates.
    float mWheelRadius[WheelCount] = {0.0f, 0.0f, 0.0f, 0.0f};
    Ogre::Vector3 mWheelPosition[WheelCount] = {Ogre::Vector3::ZERO, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO,
                                                Ogre::Vector3::ZERO};
    // Per wheel: suspension length, steer and spin the wheels start with. No
    // file fills them, so they stay zero.
    float mWheelStartState[WheelCount][3] = {};

    // Roof spheres 0 and 1 at the back, 2 and 3 at the front, the first of each pair on +X.
    float mRoofRadius[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Ogre::Vector3 mRoofPosition[4] = {Ogre::Vector3::ZERO, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO,
                                      Ogre::Vector3::ZERO};

    float mAimTilt = 0.0f;
    float mCollisionRadius = 0.0f;
    Ogre::Vector3 mCentreOfGravity = Ogre::Vector3::ZERO;
    Ogre::Vector3 mGroundOffset = Ogre::Vector3::ZERO;    // live
    Ogre::Vector3 mModelPosition = Ogre::Vector3::ZERO;   // live: where the body is drawn
    Ogre::Vector3 mCoreBase = Ogre::Vector3::ZERO;
    Ogre::Vector3 mCockpit = Ogre::Vector3::ZERO;
    float mBodyRadius = 0.0f;
    Ogre::Vector3 mBodyBase = Ogre::Vector3::ZERO;

    float mAirDensityTranslation = 0.0f;
    float mAirDensityRotation = 0.0f;
    float mMass = 0.0f;
    float mInverseMass = 0.0f;
    Ogre::Vector3 mMomentOfInertia = Ogre::Vector3::ZERO;
    float mGravityForce = 0.0f;

    KWSpline mWheelUnderGroundDD;
    KWSpline mWheelUnderGroundVV;
    KWSpline mWheelUnderGroundDDV;
    KWSpline mWheelUnderGroundVDV;
    KWSpline mTractionForVelocity[TractionCurveCount];

    float mIdleRevsStart = 0.0f;
    float mIdleRevsEnd = 0.0f;
    float mGearRevRatio = 0.0f;
    // One value per forward gear, 1 to 4.
    float mRevRatio[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float mChangeUp[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float mChangeDown[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    float mMaxTravel = 0.0f;
    float mFrontSuspension = 0.0f;
    float mRisingDamp = 0.0f;
    float mFrontBrake = 0.0f;
    float mBackBrake = 0.0f;
    float mTransmissionDrag = 0.0f;
    float mDiffSlip = 0.0f;
    float mFrontWheelDrive = 0.0f;
    float mAccelerationFactor = 0.0f;
    float mVelocityScale = 0.0f;

    KWSpline mRevPower;
    KWSpline mSteer;

    float mTurnFinish = 0.0f;
    float mHighFrontTraction = 0.0f;
    float mLowFrontTraction = 0.0f;
    float mHighRearTraction = 0.0f;
    float mLowRearTraction = 0.0f;
    float mWheelVelocitySub = 0.0f;
    float mOversteer = 0.0f;

    // Its vertical scale is 1 normally and 1.5 while the sticky cheat is on.
    KWSpline mSuspensionTraction;
};
