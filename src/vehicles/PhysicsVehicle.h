// The rigid-body simulation of one car: pedal and steering inputs, momentum and
// angular momentum with the impulses collected for the next step, the engine,
// the wheels, body and roof spheres, nitro, the stunt-cheat switches and the
// recovery of a car that fell off the track or lies on its roof. The physics
// world owns one per car and steps it 60 times a second; a step allocates
// nothing. Momenta, impulses and contact data are in the physics frame (the
// scene's with z negated); the set-up's position and orientation in the scene's.
#pragma once

#include "state/InputType.h"
#include "vehicles/InitialVehicleSetup.h"
#include "vehicles/KWCarEngine.h"
#include "vehicles/PhysicsBody.h"
#include "vehicles/PhysicsRoofs.h"
#include "vehicles/PhysicsWheels.h"

#include <OgreVector.h>

#include <functional>

namespace Ogre
{
    class SceneNode;
}

class GameState;
class KWAICar;
class Physics;
class StaticMeshProcesser;

class PhysicsVehicle
{
public:
    static constexpr int ControllerPlayer = 2;     // driven locally
    static constexpr int ControllerComputer = 4;   // a computer car, or a network car not driven here
    static constexpr unsigned int NitroSteps = 200;
    static constexpr unsigned int GroundOffsetSteps = 6;

    // world, processer and nodes may be null (a car without a track or a scene:
    // no track query, no drawn pose). The set-up is the car's live record and
    // must outlive the simulated car; wheelNodes lists four nodes in wheel order.
    PhysicsVehicle(Physics* world, StaticMeshProcesser* processer, InitialVehicleSetup& setup,
                   Ogre::SceneNode** wheelNodes, Ogre::SceneNode* carNode, InputType inputType);
    virtual ~PhysicsVehicle();
    PhysicsVehicle(const PhysicsVehicle&) = delete;
    PhysicsVehicle& operator=(const PhysicsVehicle&) = delete;

    // One fixed step; only the world calls it.
    void timeStep(const GameState& state);
    // Back to the start set-up, at rest; gear, steering, launch and turn-over count stay.
    void repositionToStart();
    void zeroImpulses();

    // Every contact and weapon pushes through these; the arm is measured from the car's position.
    void adjustImpulseInc(const Ogre::Vector3& arm, const Ogre::Vector3& impulse);
    void adjustRot(const Ogre::Vector3& a, const Ogre::Vector3& b, float k);
    // Pushes without an arm (the cheats' thrust and lift).
    void addLinearImpulseInc(const Ogre::Vector3& impulse) { mLinearImpulseInc += impulse; }
    void addAngularImpulseInc(const Ogre::Vector3& impulse) { mAngularImpulseInc += impulse; }
    void adjustRot2(const Ogre::Vector3& a, const Ogre::Vector3& b, float k);

    const Ogre::Vector3& getLinearImpulse() const { return mLinearImpulse; }
    const Ogre::Vector3& getAngularImpulse() const { return mAngularImpulse; }
    // Collected for the next step.
    const Ogre::Vector3& getLinearImpulseInc() const { return mLinearImpulseInc; }
    const Ogre::Vector3& getAngularImpulseInc() const { return mAngularImpulseInc; }
    // The computer driver's guidance replaces the collected push.
    void setLinearImpulseInc(const Ogre::Vector3& impulse) { mLinearImpulseInc = impulse; }
    // From the network: values that are not finite are refused.
    void setLinearImpulse(const Ogre::Vector3& impulse);
    void setAngularImpulse(const Ogre::Vector3& impulse);

    // Inputs. Values that are not finite count as 0; pedals are held to 0..1 and
    // the steering (positive left) to -1..1.
    void setAcceleration(float throttle);
    void setBreaks(float brake);
    void setHandBrake(float handBrake);
    void setSteering(float steering);
    void setSteerKeys(bool leftHeld, bool rightHeld);
    bool isSteerLeftHeld() const { return mSteerLeftHeld; }
    bool isSteerRightHeld() const { return mSteerRightHeld; }
    float getAcceleration() const { return mThrottle; }
    float getBreaks() const { return mBrake; }
    float getHandBrake() const { return mHandBrake; }
    float getSteering() const { return mSteering; }

