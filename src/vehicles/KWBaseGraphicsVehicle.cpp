/*
 * Builds and poses a car's scene model. carFiles resolves the car id, catalogue section and folder
 * that getCarPath, loadTexture and initSuspension share. initGraphicsModel loads the skin, takes
 * five entity copies from the model pool, can override their materials, hangs each entity on its
 * own child node with a light listener, and loads the suspension data that bendBody uses. The
 * wheel and body offsets it stores are what both repositionVehicle overloads read, and those
 * overloads dereference the nodes unchecked, so they need a successful build first.
 */
#include "vehicles/KWBaseGraphicsVehicle.h"

#include "app/JxLuaManager.h"
#include "app/MaterialTools.h"
#include "app/MeshTools.h"
#include "formats/SUSLoader.h"
#include "formats/TEXLoader.h"
#include "scene/ModelsPool.h"
#include "scene/PlayerVehicleSceneObjectListener.h"
#include "scene/VehicleSceneObjectListener.h"
#include "state/GameLog.h"
#include "state/GameState.h"
#include "state/STRKartwell.h"
#include "state/Tools.h"
#include "vehicles/InitialVehicleSetup.h"
#include "vehicles/KWBaseVehicle.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include <OgreUserObjectBindings.h>

#include <algorithm>
#include <iterator>

namespace
{
    // Key under which each entity's user bindings keep a shared_ptr to its light listener, so the
    // listener lives as long as the entity.
    const std::string LightListenerKey = "KWBaseGraphicsVehicle::lightListener";
    // A fog that starts this far or further is no fog.
    constexpr float NoFogStart = 1000000.0f;

    // Only sub-entity 0, technique 0 and pass 0 are checked; overrideMaterials leaves any entity
    // that fails this with its model material.
    bool hasTextureUnit(const Ogre::Entity* entity)
    {
        const Ogre::MaterialPtr& material = entity->getSubEntity(0)->getMaterial();
        return material && material->getNumTechniques() > 0 && material->getTechnique(0)->getNumPasses() > 0 &&
               material->getTechnique(0)->getPass(0)->getNumTextureUnitStates() > 0;
    }

    // Alpha is fixed at 1; the channels come from the key plus ".r", ".g" and ".b", e.g.
    // "Model.Material.SingleAmbient.r".
    Ogre::ColourValue luaColour(const JxLuaManager& settings, lua_State* lua, const std::string& key)
    {
        return Ogre::ColourValue(settings.ReadScalarFloat(key + ".r", lua), settings.ReadScalarFloat(key + ".g", lua),
                                 settings.ReadScalarFloat(key + ".b", lua), 1.0f);
    }
}

// Static and shared by every vehicle, so cloned materials and skins get names that are unique
// across all cars.
Ogre::NameGenerator KWBaseGraphicsVehicle::nameGenMaterials("Scene/Material/Vehicle/Name");
Ogre::NameGenerator KWBaseGraphicsVehicle::nameGenTextures("Scene/Texture/Vehicle/Name");

KWBaseGraphicsVehicle::KWBaseGraphicsVehicle() : mCharacterName("frantic")
{
    // They stay zero until initGraphicsModel copies in the set-up's wheel positions.
    for(Ogre::Vector3& offset : mWheelOffsets)
        offset = Ogre::Vector3::ZERO;
}

KWBaseGraphicsVehicle::~KWBaseGraphicsVehicle()
{
    // Drops this object's share of each listener, last entity first; an entity that still holds
    // its copy in its bindings keeps that listener alive.
    for(unsigned int i = EntityCount; i-- > 0;)
        mLightListeners[i].reset();
}

// Chains catalogue lookups: the character's "<name> parameters" section gives the car id (default
// "feral max"), its section is "<car> parameters", and that section's "base directory", split on
// backslashes, gives the folder as its last piece.
KWBaseGraphicsVehicle::CarFiles KWBaseGraphicsVehicle::carFiles(const GameState& state) const
{
    const STRKartwell& kartwell = state.getSTRKartwell();
    CarFiles files;
    files.car = kartwell.getValue(mCharacterName + " parameters", "car", "feral max");
    files.section = files.car + " parameters";
    const std::vector<std::string> pieces =
        Tools::splitpath(kartwell.getValue(files.section, "base directory", "feral max"), "\\", false);
    files.folder = pieces.empty() ? std::string() : pieces.back();
    return files;
}

