// The race camera: where each view puts the camera behind a car and where it
// looks, the smoothing and its restart, the slide against the track, the mirror
// camera and the shadow light.
#include "vehicles/CameraMan.h"

#include "scene/StaticMeshProcesser.h"
#include "support/CollisionModels.h"
#include "support/DebugScene.h"
#include "support/LogCapture.h"
#include "support/PhysicsCars.h"
#include "vehicles/InitialVehicleSetup.h"
#include "vehicles/PhysicsAxes.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <cmath>

using Ogre::Vector3;

namespace
{
    Vector3 flipZ(const Vector3& v)
    {
        return PhysicsAxes::flip(v);
    }

    void expectNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-3f)
    {
        EXPECT_NEAR(expected.x, actual.x, tolerance);
        EXPECT_NEAR(expected.y, actual.y, tolerance);
        EXPECT_NEAR(expected.z, actual.z, tolerance);
    }

    // A square wall of two triangles facing `normal` (physics frame), `half` wide each way.
    std::vector<CollisionModels::Triangle> wall(const Vector3& centre, const Vector3& normal, const Vector3& inPlane,
                                                float half)
    {
        // e1 runs along inPlane and e2 across both inPlane and normal, so the corners v0 to v3
        // span a square of side 2 * half around centre, and the two triangles share the v1 to v2
        // diagonal to cover it. With half 60 that square is 120 units across.
        const Vector3 e1 = inPlane.normalisedCopy() * half;
        const Vector3 e2 = inPlane.normalisedCopy().crossProduct(normal.normalisedCopy()) * half;
        const Vector3 v0 = centre - e1 - e2, v1 = centre + e1 - e2, v2 = centre - e1 + e2, v3 = centre + e1 + e2;
        return {{v0, v1, v2}, {v3, v2, v1}};
    }

    // Each test gets its own log capture, debug scene, camera, empty track and car setup. camera
    // is initialised from scene, so scene must stay declared before it, since members are built in
    // declaration order.
    class CameraManTest : public ::testing::Test
    {
    protected:
        CameraManTest()
        {
            // A car turned 30 degrees, its core above and behind its centre of gravity.
            setup.mOrientation = Ogre::Quaternion(Ogre::Degree(30.0f), Vector3::UNIT_Y);
            setup.mPosition = Vector3(12.0f, 3.0f, -40.0f);
            setup.mModelPosition = Vector3(12.5f, 3.5f, -40.0f);
            setup.mCoreBase = Vector3(0.0f, 1.0f, -0.5f);
            setup.mCentreOfGravity = Vector3(0.0f, -0.2f, 0.3f);
            setup.mCockpit = Vector3(0.3f, 2.0f, -1.0f);
        }

        // The car's nose is -Z turned by its orientation. At 30 degrees about Y that is about
        // (-0.5, 0, -0.866).
        Vector3 carForward() const { return setup.mOrientation * Vector3::NEGATIVE_UNIT_Z; }
        Vector3 cameraPosition() const { return camera->getDerivedPosition(); }

        // The pivot and the direction to the wanted point of a chase view, physics frame.
        void chaseLine(float height, float distance, Vector3& pivot, Vector3& direction) const
        {
            // Rebuilds the expected chase geometry independently of CameraMan. The offset from
            // centre of gravity to core base takes z the other way round because of the flipped
            // frame. Here it is (0, 1.2, 0.8).
            const PhysicsAxes axes(setup.mOrientation);
            const Vector3 offset(setup.mCoreBase.x - setup.mCentreOfGravity.x,
                                 setup.mCoreBase.y - setup.mCentreOfGravity.y,
                                 setup.mCentreOfGravity.z - setup.mCoreBase.z);
            const Vector3 p = flipZ(setup.mModelPosition);
            pivot = p + axes.body(offset);
            // Only the horizontal part of the car's forward counts, so a pitched car does not tilt
            // the point the camera wants to reach.
            const Vector3 heading = Vector3(axes.mForward.x, 0.0f, axes.mForward.z).normalisedCopy();
            direction = (p - distance * heading + Vector3(0.0f, height, 0.0f) - pivot).normalisedCopy();
        }

        LogCapture log;
        DebugScene scene;
        Ogre::Camera* camera = scene.get()->createCamera("CameraManTest");
        StaticMeshProcesser track;
        InitialVehicleSetup setup;
    };
}