    // The start signal: gear changes count from here on.
    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }
    void gearUp();
    void gearDown();

    // Keyboard steering ramps towards the held keys each step; any other input
    // type takes the steering as set (the mouse, or a computer driving the player's car).
    void setInputType(InputType inputType) { mInputType = inputType; }
    int getControllerKind() const { return mControllerKind; }
    // A network car that another machine drives.
    void setControllerKind(int kind) { mControllerKind = kind; }
    KWCarEngine& getEngine() { return mEngine; }
    const KWCarEngine& getEngine() const { return mEngine; }
    PhysicsWheels& getWheels() { return mWheels; }
    const PhysicsWheels& getWheels() const { return mWheels; }
    InitialVehicleSetup* getVehicleSetup() const { return mSetup; }
    const InitialVehicleSetup& getStartSetup() const { return mStartSetup; }

    // Momentum length over mass, at least 0.0001.
    float getLinearVelocity() const { return mSpeed; }
    void setLinearVelocity(float speed) { mSpeed = speed; }
    bool getFrontCollision() const;
    bool getBackCollision() const;
    Ogre::Vector3 getLinearVelocitySpeedometer() const;   // scene frame
    Ogre::Vector3 getAngularVelocitySpeedometer() const;
    float getBoundingRadius() const { return mBoundingRadius; }
    const Ogre::Vector3& getCentre() const { return mCentre; }

    // Car-to-car contact writes the steering kick of the next step; the front
    // wheels add to this step's correction; slipstream lowers the air drag.
    void setSteeringCorrectionNext(float correction) { mSteeringCorrectionNext = correction; }
    void addSteeringCorrection(float correction) { mSteeringCorrection += correction; }
    void setSlipstream(float factor) { mSlipstream = factor; }
    float getSlipstream() const { return mSlipstream; }
    int getTurnOverCounter() const { return mTurnOverCounter; }
    // How often the car was put back at its start for leaving the track's box,
    // and how often a turn-over recovery began.
    unsigned int getFallOffCount() const { return mFallOffCount; }
    unsigned int getTurnOverCount() const { return mTurnOverCount; }
    const PhysicsRoofs& getRoofs() const { return mRoofs; }
    const PhysicsBody& getBody() const { return mBody; }
    // Steps a clutch launch lasts; the wheels' pull eases back to normal over them.
    static constexpr unsigned char LaunchSteps = 180;
    unsigned char getLaunchSteps() const { return mLaunchSteps; }
    float getLaunchFactor() const { return mLaunchFactor; }

    // Parts of one step, callable on their own so their rules can be checked.
    float adjustSteering();
    void calcTransmission();
    bool fallOffRestore();
    void turnOverRestore(bool touching);
    float momentOfInertiaProj(const Ogre::Vector3& axis) const;

    // v turned about the unit axis by angle radians (renormalised; a zero result stays zero).
    static void createRotMatrix(Ogre::Vector3& v, const Ogre::Vector3& axis, float angle);
    // The part of v along a surface with unit normal n.
    static Ogre::Vector3 findTangent(const Ogre::Vector3& n, const Ogre::Vector3& v);
    // Texture coordinates, wrapped into 0..1, of point p on the triangle k0 k1 k2.
    static Ogre::Vector2 findTexCoordinates(const Ogre::Vector3& n, const Ogre::Vector3& p, const Ogre::Vector3& k0,
                                            const Ogre::Vector3& k1, const Ogre::Vector3& k2,
                                            const Ogre::Vector2& t0, const Ogre::Vector2& t1,
                                            const Ogre::Vector2& t2);

    // Switched by the application's hotkeys on the player's car (one cheat at a
    // time) and by the networked race; nitro lasts 199 boosted steps.
    bool mNitro = false;
    unsigned int mNitroSteps = 0;
    bool mCheatSticky = false;
    bool mCheatSpider = false;
    bool mCheatICBM = false;
    bool mCheatApollo = false;
    int mApolloSteps = 0;
    bool mCheatLunar = false;
    bool mCheatJump = false;
    // Called when the jump has happened; the application stores "all cheats off" here.
    std::function<void()> mJumpDone;
    bool mCheatHover = false;
    float mSavedMaxTravel = 0.0f;
    bool mCheatGlider = false;

protected:
    // What a computer car adds to the step; the player's car adds nothing.
    virtual void doAIStep(const GameState& state);
    virtual float doAdjustAISteering(float steering);
    virtual float doGetVelocityScale();
    virtual float doGetThrottleScale();
    virtual float doGetTractionScale();

    int mControllerKind = ControllerPlayer;
    float mThrottle = 0.0f;
    float mBrake = 0.0f;
    float mHandBrake = 0.0f;
    float mSteering = 0.0f;
    unsigned char mLaunchSteps = 0;
    float mLaunchFactor = 0.0f;
    KWAICar* mAICar = nullptr;
    InitialVehicleSetup* mSetup;
    float mSpeed = 0.0001f;
    Ogre::Vector3 mLinearImpulse;
    Ogre::Vector3 mLinearImpulseInc;
    Ogre::Vector3 mAngularImpulse;
    Ogre::Vector3 mAngularImpulseCopy = Ogre::Vector3::ZERO;
    Ogre::Vector3 mAngularImpulseInc;
    Physics* mPhysics;

private:
    void startLaunch(float spinSign);
    void applyGroundOffset(bool allDown);
    void rotate();
    void placeModel();
    // Where the body is drawn, from the pose and the ground offset: known from
    // construction on, so that the race's camera starts behind the car on the grid.
    void setModelPosition();
    void clearGroundOffset();
    // The car's one sphere query of the step (no track: none).
    void queryTrack();
    // The track's box in the physics frame; false without a track.
    bool trackBounds(Ogre::Vector3& minimum, Ogre::Vector3& maximum) const;

    KWCarEngine mEngine;
    StaticMeshProcesser* mStaticMeshProcesser;
    Ogre::SceneNode* mNode;
    InitialVehicleSetup mStartSetup;
    PhysicsWheels mWheels;
    PhysicsRoofs mRoofs;
    PhysicsBody mBody;
    Ogre::Vector3 mCentre;
    Ogre::Vector3 mPreviousCentre;
    Ogre::Vector3 mGroundOffsetSum = Ogre::Vector3::ZERO;
    Ogre::Vector3 mGroundOffsetRing[GroundOffsetSteps];
    unsigned char mGroundOffsetIndex = 0;
    float mBoundingRadius = 0.0f;
    float mSlipstream = 0.0f;
    float mSteeringCorrection = 0.0f;
    float mSteeringCorrectionNext = 0.0f;
    bool mSteerLeftHeld = false;
    bool mSteerRightHeld = false;
    float mSteerRampSteps = 0.0f;
    int mTurnOverCounter = 0;
    unsigned int mFallOffCount = 0;
    unsigned int mTurnOverCount = 0;
    bool mEnabled = false;
    InputType mInputType;
};
