#include "vehicles/CameraMan.h"

#include "vehicles/InitialVehicleSetup.h"
#include "vehicles/PhysicsAxes.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>

namespace
{
    struct ChaseView
    {
        float height;
        float distance;
        float lookHeight;
        float lookAhead;
        float positionBlend;
        float orientationBlend;
        float headingBlend;
    };

    // CameraChaseLow, CameraChaseHigh, CameraChaseClose.
    constexpr ChaseView ChaseViews[3] = {
        {6.0f, 26.5f, 18.5f, 10.0f, 0.6f, 0.8f, 0.714286f},
        {10.0f, 26.5f, 15.5f, 10.0f, 0.6f, 0.8f, 0.714286f},
        {10.5f, 19.0f, 10.6f, 0.0f, 0.6f, 0.9f, 0.909091f},
    };

    Ogre::Vector3 flipZ(const Ogre::Vector3& v)
    {
        return PhysicsAxes::flip(v);
    }

    Ogre::Vector3 normalisedOrSame(Ogre::Vector3 v)
    {
        v.normalise();   // a zero vector stays zero
        return v;
    }

    // The node that carries object alone, so that placing it moves nothing else:
    // an object on a shared node (the race attaches its camera to the node that
    // holds the track) or on none moves to a new child of the root node, where it was.
    Ogre::SceneNode* ownNode(Ogre::MovableObject* object)
    {
        Ogre::SceneNode* root = object->_getManager()->getRootSceneNode();
        Ogre::SceneNode* parent = object->getParentSceneNode();
        if(parent && parent != root && parent->getParent() == root && parent->numAttachedObjects() == 1 &&
           parent->numChildren() == 0)
            return parent;
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
        if(parent)
        {
            position = parent->_getDerivedPosition();
            orientation = parent->_getDerivedOrientation();
            parent->detachObject(object);
        }
        Ogre::SceneNode* node = root->createChildSceneNode(position, orientation);
        node->attachObject(object);
        return node;
    }
}

CameraMan::CameraMan(Ogre::Camera* camera, StaticMeshProcesser& track, CameraPositions position)
    : mPositionType(position), mCamera(camera), mStaticMeshProcesser(track)
{
}

CameraMan::~CameraMan() = default;

void CameraMan::recalcCamParams(const InitialVehicleSetup& setup)
{
    const int index = std::clamp(static_cast<int>(mPositionType), 1, 3) - 1;
    const ChaseView& view = ChaseViews[index];

    mSide = mUp = mForward = Ogre::Vector3::ZERO;
    mHeight = view.height;
    mDistance = view.distance;
    mPositionBlend = view.positionBlend;
    mOrientationBlend = view.orientationBlend;
    mHeadingBlend = view.headingBlend;
    mOffset = Ogre::Vector3(setup.mCoreBase.x - setup.mCentreOfGravity.x, setup.mCoreBase.y - setup.mCentreOfGravity.y,
                            setup.mCentreOfGravity.z - setup.mCoreBase.z);
    mPivotDistance = Ogre::Vector3(mOffset.x, mHeight - mOffset.y, -mDistance - mOffset.z).length();
    // Tilted so that, from the nominal point, the view passes through the look point.
    mPitch = std::atan2(mHeight, mDistance) + std::atan2(view.lookHeight - mHeight, view.lookAhead + mDistance);
}

void CameraMan::setYawPitchDist(const InitialVehicleSetup& setup, Ogre::Light* globalLight, Ogre::Light* shadowLight)
{
    if(mCamera)
    {
        // The car's axes and body position in the physics frame.
        const PhysicsAxes axes(setup.mOrientation);
        const Ogre::Vector3 position = flipZ(setup.mModelPosition);

        if(mPositionType == CameraCockpit)
        {
            mSide = axes.mRight;
            mUp = axes.mUp;
            mForward = axes.mForward;
            placeCamera(position + axes.body(flipZ(setup.mCockpit)));
        }
        else
            placeChase(setup, position, axes);
    }
    placeRearCamera(setup);
    placeShadowLight(setup, globalLight, shadowLight);
}

