/*
 * Fires one fireball from a CheatBurn pool slot and runs it to its end. createBurnByPlayer claims
 * the slot, sets position and velocity, and probes the track once for mRange. timeStepForVehicle
 * then advances it in the physics call for the shooter and shoves the first other car it reaches.
 * It explodes once mTravelled passes mRange, and the shared fade then frees the slot.
 */
#include "vehicles/CheatBurn.h"

#include "scene/StaticMeshProcesser.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreParticleEmitter.h>
#include <OgreParticleSystem.h>
#include <OgreRay.h>

Ogre::NameGenerator CheatBurn::nameGenNodes("Cheats/CheatBurn");
Ogre::NameGenerator CheatBurn::nameGenParticleMaterials("Cheats/CheatBurn/Particle/Material");

CheatBurn::CheatBurn(StaticMeshProcesser* track, Ogre::SceneManager* sceneManager, bool fog, SoundsProcesser* sounds)
    : CheatWeapon(track, sceneManager, fog, sounds, nameGenNodes.generate())
{
}

void CheatBurn::createBurnByPlayer(PhysicsVehicle* vehicle)
{
    if(!begin(vehicle))
        return;
    mTravelled = 0.0f;

    // The car's heading (its local -z) tilted by its aim along its local y, in
    // the physics frame. Not normalised: the tilt lengthens it a little.
    const InitialVehicleSetup& s = *vehicle->getVehicleSetup();
    const Ogre::Matrix3 r = axes(*vehicle);
    const Ogre::Vector3 u = r.GetColumn(1), w = r.GetColumn(2);
    const float t = s.mAimTilt;
    // Columns 1 and 2 are the car's local y and z. Minus z plus t times y, with z flipped, is the
    // heading tilted by the aim, in the physics frame.
    const Ogre::Vector3 d(t * u.x - w.x, t * u.y - w.y, w.z - t * u.z);
    mVelocity = Speed * d;
    mPosition = Ogre::Vector3(s.mPosition.x, s.mPosition.y, -s.mPosition.z) + mVelocity;

    // The track ahead decides once where the fireball ends.
    mRange = NoHitRange;
    // With no track, or when the probe finds nothing, mRange stays 1000 and the fireball explodes
    // on its 101st step.
    if(mStaticMeshProcesser)
    {
        Ogre::Vector3 hit;
        int32_t part = -1, triangle = -1;
        if(mStaticMeshProcesser->performPointCollisionDetection(Ogre::Ray(mPosition, NoHitRange * d), hit, part,
                                                                triangle))
            mRange = hit.distance(mPosition);
    }

    startEffect("Particle/Burn", nameGenParticleMaterials, 1.0f);
    setEmitter(40.0f, Ogre::ColourValue(1.0f, 210.0f / 255.0f, 76.0f / 255.0f, 0.5f), 400.0f);
    startEmitting();
}

void CheatBurn::timeStepForVehicle(PhysicsVehicle* vehicle, const PhysicsVehicles& vehicles)
{
    if(vehicle != mOwner || !mActive)
        return;
    if(mExploded)
    {
        fadeStep();
        return;
    }

    // mTravelled grows by Speed each step even though the fireball moves Speed times the length of
    // d. A range of 95 therefore explodes on step 10, when mTravelled reaches 100.
    mTravelled += Speed;
    mPosition += mVelocity;
    // One car per fireball: the first in the world's order that it reaches.
    for(const auto& entry : vehicles)
    {
        PhysicsVehicle* other = entry.second.get();
        if(other == mOwner)
            continue;
        const Ogre::Vector3 s = physicsPosition(*other);
        if(s.distance(mPosition) < other->getVehicleSetup()->mCollisionRadius + HitReach)
        {
            // One more than the range makes the test below explode the fireball in this same step.
            mTravelled = mRange + 1.0f;
            other->adjustImpulseInc(HitLever * (s - mPosition), HitImpulse * mVelocity);
            break;
        }
    }
    if(mTravelled > mRange)
        explode();
    placeNode();
}

void CheatBurn::explode()
{
    setExplosionEmitter(360.0f, 20.0f);
    if(mParticleSystem && mParticleSystem->getNumEmitters() > 0)
    {
        Ogre::ParticleEmitter* emitter = mParticleSystem->getEmitter(0);
        emitter->setParameter("width", "20");
        emitter->setParameter("depth", "20");
    }
    setFaderAlpha("-4.0");
    mExploded = true;
    playExplosion();
    mFade = FadeSteps;
}
