// The particles thrown from behind the back wheels: two systems of the template
// "Particle/Wheel" sharing one material, switched and coloured each step by the
// track's particle table for the surface under each wheel.
#include "vehicles/KWControllableCar.h"

#include "app/CustomSceneManager.h"
#include "app/MaterialTools.h"
#include "state/GameState.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreMaterialManager.h>
#include <OgreParticleEmitter.h>
#include <OgreParticleSystem.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

namespace
{
    // System 0 follows the back-left wheel, system 1 the back-right one.
    constexpr unsigned int WheelOf[2] = {1, 0};
    // The particle texture holds its four pictures in the first column of an
    // 8 x 8 grid, one per row.
    constexpr float PictureScale = 8.0f;
    constexpr float PictureScroll[4][2] = {
        {-0.4375f, -0.4375f}, {-0.4375f, -0.3125f}, {-0.4375f, -0.1875f}, {-0.4375f, -0.0625f}};

    float signOf(float value)
    {
        return value > 0.0f ? 1.0f : value < 0.0f ? -1.0f : 0.0f;
    }
}

Ogre::NameGenerator KWControllableCar::nameGenMaterialsParticles("Scene/Material/Particles/Name");

void KWControllableCar::createWheelParticles(const GameState& state, Ogre::SceneManager* sceneManager)
{
    // Only the game's own scene manager puts them into "tempRes", and only when
    // called through its type; another kind makes them in the engine's group.
    CustomSceneManager* custom = dynamic_cast<CustomSceneManager*>(sceneManager);
    for(Ogre::ParticleSystem*& system : mWheelParticles)
    {
        const std::string name = nameGenNodes.generate();
        system = custom ? custom->createParticleSystem(name, "Particle/Wheel")
                        : sceneManager->createParticleSystem(name, "Particle/Wheel");
    }

    mParticleMaterialName = nameGenMaterialsParticles.generate();
    CloneMaterial(mParticleMaterialName, isTrackWithoutFog(state) ? "Test/Particle" : "Test/ParticleFog", {}, 1.0f,
                  Group);
    for(Ogre::ParticleSystem* system : mWheelParticles)
        system->setMaterialName(mParticleMaterialName);

    // Under the root, not the car: emitted particles stay where they were thrown.
    for(unsigned int i = 0; i < 2; ++i)
    {
        mWheelParticleNodes[i] = sceneManager->getRootSceneNode()->createChildSceneNode(
            nameGenNodes.generate(), Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
        mWheelParticleNodes[i]->attachObject(mWheelParticles[i]);
    }
}

void KWControllableCar::setParticlesVisibility(bool visible)
{
    for(Ogre::ParticleSystem* system : mWheelParticles)
        if(system)
            system->setVisible(visible);
}

void KWControllableCar::stopWheelParticles()
{
    for(Ogre::ParticleSystem* system : mWheelParticles)
        system->setEmitting(false);
}

void KWControllableCar::updateWheelParticles(bool raceStarted)
{
    if(!mWheelParticles[0] || !mVehicle)
        return;
    if((!mIsAcc && !mIsBrake) || !raceStarted || mVehicle->getEngine().mGear == 0)
        stopWheelParticles();
    else if(getAlignedVelocitySpeedometer() > ParticleSpeed || getWheelBackLVelocity() > ParticleSpeed)
    {
        // A track without a particle table leaves the systems as they are.
        if(!mParticles.empty())
            adjustWheelsParticles(mSetup.mOrientation);
    }
    else
        stopWheelParticles();
}

void KWControllableCar::adjustWheelsParticles(const Ogre::Quaternion& orientation)
{
    if(!mWheelParticles[0] || !mVehicle || !mWheelNodes[0])
        return;
    // One wheel radius behind each back wheel along the car, and lower.
    const float r = mSetup.mWheelRadius[0];
    const Ogre::Vector3 forward = orientation * Ogre::Vector3(0.0f, 0.0f, -r);
    const Ogre::Vector3 drop(0.0f, r / 1.5f, 0.0f);
    for(unsigned int i = 0; i < 2; ++i)
        mWheelParticleNodes[i]->setPosition(mWheelNodes[WheelOf[i]]->getPosition() - forward - drop);

    // No surface under either wheel (off every map, or beyond the table): nothing
    // is thrown, and the table is not read.
    const PhysicsWheels& wheels = mVehicle->getWheels();
    const Particle* surface[2] = {nullptr, nullptr};
    for(unsigned int i = 0; i < 2; ++i)
    {
        const int index = wheels.getWheelTerainIndex(WheelOf[i]);
        if(index < 0 || static_cast<size_t>(index) >= mParticles.size())
        {
            stopWheelParticles();
            return;
        }
        surface[i] = &mParticles[static_cast<size_t>(index)];
    }

    const float rate = mVehicle->mNitro ? NitroParticleRate : ParticleRate;
    for(unsigned int i = 0; i < 2; ++i)
    {
        const unsigned int wheel = WheelOf[i];
        // Up and a little back; a wheel turning backwards throws the other way.
        Ogre::Vector3 direction = orientation * Ogre::Vector3(0.0f, 1.0f, 0.1f);
        direction.z *= signOf(wheels.getWheelVelocity(wheel));
        Ogre::ParticleSystem* system = mWheelParticles[i];
        system->setEmitting(wheels.getWheelCollision(wheel) && (mIsAcc || mIsBrake) && surface[i]->mEmits);
        if(system->getNumEmitters() == 0)
            continue;
        Ogre::ParticleEmitter* emitter = system->getEmitter(0);
        emitter->setColour(surface[i]->mColour);
        emitter->setDirection(direction);
        emitter->setEmissionRate(rate);
    }

    // Both systems share the material: the back-left wheel's surface picks the picture.
    const Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(mParticleMaterialName, Group);
    if(!material || material->getNumTechniques() == 0 || material->getTechnique(0)->getNumPasses() == 0 ||
       material->getTechnique(0)->getPass(0)->getNumTextureUnitStates() == 0)
        return;
    Ogre::TextureUnitState* unit = material->getTechnique(0)->getPass(0)->getTextureUnitState(0);
    unit->setTextureScale(PictureScale, PictureScale);
    const int picture = surface[0]->mPicture;
    if(picture >= 0 && picture < 4)
        unit->setTextureScroll(PictureScroll[picture][0], PictureScroll[picture][1]);
}
