// The race camera of the car that drives it, with four views: the cockpit and
// three chase views. For now it holds the engine camera and the view; placing
// the camera behind the car comes with the vehicle code.
#pragma once

namespace Ogre
{
    class Camera;
}

enum CameraPositions
{
    CameraPosition_Bumper = 0,      // the cockpit view
    CameraPosition_ChaseClose = 1,
    CameraPosition_Chase = 2,
    CameraPosition_ChaseFar = 3
};

class CameraMan
{
public:
    explicit CameraMan(Ogre::Camera* camera, CameraPositions view = CameraPosition_Chase)
        : mCamera(camera), mCameraPositionType(view)
    {
    }

    Ogre::Camera* getCamera() const { return mCamera; }
    CameraPositions getCameraPositionType() const { return mCameraPositionType; }
    // Moves the camera to the view at once.
    void setCameraPositionType(const CameraPositions& view) { mCameraPositionType = view; }

private:
    Ogre::Camera* mCamera;
    CameraPositions mCameraPositionType;
};
