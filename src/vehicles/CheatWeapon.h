// What a fireball and a bomb share: the thrower, position and velocity in the
// physics frame, and the particle effect that shows the weapon (a node named
// after the weapon under the scene root, a particle system of the same name and
// a material cloned per throw into "tempRes"). Held by value in the weapon
// pools and stepped by them; the engine objects belong to the race's scene.
#pragma once

#include "vehicles/PhysicsListener.h"

#include <OgreMatrix3.h>
#include <OgreVector.h>

#include <cstdint>
#include <string>

namespace Ogre
{
    class NameGenerator;
    class ParticleSystem;
    class SceneManager;
    class SceneNode;
}

class SoundsProcesser;
class StaticMeshProcesser;

class CheatWeapon : public PhysicsListener
{
public:
    // Per-shot particle materials, one name per shot.
    static const char* const MaterialBase;
    static const char* const MaterialBaseFog;

    bool isActive() const { return mActive; }
    bool isExploded() const { return mExploded; }
    uint8_t getFade() const { return mFade; }
    const PhysicsVehicle* getOwner() const { return mOwner; }
    const Ogre::Vector3& getPosition() const { return mPosition; }
    const Ogre::Vector3& getVelocity() const { return mVelocity; }
    Ogre::SceneNode* getNode() const { return mNode; }
    Ogre::ParticleSystem* getParticleSystem() const { return mParticleSystem; }
    const std::string& getName() const { return mName; }

    // Ends the weapon at once, wherever it is in its flight or fade: its node and
    // particle system go and it is free again. For a thrower that leaves the race.
    void end();

protected:
    CheatWeapon(StaticMeshProcesser* track, Ogre::SceneManager* sceneManager, bool fog, SoundsProcesser* sounds,
                std::string name);

    // Starts a shot from the vehicle: in use, not exploded, no fade, the
    // vehicle its thrower. False (nothing changed) while in use or without one.
    bool begin(PhysicsVehicle* vehicle);
    // The columns of a vehicle's orientation: its local x, y and z axes in the scene.
    static Ogre::Matrix3 axes(const PhysicsVehicle& vehicle);
    // The shot's particle system from the template, its own copy of the base
    // material (the fog-aware one on a foggy track), and its node at the weapon's
    // position with the given scale. Nothing without a scene manager.
    void startEffect(const std::string& templateName, Ogre::NameGenerator& materialNames, float scale);
    void startEmitting();
    // Emitter 0 and affector 0 of the template, when it has them.
    void setEmitter(float angleDegrees, const Ogre::ColourValue& colour, float rate);
    void setExplosionEmitter(float angleDegrees, float velocity);
    void setFaderAlpha(const std::string& alpha);
    // The node at (x, y, -z) of the weapon's position.
    void placeNode();
    // The weapon's position in the scene's frame.
    Ogre::Vector3 scenePosition() const { return Ogre::Vector3(mPosition.x, mPosition.y, -mPosition.z); }
    void playExplosion();
    // One step of the fade-out; true when the weapon ended and is free again.
    bool fadeStep();

    // A vehicle's set-up position in the physics frame.
    static Ogre::Vector3 physicsPosition(const PhysicsVehicle& vehicle);

    StaticMeshProcesser* mStaticMeshProcesser;
    Ogre::SceneManager* mSceneManager;
    SoundsProcesser* mSoundsProcesser;
    bool mActive = false;
    bool mExploded = false;
    uint8_t mFade = 0;
    PhysicsVehicle* mOwner = nullptr;
    Ogre::Vector3 mPosition = Ogre::Vector3::ZERO;
    Ogre::Vector3 mVelocity = Ogre::Vector3::ZERO;
    Ogre::SceneNode* mNode = nullptr;
    Ogre::ParticleSystem* mParticleSystem = nullptr;
    std::string mName;
    bool mFog;

private:
    void destroyEffect();
};
