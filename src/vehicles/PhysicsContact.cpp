/*
 * Turns one contact with the track into impulses on the car. surfaceIndex maps a point of a
 * candidate triangle, through its texture coordinates, to a terrain index. tractionCurve picks the
 * set-up's grip curve for that surface, and push reads the suspension curves. sphere ties these
 * together for a body or roof sphere and feeds friction and push to the car through
 * adjustImpulseInc; pointMomentum gives the momentum the roof spheres hand to it.
 */
#include "vehicles/PhysicsContact.h"

#include "scene/StaticMeshProcesser.h"
#include "vehicles/InitialVehicleSetup.h"
#include "vehicles/PhysicsVehicle.h"

#include <algorithm>

namespace
{
    constexpr float SphereInitialValue = 0.00001f;
    constexpr float SphereDepthBase = 1.7f;
    constexpr float ReboundShare = 0.8f;
}

namespace PhysicsContact
{
    int surfaceIndex(const StaticMeshProcesser& track, const FoundCollision& candidate, const Ogre::Vector3& point)
    {
        Ogre::Vector3 k0, k1, k2;
        Ogre::Vector2 t0, t1, t2;
        track.getGeoverts(candidate, k0, k1, k2);
        track.getGeovertsTexture(candidate, t0, t1, t2);
        // The point's place in the triangle gives texture coordinates, wrapped into 0 to 1, which
        // pick the terrain map's entry.
        const Ogre::Vector2 uv = PhysicsVehicle::findTexCoordinates(candidate.normal, point, k0, k1, k2, t0, t1, t2);
        return track.getTerrainType(track.getTerrainMap(track.getTerrainName(candidate)), uv);
    }

    const KWSpline* tractionCurve(const InitialVehicleSetup& setup, const TerrainData& surface)
    {
        // The surface's first byte names the curve; the car files hold 16.
        return surface.mId < InitialVehicleSetup::TractionCurveCount ? &setup.mTractionForVelocity[surface.mId]
                                                                     : nullptr;
    }

    float push(const InitialVehicleSetup& setup, float g, float q, float v)
    {
        // Example: with q = 1 this is DD(g) + VDV(v) * DDV(g) + VV(v); a rebound q scales the two
        // velocity terms instead.
        return setup.mWheelUnderGroundDD.getPoint(g) +
               q * setup.mWheelUnderGroundVDV.getPoint(v) * setup.mWheelUnderGroundDDV.getPoint(g) +
               q * setup.mWheelUnderGroundVV.getPoint(v);
    }

    Ogre::Vector3 pointMomentum(const Ogre::Vector3& arm, const Ogre::Vector3& angularImpulse,
                                const Ogre::Vector3& angularImpulseCopy, const Ogre::Vector3& axis,
                                const Ogre::Vector3& momentum, float kMass)
    {
        // angularImpulse is only tested for zero; the spin term itself uses angularImpulseCopy.
        if(angularImpulse == Ogre::Vector3::ZERO)
            return momentum;
        // Only the arm's part across the axis turns with the car.
        const Ogre::Vector3 across = arm - axis * axis.dotProduct(arm);
        if(across == Ogre::Vector3::ZERO)
            return momentum;
        return momentum + kMass * across.crossProduct(angularImpulseCopy);
    }

    bool sphere(PhysicsVehicle& car, StaticMeshProcesser& track, const Ogre::Vector3& centre,
                const Ogre::Vector3& previousCentre, float radius, const Ogre::Vector3& arm,
                const Ogre::Vector3& momentum, float depthBonus)
    {
        const float moved = (centre - previousCentre).length();
        const Ogre::Vector3 middle = (centre + previousCentre) * 0.5f;
        unsigned int index = 0;
        float separation = 0.0f;
        // The query sphere sits at the middle of the step's path and grows by half its length, so
        // it covers both ends. A radius of 1 and a move of 0.4 give 1.2.
        if(!track.collideSphere(centre, radius, SphereInitialValue, middle, radius + 0.5f * moved, index, separation))
            return false;

        const FoundCollision& candidate = track.getCollision(index);
        const int surface = surfaceIndex(track, candidate, centre);
        if(surface < 0)
            return true;
        const InitialVehicleSetup& setup = *car.getVehicleSetup();
        const Ogre::Vector3& n = candidate.normal;

        // Friction against the sliding, by the surface's grip at that sliding speed.
        Ogre::Vector3 friction = PhysicsVehicle::findTangent(n, momentum) * setup.mInverseMass * -SlideScale;
        // The tangential momentum, times the inverse mass and -SlideScale, is the sliding speed. A
        // tangential momentum of 2 along x at mass 1000 gives 0.066 against x. The curve's value
        // at that speed becomes the friction's length, and a missing curve gives none.
        const float sliding = friction.length();
        if(sliding > 0.0f)
        {
            const KWSpline* curve = tractionCurve(setup, track.getTerrainData(static_cast<unsigned int>(surface)));
            friction *= (curve ? curve->getPoint(sliding) : 0.0f) / sliding;
        }

        // v is the momentum along the normal. It is made positive while closing; moving away keeps
        // v and swaps q for the rebound factor.
        float v = momentum.dotProduct(n);
        float q = 1.0f;
        if(v > 0.0f)
            q = -setup.mRisingDamp * ReboundShare;   // leaving the surface: the push gives way
        else
            v = -v;
        const float g = SphereDepthBase - separation + depthBonus;
        const float w = std::min(push(setup, g, q, v), PushCap);
        car.adjustImpulseInc(arm, friction + w * n);
        return true;
    }
}