// Only the fog start is compared; the fog end plays no part.
bool KWBaseGraphicsVehicle::isTrackWithoutFog(const GameState& state)
{
    return state.getSTRKartwell().getFogStartEnd(state.getTrackNameAsOriginal()).first >= NoFogStart;
}

std::string KWBaseGraphicsVehicle::getCarPath(const GameState& state) const
{
    return carFiles(state).folder;
}

// The file is the section's "texture name" plus "_m_1.tex" under
// data/cars/<folder>/textures/default/<character>; the returned car id is what initGraphicsModel
// asks the pool for.
std::string KWBaseGraphicsVehicle::loadTexture(const GameState& state, const std::string& textureName)
{
    const CarFiles files = carFiles(state);
    const std::string file =
        state.getSTRKartwell().getValue(files.section, "texture name", "feral max texture") + "_m_1.tex";
    const std::string folder = "data/cars/" + files.folder + "/textures/default/" + mCharacterName;
    // A missing skin leaves the name without a texture; the car still races.
    TEXLoader().load(state.getPFLoaderData(), folder, file, textureName, Group, state.getGamma());
    return files.car;
}

void KWBaseGraphicsVehicle::initSuspension(const GameState& state)
{
    const CarFiles files = carFiles(state);
    const std::string model = state.getSTRKartwell().getValue(files.section, "de2 filename", "car.de2");
    // The last three characters are replaced by "sus", so "car.de2" becomes "car.sus"; a name
    // shorter than three characters gets "sus" appended to the whole of it.
    const std::string file = (model.size() < 3 ? model : model.substr(0, model.size() - 3)) + "sus";
    SUSLoader().load(state.getPFLoaderData(), files.folder, file, mSuspensionPoints);
}

