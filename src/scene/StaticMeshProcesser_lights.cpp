/*
 * Turns the track model's lamps into scene lights. Each record becomes a point light named from
 * its 1-based index, on its own root child node. The lamp whose range equals the global value
 * becomes the game state's global light. When shadows are on, a shadow spotlight is added and the
 * scene manager is set up for modulative texture shadows. Debug spheres and a debug object are
 * shown according to the Lua settings.
 */
#include "scene/StaticMeshProcesser.h"

#include "app/JxLuaManager.h"
#include "state/GameState.h"

#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreLogManager.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreShadowCameraSetup.h>

namespace
{
    // The global light of a track is the lamp whose range is exactly this.
    constexpr float GlobalLightRange = 20000.0f;
    constexpr float DegreesToRadians = 0.017453292f;
    // Used when "Scene.ShadowMapSize" is missing or beyond 16 bits.
    constexpr int FallbackShadowMapSize = 1024;
}

void StaticMeshProcesser::createLights(lua_State* lua, Ogre::SceneManager* sceneManager, const DE2::DE2_File& content,
                                       GameState& gameState)
{
    const JxLuaManager settings;
    const bool debugLights = settings.ReadScalarBool("Scene.TerrainScene.IsDebugLights", lua);
    const bool sizeAsRange = settings.ReadScalarBool("Scene.TerrainScene.IsDebugLightsSizeAsRange", lua);

    for(size_t i = 0; i < content.mLights.size(); ++i)
    {
        const DE2::DE2_Light& record = content.mLights[i];
        // Record 0 becomes "Lamp_1", which ExclusionBoxesObjectListener::getDE2LightIndex maps
        // back to 0.
        const std::string name = "Lamp_" + std::to_string(i + 1);
        Ogre::Light* light = sceneManager->createLight(name);
        // The lamp sits at its node's origin; the node carries the position
        // (the file's z negated into the scene's).
        Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode(name);
        node->attachObject(light);
        const Ogre::Vector3 position(record.mPosition.x, record.mPosition.y, -record.mPosition.z);
        node->setPosition(position);
        light->setCastShadows(false);
        light->setType(Ogre::Light::LT_POINT);
        light->setDiffuseColour(record.mRed, record.mGreen, record.mBlue);
        light->setSpecularColour(1.0f, 1.0f, 1.0f);
        // Range and constant attenuation come from the file; linear and quadratic attenuation are
        // both zero.
        light->setAttenuation(record.mRange, record.mConstantAttenuation, 0.0f, 0.0f);
        // This is an exact float comparison: a range of 19999.9 makes an ordinary lamp with mask
        // 2.
        if(record.mRange == GlobalLightRange)
        {
            gameState.setGlobalLight(light);
            // The global light gets light mask 1 and every other lamp mask 2, so objects can
            // filter lights by these bits.
            light->setLightMask(1);
        }
        else
            light->setLightMask(2);

        if(debugLights)
            createDebugSphere(sceneManager, position, sizeAsRange ? record.mRange / 50.0f : 0.1f, sizeAsRange);
    }

    if(gameState.mShadows)
    {
        Ogre::Light* shadow = sceneManager->createLight("shadow_light");
        gameState.setShadowLight(shadow);
        sceneManager->getRootSceneNode()->createChildSceneNode("shadow_light")->attachObject(shadow);
        shadow->setType(Ogre::Light::LT_SPOTLIGHT);
        shadow->setCastShadows(true);
        // The settings hold both angles in degrees, converted to radians here.
        shadow->setSpotlightOuterAngle(
            Ogre::Radian(settings.ReadScalarFloat("Model.ShadowLightOuterAngle", lua) * DegreesToRadians));
        shadow->setSpotlightInnerAngle(
            Ogre::Radian(settings.ReadScalarFloat("Model.ShadowLightInnerAngle", lua) * DegreesToRadians));

        sceneManager->setShadowTextureCount(1);
        sceneManager->setShadowTextureSelfShadow(false);
        Ogre::MaterialPtr caster =
            Ogre::MaterialManager::getSingleton().getByName("Test/ShadowCaster", Ogre::RGN_AUTODETECT);
        // A missing caster material is only logged, and setup goes on.
        if(caster)
            sceneManager->setShadowTextureCasterMaterial(caster);
        else
            Ogre::LogManager::getSingleton().logMessage(
                "[StaticMeshProcesser::createLights]: no material Test/ShadowCaster, the engine's caster is used");
        sceneManager->setShadowTexturePixelFormat(Ogre::PF_FLOAT16_R);
        sceneManager->setShadowCasterRenderBackFaces(false);
        sceneManager->setShadowTechnique(Ogre::SHADOWTYPE_TEXTURE_MODULATIVE);
        int size = settings.ReadScalarInt("Scene.ShadowMapSize", lua);
        // Sizes such as 0, -5 or 70000 become 1024, while 2048 is kept. The bound of 65535 makes
        // the cast below lossless.
        if(size <= 0 || size > 65535)
            size = FallbackShadowMapSize;
        sceneManager->setShadowTextureSize(static_cast<unsigned short>(size));
        sceneManager->setShadowCameraSetup(Ogre::ShadowCameraSetupPtr(new Ogre::DefaultShadowCameraSetup()));
    }

    if(gameState.mLLTDebugObject)
        gameState.mLLTDebugObject->setVisible(true);
}
