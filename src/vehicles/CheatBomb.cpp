/*
 * Throws one bomb from a CheatBomb pool slot and runs it to its end. createBombByPlayer claims the
 * slot through begin and sets the throw's position and velocity in the physics frame. From then
 * on, timeStepForVehicle does the work, and only in the physics call for the thrower: a bounce
 * while moving, a contact check against the other cars, the move, drag and gravity, then the fuse
 * test. explode pushes every car in reach once, and the shared fade then frees the slot.
 */
#include "vehicles/CheatBomb.h"

#include "scene/StaticMeshProcesser.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreParticleSystem.h>
#include <OgreRay.h>
#include <OgreSceneNode.h>

Ogre::NameGenerator CheatBomb::nameGenNodes("Cheats/CheatBomb");
Ogre::NameGenerator CheatBomb::nameGenParticleMaterials("Cheats/CheatBomb/Particle/Material");

CheatBomb::CheatBomb(StaticMeshProcesser* track, Ogre::SceneManager* sceneManager, bool fog, SoundsProcesser* sounds)
    : CheatWeapon(track, sceneManager, fog, sounds, nameGenNodes.generate())
{
}

float CheatBomb::blastImpulse(float d)
{
    // The push falls off linearly. At d = 0 it is 75 * 0.013333334 * 150, about 150. At d = 45 it
    // is 30 * 0.013333334 * 150, about 60. explode calls this only for d under BlastRadius.
    return (BlastRadius - d) * 0.013333334f * BlastImpulse;
}

Ogre::Vector3 CheatBomb::blastLever(const Ogre::Vector3& car, const Ogre::Vector3& bomb, float collisionRadius)
{
    const float d = car.distance(bomb);
    const float reach = BlastLever * collisionRadius;
    // The lever points from the bomb to the car, and its length is BlastLever times the collision
    // radius whatever the distance: a radius of 20 gives a length of 2.
    if(d > 0.0f)
        return (car - bomb) * (reach / d);
    // No direction to the car: lift it square, without a turn.
    return Ogre::Vector3(0.0f, reach, 0.0f);
}

void CheatBomb::createBombByPlayer(PhysicsVehicle* vehicle)
{
    if(!begin(vehicle))
        return;
    mMoving = true;
    mFuse = 0;

    // Forward along the car's local -z and upwards, plus the car's own velocity
    // (its momentum is in the physics frame already).
    const InitialVehicleSetup& s = *vehicle->getVehicleSetup();
    const Ogre::Vector3 c = axes(*vehicle).GetColumn(2);
    // Column 2 is the car's local z in the scene. Negating its x and y and keeping its z gives
    // minus that axis in the physics frame, and ThrowSpeed is added to y for the upward part.
    mVelocity = Ogre::Vector3(-ThrowSpeed * c.x, ThrowSpeed - ThrowSpeed * c.y, ThrowSpeed * c.z) +
                vehicle->getLinearImpulse() * s.mInverseMass;
    mPosition = Ogre::Vector3(s.mPosition.x, s.mPosition.y, -s.mPosition.z) + mVelocity;

    startEffect("Particle/Bomb", nameGenParticleMaterials, ThrowScale);
    setEmitter(40.0f, Ogre::ColourValue::White, 100.0f);
    startEmitting();
}

void CheatBomb::timeStepForVehicle(PhysicsVehicle* vehicle, const PhysicsVehicles& vehicles)
{
    if(vehicle != mOwner || !mActive)
        return;
    if(mExploded)
    {
        if(mNode)
            mNode->setScale(mNode->getScale() + Ogre::Vector3(FadeGrowth));
        fadeStep();
        return;
    }

    if(mMoving)
        bounce();

    // Touching another car (where the bomb was before this step's move) sets
    // the fuse past its end.
    unsigned int count = mFuse + 1u;
    for(const auto& entry : vehicles)
    {
        PhysicsVehicle* other = entry.second.get();
        if(other == mOwner)
            continue;
        if(physicsPosition(*other).distance(mPosition) < other->getVehicleSetup()->mCollisionRadius)
        {
            // ContactCount is above FuseSteps, so the store below sets the fuse past its end and
            // the bomb explodes in this same step.
            count = ContactCount;
            break;
        }
    }

    mPosition += mVelocity;
    if(mMoving)
    {
        mVelocity.x *= Drag;
        // Gravity comes off before drag, so a long fall settles where v = (v - 0.8) * 0.97, about
        // -25.9.
        mVelocity.y = (mVelocity.y - Gravity) * Drag;
        mVelocity.z *= Drag;
    }

    // The count is at most 211, so the cast keeps it. An untouched bomb explodes on the 201st step
    // after the throw, and from then on the exploded branch returns before the count.
    mFuse = static_cast<uint8_t>(count);
    if(mFuse > FuseSteps)
        explode(vehicles);
    placeNode();
}

void CheatBomb::bounce()
{
    if(!mStaticMeshProcesser)
        return;
    Ogre::Vector3 hit;
    int32_t part = -1, triangle = -1;
    if(!mStaticMeshProcesser->performPointCollisionDetection(Ogre::Ray(mPosition, mVelocity), hit, part, triangle))
        return;
    Ogre::Vector3 a, b, c;
    mStaticMeshProcesser->getGeoverts(part, triangle, a, b, c);
    Ogre::Vector3 n = (c - a).crossProduct(b - a);
    if(n.length() > 0.0f)
        n.normalise();
    // Mirrors the velocity in the hit triangle's plane and keeps 0.95 of it. For a degenerate
    // triangle n stays zero, so only the scaling applies.
    mVelocity = (mVelocity - 2.0f * n.dotProduct(mVelocity) * n) * Bounce;
    mPosition = hit + StepBack * mVelocity;
    if(mVelocity.length() < RestSpeed)
    {
        mMoving = false;
        mVelocity = Ogre::Vector3::ZERO;
        // At rest it smoulders: the throw's emitter at a lower rate.
        setEmitter(40.0f, Ogre::ColourValue::White, 40.0f);
        setFaderAlpha("-1.0");
    }
}

void CheatBomb::explode(const PhysicsVehicles& vehicles)
{
    // Every car in reach, the thrower too.
    for(const auto& entry : vehicles)
    {
        PhysicsVehicle* car = entry.second.get();
        const Ogre::Vector3 s = physicsPosition(*car);
        const float d = s.distance(mPosition);
        if(d < BlastRadius)
        {
            car->adjustImpulseInc(blastLever(s, mPosition, car->getVehicleSetup()->mCollisionRadius),
                                  Ogre::Vector3(0.0f, blastImpulse(d), 0.0f));
        }
    }
    setExplosionEmitter(180.0f, 60.0f);
    setFaderAlpha("-4.0");
    mExploded = true;
    // The fade counts down 30 steps from here, and the node grows by FadeGrowth on each of them.
    mFade = FadeSteps;
    playExplosion();
}