bool KWBaseGraphicsVehicle::initGraphicsModel(lua_State* lua, const GameState& state,
                                              Ogre::SceneManager* sceneManager, Ogre::SceneNode* parent,
                                              ModelsPool* pool, const std::string& characterName,
                                              const InitialVehicleSetup& setup, bool advancedLighting)
{
    // The previous race's scene is gone: nothing of it may be reached, also
    // when this build is refused.
    mCarNode = nullptr;
    // Cleared before the pool call, so after a refusal the getters, setVisibility and bendBody see
    // no model.
    std::fill(std::begin(mEntities), std::end(mEntities), nullptr);
    std::fill(std::begin(mWheelEntities), std::end(mWheelEntities), nullptr);
    std::fill(std::begin(mWheelNodes), std::end(mWheelNodes), nullptr);

    mCharacterName = characterName;
    // A fresh name on each build, so one car's skin never replaces another's in the group.
    const std::string skin = nameGenTextures.generate();
    const std::string car = loadTexture(state, skin);
    // Copied into mEntities only once the pool accepts, so a refusal leaves every entity null.
    Ogre::Entity* copies[EntityCount] = {};
    if(!pool->getCopyOfVehicle(state, car, copies))
        return false;
    for(unsigned int i = 0; i < EntityCount; ++i)
        mEntities[i] = copies[i];

    const bool attenuation = state.mAttenuationPlayer;
    const bool desert = state.mIsDesertTrack;

    // Which base material and which light listener the car takes.
    enum class Lights
    {
        Plain,
        PlainOnce,
        Darkened
    } lights = Lights::PlainOnce;
    std::string materialKey;
    // Desert is tested first, so a desert track with attenuation still gets the no-attenuation
    // material and plain lights.
    if(advancedLighting && desert)
    {
        materialKey = "Model.Material.SingleSubMaterialNoAtt";
        lights = Lights::Plain;
    }
    else if(advancedLighting && attenuation)
    {
        materialKey = "Model.Material.SingleSubMaterialExclude";
        lights = Lights::Darkened;
    }
    else if(advancedLighting)
    {
        materialKey = "Model.Material.SingleSubMaterial";
        lights = Lights::Plain;
    }
    else
        materialKey = isTrackWithoutFog(state) ? "Model.Material.SingleSubMaterialAI"
                                               : "Model.Material.SingleSubMaterialAIFog";

    const JxLuaManager settings;
    // The override is opt-in from Lua; when it is off, the model's materials stay and materialKey
    // goes unused.
    if(settings.ReadScalarBool("Model.Material.IsOverrideSubMaterials", lua))
    {
        const std::optional<std::string> base = settings.ReadScalarString(materialKey, lua);
        if(base)
            overrideMaterials(lua, *base, skin);
        else
            logCritical("KWBaseGraphicsVehicle::initGraphicsModel",
                        "\"" + materialKey + "\" is not set; the car keeps the model's materials");
    }

    const bool boundingBoxes = settings.ReadScalarBool("Model.Mesh.IsBB", lua);
    // Entity 0 becomes the body node; entities 1 to 4 become wheel nodes 0 to 3, shifted by one
    // index.
    for(unsigned int i = 0; i < EntityCount; ++i)
    {
        Ogre::Entity* entity = mEntities[i];
        Ogre::SceneNode* node = parent->createChildSceneNode(KWBaseVehicle::nameGenNodes.generate(),
                                                             Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
        node->attachObject(entity);
        if(boundingBoxes)
            node->showBoundingBox(true);
        // Darkened listeners get the state's light exclusions; the two plain kinds differ only in
        // the flag passed to VehicleSceneObjectListener.
        switch(lights)
        {
        case Lights::Darkened:
            mLightListeners[i] =
                std::make_shared<PlayerVehicleSceneObjectListener>(entity, sceneManager, state.mLightExclusions);
            break;
        case Lights::Plain:
            mLightListeners[i] = std::make_shared<VehicleSceneObjectListener>(entity, sceneManager, true);
            break;
        case Lights::PlainOnce:
            mLightListeners[i] = std::make_shared<VehicleSceneObjectListener>(entity, sceneManager, false);
            break;
        }
        // The entity holds a raw pointer, while ownership is shared between mLightListeners and
        // the Any stored below.
        entity->setListener(mLightListeners[i].get());
        // The entity shares the listener: it calls it as it is destroyed, also
        // when the scene outlives this object.
        entity->getUserObjectBindings().setUserAny(LightListenerKey, Ogre::Any(mLightListeners[i]));
        entity->setCastShadows(false);
        if(i == 0)
            mCarNode = node;
        else
        {
            mWheelEntities[i - 1] = entity;
            mWheelNodes[i - 1] = node;
        }
    }

    // The suspension points must be loaded before AdjustBufferToUseShadow, which takes them with
    // the body entity and the vertex and base-position lists that bendBody later uses.
    initSuspension(state);
    AdjustBufferToUseShadow(mEntities[0], mSuspensionPoints, mSuspensionVertices, mSuspensionBasePositions);

    mCarNode->setOrientation(setup.mOrientation);
    // The body goes at position plus the rotated centre of gravity: with identity orientation,
    // position (0,0,0) and centre of gravity (0,0.5,0), the body node lands at (0,0.5,0).
    mCarNode->setPosition(setup.mPosition + setup.mOrientation * setup.mCentreOfGravity);
    for(unsigned int k = 0; k < WheelCount; ++k)
    {
        mWheelNodes[k]->setOrientation(setup.mOrientation);
        mWheelNodes[k]->setPosition(setup.mPosition + setup.mOrientation * setup.mWheelPosition[k]);
    }

    // Tangents are built for all five entities, after any material override.
    if(settings.ReadScalarBool("Model.Mesh.IsTangents", lua))
        for(Ogre::Entity* entity : mEntities)
            BuildTangents(entity);

    // Stored from the same set-up that placed the nodes above, so the first repositionVehicle
    // keeps the wheels where the build put them.
    for(unsigned int k = 0; k < WheelCount; ++k)
        mWheelOffsets[k] = setup.mWheelPosition[k];
    mBodyOffset = setup.mCentreOfGravity;
    return true;
}

void KWBaseGraphicsVehicle::overrideMaterials(lua_State* lua, const std::string& baseMaterial,
                                              const std::string& skin)
{
    const JxLuaManager settings;
    const Ogre::ColourValue ambient = luaColour(settings, lua, "Model.Material.SingleAmbient");
    const Ogre::ColourValue diffuse = luaColour(settings, lua, "Model.Material.SingleDiffuse");
    const Ogre::ColourValue specular = luaColour(settings, lua, "Model.Material.SingleSpecular");
    for(unsigned int i = 0; i < EntityCount; ++i)
    {
        Ogre::Entity* entity = mEntities[i];
        if(!hasTextureUnit(entity))
            continue;
        // Each textured entity gets its own clone of the base material, carrying this build's
        // skin.
        const std::string name = nameGenMaterials.generate();
        Ogre::MaterialPtr material = CloneMaterial(name, baseMaterial, {skin}, 1.0f, Group);
        material->setAmbient(ambient);
        material->setDiffuse(diffuse);
        material->setSpecular(specular);
        // The body (entity 0) takes shininess 100 and every wheel takes 10.
        material->setShininess(i == 0 ? 100.0f : 10.0f);
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        // The clone's pass may lack a texture unit even when the model's material had one, so
        // clamping is guarded.
        if(pass->getNumTextureUnitStates() > 0)
            pass->getTextureUnitState(0)->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
        entity->getSubEntity(0)->setMaterialName(name);
    }
}

void KWBaseGraphicsVehicle::setVisibility(bool visible)
{
    // Null entities are skipped, so this also runs after a refused build.
    for(Ogre::Entity* entity : mEntities)
        if(entity)
            entity->setVisible(visible);
}

// The body node goes exactly at position, with no centre-of-gravity offset, while each wheel goes
// at position plus its rotated rest offset.
void KWBaseGraphicsVehicle::repositionVehicle(const Ogre::Vector3& position, const Ogre::Quaternion& orientation)
{
    mCarNode->setPosition(position);
    mCarNode->setOrientation(orientation);
    for(unsigned int k = 0; k < WheelCount; ++k)
    {
        mWheelNodes[k]->setPosition(position + orientation * mWheelOffsets[k]);
        mWheelNodes[k]->setOrientation(orientation);
    }
}

void KWBaseGraphicsVehicle::repositionVehicle(const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                                              const Ogre::Vector3* wheelPositions,
                                              const Ogre::Quaternion* wheelOrientations)
{
    mCarNode->setPosition(position);
    mCarNode->setOrientation(orientation);
    // Worked case: wheel offset (1,0,2), body offset (0,0.5,0), identity orientation and position
    // (0,0.5,0) give a rest point of (1,0,2); a recorded wheel at (1,-0.1,2) gives a deflection of
    // 0.1.
    float deflection[WheelCount];
    for(unsigned int k = 0; k < WheelCount; ++k)
    {
        mWheelNodes[k]->setPosition(wheelPositions[k]);
        mWheelNodes[k]->setOrientation(wheelOrientations[k]);
        // The recorded car node carries the body offset; the wheel's rest point does not.
        const Ogre::Vector3 rest = position + orientation * (mWheelOffsets[k] - mBodyOffset);
        // A distance is never negative, so a wheel moved off its rest point in any direction
        // lowers the body.
        deflection[k] = rest.distance(wheelPositions[k]);
    }
    // Passed in reverse and negated: offset0 takes wheel 3's deflection, matching the suspension
    // lists, which run from wheel 3 to wheel 0.
    bendBody(-deflection[3], -deflection[2], -deflection[1], -deflection[0]);
}

void KWBaseGraphicsVehicle::bendBody(float offset0, float offset1, float offset2, float offset3)
{
    // Does nothing without a body entity.
    if(!mEntities[0])
        return;
    AdjustSuspension(mEntities[0]->getMesh().get(), mSuspensionVertices, mSuspensionBasePositions, offset0, offset1,
                     offset2, offset3);
}