TEST_F(CameraManTest, ChaseViewsSettleBehindACarAtRestAndLookAtTheirPoint)
{
    const struct
    {
        // height and distance place the camera above and behind the model position. lookHeight and
        // lookAhead place the point it aims at. pitch is the value getPitch must report once the
        // camera has settled.
        CameraPositions view;
        float height, distance, lookHeight, lookAhead, pitch;
    } views[] = {
        {CameraChaseLow, 6.0f, 26.5f, 18.5f, 10.0f, 0.552608f},
        {CameraChaseHigh, 10.0f, 26.5f, 15.5f, 10.0f, 0.510397f},
        {CameraChaseClose, 10.5f, 19.0f, 10.6f, 0.0f, 0.510124f},
    };
    // The race attaches its camera to the node that holds the track; placing the
    // camera must not move that node.
    Ogre::SceneNode* raceNode = scene.get()->getRootSceneNode()->createChildSceneNode();
    raceNode->attachObject(camera);
    raceNode->createChildSceneNode();
    CameraMan man(camera, track, CameraChaseLow);
    for(const auto& v : views)
    {
        SCOPED_TRACE(v.view);
        man.setCameraPositionType(v.view);
        // For CameraChaseLow this is (12.5, 3.5, -40) minus 26.5 times (-0.5, 0, -0.866), plus 6
        // up, giving about (25.75, 9.5, -17.05).
        const Vector3 expected = setup.mModelPosition - v.distance * carForward() + Vector3(0.0f, v.height, 0.0f);
        const Vector3 lookPoint =
            setup.mModelPosition + Vector3(0.0f, v.lookHeight, 0.0f) + v.lookAhead * carForward();
        // With the car at rest, the first placement must already sit on the target and 29 more
        // smoothed steps must leave it there. Only step 1 and step 30 are checked.
        for(int step = 1; step <= 30; ++step)
        {
            man.setYawPitchDist(setup, nullptr, nullptr);
            if(step != 1 && step != 30)
                continue;
            SCOPED_TRACE(step);
            expectNear(expected, cameraPosition());
            expectNear((lookPoint - expected).normalisedCopy(), camera->getDerivedDirection());
            // A rotation, not a mirror: the camera's right is the car's right.
            expectNear(setup.mOrientation * Vector3::UNIT_X, camera->getDerivedRight());
        }
        EXPECT_NEAR(v.pitch, man.getPitch(), 1e-5f);
    }
    EXPECT_EQ(Vector3::ZERO, raceNode->getPosition());
    // Placing the chase camera must leave no auto-track target on the camera's node.
    EXPECT_EQ(nullptr, camera->getParentSceneNode()->getAutoTrackTarget());
}

TEST_F(CameraManTest, ChaseViewSmoothsPerStepAndAViewChangeRestartsIt)
{
    CameraMan man(camera, track, CameraChaseHigh);
    man.setYawPitchDist(setup, nullptr, nullptr);
    const Vector3 start = cameraPosition();

    // The car moves 10 units straight on: the camera follows 0.6 of the way a step.
    setup.mModelPosition += 10.0f * carForward();
    man.setYawPitchDist(setup, nullptr, nullptr);
    // First smoothed step: 0.6 of the 10 units gives 6.
    expectNear(start + 6.0f * carForward(), cameraPosition());
    man.setYawPitchDist(setup, nullptr, nullptr);
    // Second step: 0.6 of the remaining 4 gives 2.4, so 8.4 in total.
    expectNear(start + 8.4f * carForward(), cameraPosition());

    // A view change starts again at the target.
    man.setCameraPositionType(CameraChaseHigh);
    man.setYawPitchDist(setup, nullptr, nullptr);
    expectNear(start + 10.0f * carForward(), cameraPosition());

}

