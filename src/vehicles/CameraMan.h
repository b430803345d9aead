// The race camera of the car that drives it: once a physics step it places the
// main camera in the cockpit or in one of three chase views, smoothed per step and
// kept out of the track by up to 15 segment queries that slide it along what they
// hit; it also places the rear-view camera and keeps the shadow light near the car.
// The race mode makes one per race with its cameras and owns them all; this object
// owns nothing. Geometry runs in the physics frame (the scene's with z negated);
// a step allocates nothing.
#pragma once

#include <OgreVector.h>

#include <cstdint>
#include <utility>

namespace Ogre
{
    class Camera;
    class Light;
    class SceneNode;
}

class InitialVehicleSetup;
class PhysicsAxes;
class StaticMeshProcesser;

enum CameraPositions : int32_t
{
    CameraCockpit = 0,
    CameraChaseLow = 1,
    CameraChaseHigh = 2,
    CameraChaseClose = 3
};

class CameraMan
{
public:
    static constexpr unsigned int MaxSlides = 15;
    // How far the chase camera stays short of the track it runs into.
    static constexpr float WallMargin = 7.0f;
    // The heading follows a point this far behind the car.
    static constexpr float TrailingDistance = 50.0f;

    // camera: the race's main camera (may be null: nothing is placed); track: the
    // race's track, queried every chase step.
    CameraMan(Ogre::Camera* camera, StaticMeshProcesser& track, CameraPositions position);
    virtual ~CameraMan();
    CameraMan(const CameraMan&) = delete;
    CameraMan& operator=(const CameraMan&) = delete;

    // The next chase step starts again from the car's own forward axis, unsmoothed.
    void setCameraPositionType(const CameraPositions& position)
    {
        mPositionType = position;
        mRecalc = true;
    }
    CameraPositions getCameraPositionType() const { return mPositionType; }
    Ogre::Camera* getCamera() const { return mCamera; }

    // The chase view's constants, pivot and pitch for the car of setup.
    void recalcCamParams(const InitialVehicleSetup& setup);
    // One step: the main camera for the car's live setup, then the rear camera and
    // the shadow light (each when present).
    void setYawPitchDist(const InitialVehicleSetup& setup, Ogre::Light* globalLight, Ogre::Light* shadowLight);
    // A dropped camera: it stays where it is and keeps turning toward target. Null
    // hands the camera back to setYawPitchDist.
    void setAutoTracking(Ogre::SceneNode* target);

    // Whether the segments a1-a2 and b1-b2 cross (touching ends count), and where;
    // parallel segments never do.
    bool compareCamParams(Ogre::Vector2 a1, Ogre::Vector2 a2, Ogre::Vector2 b1, Ogre::Vector2 b2,
                          Ogre::Vector2& crossing) const;

    // Read-outs of the chase view.
    float getPitch() const { return mPitch; }
    float getPivotDistance() const { return mPivotDistance; }
    const Ogre::Vector3& getHeading() const { return mHeading; }

    Ogre::Camera* mRearCamera = nullptr;   // the mirror's camera; null when the mirror is off
    CameraPositions mPositionType;

private:
    // The camera's target for a chase step, slid off the track.
    Ogre::Vector3 chaseTarget(const Ogre::Vector3& pivot, Ogre::Vector3 direction);
    // Moves S' back inside the hit triangle (projected onto its dominant plane).
    Ogre::Vector3 keepOnTriangle(const Ogre::Vector3& hit, const Ogre::Vector3& slid, const Ogre::Vector3& along,
                                 const Ogre::Vector3 (&corners)[3], const Ogre::Vector3& normal) const;
    void placeChase(const InitialVehicleSetup& setup, const Ogre::Vector3& position, const PhysicsAxes& axes);
    void placeCamera(const Ogre::Vector3& physicsPosition);
    void placeRearCamera(const InitialVehicleSetup& setup);
    static void placeShadowLight(const InitialVehicleSetup& setup, Ogre::Light* globalLight, Ogre::Light* shadowLight);

    Ogre::Vector3 mOffset = Ogre::Vector3::ZERO;
    float mHeight = 0.0f;
    float mDistance = 0.0f;
    float mPositionBlend = 0.0f;
    float mOrientationBlend = 0.0f;
    float mHeadingBlend = 0.0f;
    float mPivotDistance = 0.0f;
    float mPitch = 0.0f;
    float mPrevForwardY = 0.0f;
    Ogre::Vector3 mHeading = Ogre::Vector3::UNIT_X;
    Ogre::Vector3 mTrailingPoint = Ogre::Vector3::ZERO;
    Ogre::Vector3 mSide = Ogre::Vector3::ZERO;
    Ogre::Vector3 mUp = Ogre::Vector3::ZERO;
    Ogre::Vector3 mForward = Ogre::Vector3::ZERO;
    bool mRecalc = true;
    Ogre::Camera* mCamera;
    StaticMeshProcesser& mStaticMeshProcesser;
    // The (part, triangle) pairs one chase step has slid along.
    std::pair<int32_t, int32_t> mSlides[MaxSlides];
};
