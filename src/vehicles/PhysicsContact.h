// What the wheels, the body and the roof spheres share when they touch the
// track: the surface under a contact point, its grip curve, the contact push of
// the suspension curves, and the whole contact of one body or roof sphere. Used
// inside the physics step only; nothing here allocates.
#pragma once

#include <OgreVector.h>

struct FoundCollision;
struct TerrainData;
class InitialVehicleSetup;
class KWSpline;
class PhysicsVehicle;
class StaticMeshProcesser;

namespace PhysicsContact
{
    // The most the ground may push at one contact in one step.
    constexpr float PushCap = 100.0f;
    // A momentum along the surface over the car's mass, as the sliding speed the grip curves take.
    constexpr float SlideScale = 33.0f;
    // The body and roof spheres touch at a point this far below their centres along the car's up.
    constexpr float ArmBelowCentre = 1.2f;

    // The surface index (0 to 15) of the track's candidate at a point of its
    // plane (physics frame), or -1 when its triangle has no terrain map or the
    // index lies outside the track's surface table.
    int surfaceIndex(const StaticMeshProcesser& track, const FoundCollision& candidate, const Ogre::Vector3& point);

    // The set-up's grip curve over sliding speed for a surface; null when the
    // surface names a curve the set-up does not have.
    const KWSpline* tractionCurve(const InitialVehicleSetup& setup, const TerrainData& surface);

    // The ground's push from the four "wheel under ground" curves at depth g and
    // closing momentum v, with the rebound factor q (1 while closing).
    float push(const InitialVehicleSetup& setup, float g, float q, float v);

    // The car's momentum at a point given by its arm from the car's position:
    // momentum p plus the spin's part, with angular momentum L about the unit
    // axis and k the inverse moment of inertia about it. A zero L, or an arm
    // along the axis, leaves p.
    Ogre::Vector3 pointMomentum(const Ogre::Vector3& arm, const Ogre::Vector3& angularImpulse,
                                const Ogre::Vector3& angularImpulseCopy, const Ogre::Vector3& axis,
                                const Ogre::Vector3& momentum, float kMass);

    // One body or roof sphere against the candidates of the car's track query:
    // on a hit, the friction of the surface and the push out of it go to the
    // car through arm. depthBonus is added to the depth argument of the curves
    // (the body sits deeper in the car than the roof). True on a hit, also when
    // the surface has no terrain and so gives nothing.
    bool sphere(PhysicsVehicle& car, StaticMeshProcesser& track, const Ogre::Vector3& centre,
                const Ogre::Vector3& previousCentre, float radius, const Ogre::Vector3& arm,
                const Ogre::Vector3& momentum, float depthBonus);
}
