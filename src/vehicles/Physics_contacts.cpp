// Car-to-car contact and slipstream, the two passes through which the cars act
// on one another in a started step. Each pass changes only the car it is
// called for; the other car's own call applies the mirror effect. Cars that are
// apart cost a box test and a squared distance, no square root.
#include "vehicles/Physics.h"

#include "vehicles/PhysicsAxes.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreMatrix3.h>

#include <algorithm>
#include <cmath>

namespace
{
    // The contact spheres stand this far before and behind a car's drawn centre;
    // they touch when closer than the radii sum less this much.
    constexpr float SphereOffset = 3.0f;
    constexpr float CoarseShrink = 1.0f;
    constexpr float ContactShrink = 7.0f;
    constexpr float ClosingShare = 0.7f;
    constexpr float ResponseCap = 100.0f;
    constexpr float SteerKick = 0.02f;

    // Slipstream: cars within this distance count, the threshold on how directly
    // the car ahead moves away rises from its near value to 1 over the far range.
    constexpr float SlipstreamReachSquared = 4225.0f;   // 65 units
    constexpr float SlipstreamNear = 10.0f;
    constexpr float SlipstreamRangeInverse = 0.018181818f;   // 1 / 55
    constexpr float SlipstreamThreshold = 0.7f;
    constexpr float SlipstreamThresholdRise = 0.3f;
    constexpr float SlipstreamScale = 0.015f;
    constexpr float SlipstreamMax = 0.6f;

    // A car's front and back contact sphere centres, physics frame.
    void contactSpheres(const InitialVehicleSetup& s, Ogre::Vector3& front, Ogre::Vector3& back)
    {
        Ogre::Matrix3 r;
        s.mOrientation.ToRotationMatrix(r);
        const Ogre::Vector3 z = r.GetColumn(2) * SphereOffset;
        front = PhysicsAxes::flip(s.mModelPosition - z);
        back = PhysicsAxes::flip(s.mModelPosition + z);
    }
}

void Physics::processCarsCollisions(PhysicsVehicle* vehicle)
{
    const InitialVehicleSetup& sa = *vehicle->getVehicleSetup();
    const Ogre::Vector3 a = PhysicsAxes::flip(sa.mModelPosition);
    Ogre::Vector3 aSpheres[2];
    contactSpheres(sa, aSpheres[0], aSpheres[1]);
    const Ogre::Vector3 right = PhysicsAxes(sa.mOrientation).mRight;

    for(const auto& entry : mVehicles)
    {
        const PhysicsVehicle* other = entry.second.get();
        if(other == vehicle)
            continue;
        const InitialVehicleSetup& sb = *other->getVehicleSetup();
        const Ogre::Vector3 d = PhysicsAxes::flip(sb.mModelPosition) - a;
        const float sum = sa.mCollisionRadius + sb.mCollisionRadius;
        const float coarse = sum - CoarseShrink;
        if(std::fabs(d.x) > coarse || std::fabs(d.y) > coarse || std::fabs(d.z) > coarse ||
           d.squaredLength() >= coarse * coarse)
            continue;

        Ogre::Vector3 bSpheres[2];
        contactSpheres(sb, bSpheres[0], bSpheres[1]);
        // Front-front, front-back, back-back, back-front.
        const Ogre::Vector3* pairs[4][2] = {{&aSpheres[0], &bSpheres[0]},
                                            {&aSpheres[0], &bSpheres[1]},
                                            {&aSpheres[1], &bSpheres[1]},
                                            {&aSpheres[1], &bSpheres[0]}};
        const float limit = sum - ContactShrink;
        const float limitSquared = limit * limit;
        unsigned int count = 0;
        Ogre::Vector3 arm = Ogre::Vector3::ZERO;
        Ogre::Vector3 normal = Ogre::Vector3::ZERO;
        float depth = 0.0f;
        for(const auto& pair : pairs)
        {
            const float squared = (*pair[1] - *pair[0]).squaredLength();
            if(squared >= limitSquared)
                continue;
            ++count;
            arm += d * 0.5f;
            const float distance = std::sqrt(squared);
            if(distance > 0.0f)
                normal -= d / distance;
            // Compares a squared distance with a difference of squares, as the
            // car files' curves were tuned for.
            if(squared > depth)
                depth = limitSquared - squared;
        }
        if(count == 0)
            continue;
        arm /= static_cast<float>(count);
        normal = PhysicsAxes::normalisedOrSelf(normal);

        // How fast the other car closes in along the normal, which points from it to this car.
        const Ogre::Vector3 closing = other->getLinearImpulse() - vehicle->getLinearImpulse();
        const float closingLength = closing.length();
        const float v = std::max(closing.dotProduct(normal), 0.0f);
        const float w = closingLength > 0.0f ? ClosingShare * v / closingLength : 0.0f;
        Ogre::Vector3 dir = (1.0f - w) * normal;
        if(closingLength > 0.0f)
            dir += w * closing / closingLength;
        dir = PhysicsAxes::normalisedOrSelf(dir);

        const float strength =
            std::min(mCollisionDD.getPoint(depth) + mCollisionDDV.getPoint(depth) * mCollisionVDV.getPoint(v) +
                         mCollisionVV.getPoint(v),
                     ResponseCap);
        const Ogre::Vector3 impulse = strength * dir;
        vehicle->adjustImpulseInc(arm, impulse);
        // The last car touched in the world's order sets the kick.
        vehicle->setSteeringCorrectionNext(SteerKick * impulse.dotProduct(right));
    }
}

void Physics::processCollisionsImpulseWeighter(PhysicsVehicle* vehicle)
{
    float factor = 0.0f;
    const Ogre::Vector3 a = PhysicsAxes::flip(vehicle->getVehicleSetup()->mPosition);
    for(const auto& entry : mVehicles)
    {
        const PhysicsVehicle* other = entry.second.get();
        if(other == vehicle)
            continue;
        const Ogre::Vector3 d = PhysicsAxes::flip(other->getVehicleSetup()->mPosition) - a;
        const float squared = d.squaredLength();
        if(squared >= SlipstreamReachSquared)
            continue;
        const float distance = std::sqrt(squared);
        const Ogre::Vector3& momentum = other->getLinearImpulse();
        const float momentumLength = momentum.length();
        if(!(distance * momentumLength > 0.0f))
            continue;
        const float t = distance < SlipstreamNear ? 0.0f : (distance - SlipstreamNear) * SlipstreamRangeInverse;
        // How directly the other car moves away from this one, against a
        // threshold that rises with the distance.
        const float cosine = d.dotProduct(momentum) / (distance * momentumLength);
        const float e = cosine - (SlipstreamThreshold + SlipstreamThresholdRise * t);
        if(e <= 0.0f)
            continue;
        factor = std::max(factor, std::min(e * momentumLength * SlipstreamScale, SlipstreamMax));
    }
    vehicle->setSlipstream(factor);
}