TEST_F(CameraManTest, ChaseViewStartsBehindACarTheWorldHasNotSteppedYet)
{
    // The race places its camera once the cars stand on the grid, before their
    // first step: the camera must start behind the car, not glide in from the origin.
    InitialVehicleSetup grid = PhysicsCars::plainSetup();
    grid.mOrientation = setup.mOrientation;
    grid.mPosition = setup.mPosition;
    grid.mCoreBase = setup.mCoreBase;
    grid.mCentreOfGravity = setup.mCentreOfGravity;
    // The vehicle is built from grid without any world step. The check below requires the model
    // position to be the centre of gravity placed in the world, which is where the camera must
    // start from.
    const PhysicsVehicle car(nullptr, nullptr, grid, nullptr, nullptr, InputType_Keyboard);
    const Vector3 drawn = grid.mPosition + grid.mOrientation * grid.mCentreOfGravity;
    expectNear(drawn, grid.mModelPosition);

    CameraMan man(camera, track, CameraChaseHigh);
    man.setYawPitchDist(grid, nullptr, nullptr);
    // CameraChaseHigh's 26.5 back and 10 up, measured from that drawn point.
    const Vector3 behind = drawn - 26.5f * carForward() + Vector3(0.0f, 10.0f, 0.0f);
    expectNear(behind, cameraPosition());
    // Held on the grid, the next steps leave it there.
    man.setYawPitchDist(grid, nullptr, nullptr);
    expectNear(behind, cameraPosition());
}

TEST_F(CameraManTest, ChaseCameraStopsShortOfTheTrackOrSlidesAlongIt)
{
    Vector3 pivot, u;
    chaseLine(10.5f, 19.0f, pivot, u);
    // The probe runs on an empty track, so nothing shortens its pivot distance. Adding WallMargin
    // to it gives the full length of the unobstructed chase line.
    const float reach = [&] {
        StaticMeshProcesser open;
        CameraMan probe(camera, open, CameraChaseClose);
        probe.recalcCamParams(setup);
        return probe.getPivotDistance() + CameraMan::WallMargin;
    }();
    // The horizontal part of the chase direction, used to stand a wall upright behind the car.
    const Vector3 back = Vector3(u.x, 0.0f, u.z).normalisedCopy();

    const struct
    {
        const char* name;
        std::vector<CollisionModels::Triangle> triangles;
        Vector3 expected;   // physics frame
    } cases[] = {
        // Across the line, 15 units out: the slide is too short, so 7 units in front.
        {"wall across the line", wall(pivot + 15.0f * u, -u, back.crossProduct(Vector3::UNIT_Y), 60.0f),
         pivot + 8.0f * u},
        // Upright, 12 units behind: the camera slides up the wall to the full reach.
        {"upright wall", wall(pivot + 12.0f * back, -back, Vector3::UNIT_Y, 200.0f),
         pivot + (reach - CameraMan::WallMargin) *
                     (std::sqrt(reach * reach - 144.0f) * Vector3::UNIT_Y + 12.0f * back).normalisedCopy()},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CollisionModels::Builder builder;
        builder.addPart(c.triangles);
        // A fresh processor per case keeps each case's collision geometry limited to its own wall.
        StaticMeshProcesser walled;
        ASSERT_TRUE(walled.initCollision(builder.finish()));
        CameraMan man(camera, walled, CameraChaseClose);
        man.setYawPitchDist(setup, nullptr, nullptr);
        // The expected points are built in the physics frame, so they are flipped before being
        // compared with the scene camera. The tolerance is looser than the default.
        expectNear(flipZ(c.expected), cameraPosition(), 2e-3f);
    }
}

TEST_F(CameraManTest, CockpitViewSitsAtTheCockpitPointFacingForward)
{
    CameraMan man(camera, track, CameraCockpit);
    man.setYawPitchDist(setup, nullptr, nullptr);
    // The cockpit offset turns with the car and is added to the model position, not to mPosition.
    expectNear(setup.mModelPosition + setup.mOrientation * setup.mCockpit, cameraPosition());
    expectNear(carForward(), camera->getDerivedDirection());
    expectNear(setup.mOrientation * Vector3::UNIT_Y, camera->getDerivedUp());
}