void CameraMan::placeChase(const InitialVehicleSetup& setup, const Ogre::Vector3& position, const PhysicsAxes& axes)
{
    const Ogre::Vector3& forward = axes.mForward;
    Ogre::Vector3 heading;
    if(mRecalc)
    {
        recalcCamParams(setup);
        heading = Ogre::Vector3(forward.x, 0.0f, forward.z);
    }
    else
    {
        Ogre::Vector3 d = normalisedOrSame(position - mTrailingPoint);
        // A quick change of the car's pitch (a jump, a crest) weakens the pull
        // toward its own forward axis.
        const float change = std::fabs(Ogre::Math::ACos(mPrevForwardY).valueRadians() -
                                       Ogre::Math::ACos(forward.y).valueRadians());
        const float r = change < 0.01f ? 2.0f : 100.0f * change + 1.0f;
        heading = Ogre::Vector3(d.x + 2.0f * mHeadingBlend * forward.x / r, 0.0f,
                                d.z + 2.0f * mHeadingBlend * forward.z / r);
    }
    mHeading = heading.x == 0.0f && heading.z == 0.0f ? Ogre::Vector3::UNIT_X : normalisedOrSame(heading);
    mPrevForwardY = forward.y;
    mTrailingPoint = position - TrailingDistance * mHeading;

    const Ogre::Vector3 pivot = position + axes.body(mOffset);
    const Ogre::Vector3 desired = position - mDistance * mHeading + Ogre::Vector3(0.0f, mHeight, 0.0f);
    const Ogre::Vector3 target = chaseTarget(pivot, normalisedOrSame(desired - pivot));

    // Look at the car, turned up by the pitch about the horizontal axis.
    Ogre::Vector3 look = normalisedOrSame(position - target);
    const Ogre::Vector3 axis = normalisedOrSame(Ogre::Vector3(look.z, 0.0f, -look.x));
    PhysicsVehicle::createRotMatrix(look, axis, mPitch);
    look.normalise();
    const Ogre::Vector3 sigma = normalisedOrSame(Ogre::Vector3(-look.z, 0.0f, look.x));
    const Ogre::Vector3 upward = sigma.crossProduct(look);

    Ogre::Vector3 camera;
    if(mRecalc)
    {
        mRecalc = false;
        camera = target;
        mUp = upward;
        mForward = look;
    }
    else
    {
        camera = flipZ(ownNode(mCamera)->getPosition());
        camera += (target - camera) * mPositionBlend;
        mUp += (upward - mUp) * mOrientationBlend;
        mForward = normalisedOrSame(mForward + (look - mForward) * mOrientationBlend);
    }
    // The side follows from up and forward in both cases, so that the three axes
    // always make a rotation (side from sigma would mirror the first step).
    mSide = normalisedOrSame(mUp.crossProduct(mForward));
    mUp = normalisedOrSame(mForward.crossProduct(mSide));
    placeCamera(camera);
}

void CameraMan::placeCamera(const Ogre::Vector3& physicsPosition)
{
    Ogre::SceneNode* node = ownNode(mCamera);
    node->setPosition(flipZ(physicsPosition));
    // Looking along forward: the camera's -Z is forward, so its +Z is -forward.
    // A degenerate set of axes (a view straight down) keeps the last orientation.
    if(mSide.squaredLength() > 0.0f && mUp.squaredLength() > 0.0f)
        node->setOrientation(Ogre::Quaternion(flipZ(mSide), flipZ(mUp), flipZ(-mForward)));
}

void CameraMan::setAutoTracking(Ogre::SceneNode* target)
{
    if(!mCamera)
        return;
    Ogre::SceneNode* node = ownNode(mCamera);
    if(target)
        node->setAutoTracking(true, target, Ogre::Vector3::NEGATIVE_UNIT_Z, Ogre::Vector3::ZERO);
    else
        node->setAutoTracking(false);
}

void CameraMan::placeRearCamera(const InitialVehicleSetup& setup)
{
    if(!mRearCamera)
        return;
    const Ogre::Quaternion orientation =
        setup.mOrientation * Ogre::Quaternion(Ogre::Degree(180.0f), Ogre::Vector3::UNIT_Y);
    Ogre::SceneNode* node = ownNode(mRearCamera);
    node->setOrientation(orientation);
    node->setPosition(setup.mPosition + orientation * Ogre::Vector3(0.0f, 5.0f, 0.0f));
}

void CameraMan::placeShadowLight(const InitialVehicleSetup& setup, Ogre::Light* globalLight, Ogre::Light* shadowLight)
{
    if(!globalLight || !shadowLight)
        return;
    // 40 units from the car on the line from the global light, pointing at the car.
    const Ogre::Vector3 d = normalisedOrSame(setup.mPosition - globalLight->getDerivedPosition());
    Ogre::SceneNode* node = ownNode(shadowLight);
    node->setPosition(setup.mPosition - 40.0f * d);
    node->setDirection(d, Ogre::Node::TS_PARENT);
}
