/*
 * Holds the lifecycle shared by both cheat weapons. begin claims a free weapon, startEffect and
 * the emitter setters build its particle effect, and placeNode and playExplosion follow mPosition.
 * fadeStep or end then tears the effect down and frees the weapon. Positions are kept in the
 * physics frame and flipped in z for the scene, and with no scene manager the weapon runs without
 * node, particle system or material.
 */
#include "vehicles/CheatWeapon.h"

#include "app/CustomSceneManager.h"
#include "app/MaterialTools.h"
#include "media/SoundsProcesser.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreNameGenerator.h>
#include <OgreParticleAffector.h>
#include <OgreParticleEmitter.h>
#include <OgreParticleSystem.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

namespace
{
    const char* const Group = "tempRes";
    // The explosion's colour, and how long its particles live.
    const Ogre::ColourValue Fire(1.0f, 210.0f / 255.0f, 76.0f / 255.0f, 1.0f);
    constexpr float ExplosionTimeToLive = 2.0f;
    constexpr float ExplosionRate = 1000.0f;
    // Emission stops while the fade has this many steps left or fewer.
    constexpr uint8_t FadeQuiet = 14;
}

const char* const CheatWeapon::MaterialBase = "Test/ParticleAlpha";
const char* const CheatWeapon::MaterialBaseFog = "Test/ParticleFogAlpha";

CheatWeapon::CheatWeapon(StaticMeshProcesser* track, Ogre::SceneManager* sceneManager, bool fog,
                         SoundsProcesser* sounds, std::string name)
    : mStaticMeshProcesser(track), mSceneManager(sceneManager), mSoundsProcesser(sounds), mName(std::move(name)),
      mFog(fog)
{
}

bool CheatWeapon::begin(PhysicsVehicle* vehicle)
{
    // A weapon holds one shot at a time, so a throw while it flies or fades is refused and changes
    // nothing.
    if(mActive || !vehicle)
        return false;
    mActive = true;
    mExploded = false;
    mFade = 0;
    mOwner = vehicle;
    return true;
}

Ogre::Matrix3 CheatWeapon::axes(const PhysicsVehicle& vehicle)
{
    Ogre::Matrix3 r;
    vehicle.getVehicleSetup()->mOrientation.ToRotationMatrix(r);
    return r;
}

Ogre::Vector3 CheatWeapon::physicsPosition(const PhysicsVehicle& vehicle)
{
    const Ogre::Vector3& s = vehicle.getVehicleSetup()->mPosition;
    // The set-up position is in the scene's frame; flipping z gives the physics frame, the reverse
    // of scenePosition.
    return Ogre::Vector3(s.x, s.y, -s.z);
}

void CheatWeapon::startEffect(const std::string& templateName, Ogre::NameGenerator& materialNames, float scale)
{
    // Headless runs have no scene: the weapon works, nothing shows.
    if(!mSceneManager)
        return;
    // The system and the node both take mName, one pair per weapon. mActive only clears in
    // fadeStep or end, which both call destroyEffect, so the previous pair is gone before begin
    // can succeed again.
    mParticleSystem = CustomSceneManager::createParticleSystem(mSceneManager, mName, templateName);

    // Every shot its own material, kept until the race's "tempRes" goes.
    Ogre::MaterialPtr material =
        CloneMaterial(materialNames.generate(), mFog ? MaterialBaseFog : MaterialBase, {}, 1.0f, Group);
    mParticleSystem->setMaterialName(material->getName(), material->getGroup());
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    // Only the first texture unit is scaled and scrolled; a material without units keeps its own
    // look.
    if(pass->getNumTextureUnitStates() > 0)
    {
        Ogre::TextureUnitState* unit = pass->getTextureUnitState(0);
        unit->setTextureScale(8.0f, 8.0f);
        unit->setTextureScroll(0.3225f, -0.3325f);
    }

    mNode = mSceneManager->getRootSceneNode()->createChildSceneNode(mName, Ogre::Vector3::ZERO,
                                                                    Ogre::Quaternion::IDENTITY);
    mNode->attachObject(mParticleSystem);
    placeNode();
    mNode->setScale(scale, scale, scale);
}

void CheatWeapon::setEmitter(float angleDegrees, const Ogre::ColourValue& colour, float rate)
{
    // The templates of media/ have them; a template without one only shows less.
    if(!mParticleSystem || mParticleSystem->getNumEmitters() == 0)
        return;
    Ogre::ParticleEmitter* emitter = mParticleSystem->getEmitter(0);
    emitter->setAngle(Ogre::Degree(angleDegrees));
    emitter->setColour(colour);
    emitter->setEmissionRate(rate);
}

void CheatWeapon::startEmitting()
{
    if(mParticleSystem)
        mParticleSystem->setEmitting(true);
}

void CheatWeapon::setExplosionEmitter(float angleDegrees, float velocity)
{
    if(!mParticleSystem || mParticleSystem->getNumEmitters() == 0)
        return;
    Ogre::ParticleEmitter* emitter = mParticleSystem->getEmitter(0);
    emitter->setTimeToLive(ExplosionTimeToLive);
    setEmitter(angleDegrees, Fire, ExplosionRate);
    emitter->setParticleVelocity(velocity);
}

void CheatWeapon::setFaderAlpha(const std::string& alpha)
{
    if(mParticleSystem && mParticleSystem->getNumAffectors() > 0)
        mParticleSystem->getAffector(0)->setParameter("alpha", alpha);
}

void CheatWeapon::placeNode()
{
    if(mNode)
        mNode->setPosition(scenePosition());
}

void CheatWeapon::playExplosion()
{
    if(mSoundsProcesser)
        mSoundsProcesser->playExplosion(scenePosition());
}

bool CheatWeapon::fadeStep()
{
    // With a bomb's fade of 30, emission stops on the 16th call, when mFade reaches 14, and the
    // weapon ends on the 30th call. A fade already at 0 ends on the first call.
    if(mFade > 0)
        --mFade;
    if(mFade == 0)
    {
        destroyEffect();
        mActive = false;
        // Clearing the owner along with the active flag lets firstIdle hand the slot out again,
        // and no pointer to the car is left.
        mOwner = nullptr;
        return true;
    }
    if(mFade <= FadeQuiet && mParticleSystem)
        mParticleSystem->setEmitting(false);
    return false;
}

void CheatWeapon::end()
{
    if(!mActive)
        return;
    destroyEffect();
    mActive = false;
    // Unlike fadeStep, this also clears mExploded and mFade, so a weapon ended mid-flight or
    // mid-fade looks unused.
    mExploded = false;
    mFade = 0;
    mOwner = nullptr;
}

void CheatWeapon::destroyEffect()
{
    if(mNode)
    {
        // mNode and mParticleSystem are only set when there is a scene manager, so mSceneManager
        // is not null in either branch.
        mSceneManager->getRootSceneNode()->removeChild(mNode);
        mSceneManager->destroySceneNode(mName);
        mNode = nullptr;
    }
    if(mParticleSystem)
    {
        mSceneManager->destroyParticleSystem(mName);
        mParticleSystem = nullptr;
    }
}