TEST_F(CameraManTest, MirrorCameraAndShadowLightFollowTheCar)
{
    Ogre::SceneManager* s = scene.get();
    Ogre::Light* global = s->createLight("global");
    // The global light stands 100 units along +X from the car's mPosition of (12, 3, -40).
    s->getRootSceneNode()->createChildSceneNode(Vector3(112.0f, 3.0f, -40.0f))->attachObject(global);
    Ogre::Light* shadow = s->createLight("shadow_light");
    s->getRootSceneNode()->createChildSceneNode("shadow_light")->attachObject(shadow);
    Ogre::Camera* rear = s->createCamera("CameraManTest/Rear");

    CameraMan man(camera, track, CameraChaseHigh);
    man.setYawPitchDist(setup, global, shadow);
    EXPECT_EQ(nullptr, rear->getParentSceneNode()) << "no mirror: the rear camera is left alone";
    // The light's own node carries it, 40 units from the car toward the global light.
    EXPECT_EQ(s->getSceneNode("shadow_light"), shadow->getParentSceneNode());
    // 40 units from mPosition toward the global light: 12 + 40 gives x = 52.
    expectNear(Vector3(52.0f, 3.0f, -40.0f), shadow->getDerivedPosition());
    // The shadow light points from its spot back toward the car, so along -X.
    expectNear(Vector3::NEGATIVE_UNIT_X, shadow->getDerivedDirection());

    // mRearCamera is public and starts unset, which is why the first call leaves the rear camera
    // without a parent node.
    man.mRearCamera = rear;
    man.setYawPitchDist(setup, global, nullptr);
    // The mirror view is 5 units above mPosition, not the model position, and looks straight back
    // along the car.
    expectNear(setup.mPosition + Vector3(0.0f, 5.0f, 0.0f), rear->getDerivedPosition());
    expectNear(-carForward(), rear->getDerivedDirection());
    SCOPED_TRACE("without a shadow light it is not moved");
    // Passing no shadow light on this call leaves the light where the previous call put it.
    expectNear(Vector3(52.0f, 3.0f, -40.0f), shadow->getDerivedPosition());
}

TEST_F(CameraManTest, DroppedCameraTurnsTowardTheCar)
{
    Ogre::SceneNode* car = scene.get()->getRootSceneNode()->createChildSceneNode(Vector3(0.0f, 0.0f, -30.0f));
    CameraMan man(camera, track, CameraChaseHigh);
    // Tracking is expected to attach the camera to a node that aims at the given node with zero
    // offset. Passing nullptr clears the target again.
    man.setAutoTracking(car);
    Ogre::SceneNode* node = camera->getParentSceneNode();
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(car, node->getAutoTrackTarget());
    EXPECT_EQ(Vector3::ZERO, node->getAutoTrackOffset());
    man.setAutoTracking(nullptr);
    EXPECT_EQ(nullptr, node->getAutoTrackTarget());
}

TEST(CameraManSegmentsTest, CrossingsOfTwoSegments)
{
    using Ogre::Vector2;
    StaticMeshProcesser track;
    // No Ogre camera is needed here, because only the segment crossing test is exercised.
    const CameraMan man(nullptr, track, CameraChaseHigh);
    const struct
    {
        const char* name;
        Vector2 a1, a2, b1, b2;
        bool crosses;
        Vector2 at;
    } cases[] = {
        {"cross", {0, 0}, {4, 4}, {0, 4}, {4, 0}, true, {2, 2}},
        {"end on the other", {0, 0}, {2, 2}, {2, 0}, {2, 4}, true, {2, 2}},
        {"parallel", {0, 0}, {4, 0}, {0, 1}, {4, 1}, false, {}},
        {"collinear", {0, 0}, {4, 0}, {2, 0}, {6, 0}, false, {}},
        {"boxes apart", {0, 0}, {1, 1}, {3, 0}, {4, 1}, false, {}},
        {"boxes overlap, no crossing", {0, 0}, {4, 4}, {3, 0}, {4, 2}, false, {}},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // at starts at (-1, -1) so a reported crossing must write the point, and it is checked
        // only when a crossing is expected.
        Vector2 at(-1, -1);
        EXPECT_EQ(c.crosses, man.compareCamParams(c.a1, c.a2, c.b1, c.b2, at));
        if(c.crosses)
        {
            EXPECT_FLOAT_EQ(c.at.x, at.x);
            EXPECT_FLOAT_EQ(c.at.y, at.y);
        }
    }
}
