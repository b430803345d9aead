// A car's scene model: the body and four wheel entities copied from the model
// pool, each on its own node, in the character's skin, lit through a light
// listener per entity, with the body vertices that bend over each wheel. Part of
// every car, and used alone for the two time-trial ghost cars. Entities, nodes,
// materials and the skin belong to the race's scene and "tempRes"; the listeners
// are shared by this object and their entities.
#pragma once

#include <OgreMovableObject.h>
#include <OgreNameGenerator.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <memory>
#include <string>
#include <vector>

namespace Ogre
{
    class Entity;
    class SceneManager;
    class SceneNode;
}

class GameState;
class InitialVehicleSetup;
class ModelsPool;
struct lua_State;

class KWBaseGraphicsVehicle
{
public:
    static constexpr unsigned int EntityCount = 5;
    static constexpr unsigned int WheelCount = 4;

    KWBaseGraphicsVehicle();
    virtual ~KWBaseGraphicsVehicle();

    // Builds the model under parent at the set-up's pose. False when the model
    // pool refuses the car's model (logged there): the car cannot race.
    bool initGraphicsModel(lua_State* lua, const GameState& state, Ogre::SceneManager* sceneManager,
                           Ogre::SceneNode* parent, ModelsPool* pool, const std::string& characterName,
                           const InitialVehicleSetup& setup, bool advancedLighting);

    // The car's folder under "data/cars/"; empty when the base directory holds
    // nothing but backslashes.
    std::string getCarPath(const GameState& state) const;
    // Loads the character's skin as textureName into "tempRes"; returns the car id.
    std::string loadTexture(const GameState& state, const std::string& textureName);
    // The car's suspension points, when its suspension file exists.
    void initSuspension(const GameState& state);

    // Whether the current track has no fog: its fog starts at 1,000,000 or
    // further. A fog start that is no number (no catalogue) counts as fog.
    static bool isTrackWithoutFog(const GameState& state);

    // Body and wheels; the model must be built.
    void setVisibility(bool visible);
    // A live car: the body node exactly at position, the wheels at their rest points.
    void repositionVehicle(const Ogre::Vector3& position, const Ogre::Quaternion& orientation);
    // A ghost from a recorded pose (four wheels each, in wheel order): the body
    // bends down by each wheel's distance from its rest point.
    void repositionVehicle(const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                           const Ogre::Vector3* wheelPositions, const Ogre::Quaternion* wheelOrientations);

    const std::string& getCharacterName() const { return mCharacterName; }
    void setCharacterName(const std::string& name) { mCharacterName = name; }

    // Null until the race builds the model.
    Ogre::SceneNode* getCarNode() const { return mCarNode; }
    // Wheels 0 and 1 at the back, 2 and 3 at the front; null until the model is built.
    Ogre::SceneNode* getWheelNode(unsigned int wheel) const { return wheel < WheelCount ? mWheelNodes[wheel] : nullptr; }
    Ogre::SceneNode** getWheelNodes() { return mWheelNodes; }
    // 0 the body, 1 to 4 wheels 0 to 3.
    Ogre::Entity* getEntity(unsigned int index) const { return index < EntityCount ? mEntities[index] : nullptr; }
    Ogre::MovableObject::Listener* getLightListener(unsigned int index) const
    {
        return index < EntityCount ? mLightListeners[index].get() : nullptr;
    }
    const std::vector<std::vector<Ogre::Vector3>>& getSuspensionPoints() const { return mSuspensionPoints; }
    const std::vector<std::vector<unsigned int>>& getSuspensionVertices() const { return mSuspensionVertices; }
    const std::vector<std::vector<Ogre::Vector3>>& getSuspensionBasePositions() const
    {
        return mSuspensionBasePositions;
    }

    static Ogre::NameGenerator nameGenMaterials;
    static Ogre::NameGenerator nameGenTextures;

protected:
    // The resource group of the car's skins, materials and particle materials.
    static constexpr const char* Group = "tempRes";

    // Lowers the body's listed vertices: list k by offset k (the suspension
    // file's lists run from wheel 3 to wheel 0).
    void bendBody(float offset0, float offset1, float offset2, float offset3);

    Ogre::SceneNode* mCarNode = nullptr;
    Ogre::Entity* mEntities[EntityCount] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    std::vector<std::vector<Ogre::Vector3>> mSuspensionPoints;
    std::vector<std::vector<unsigned int>> mSuspensionVertices;
    std::vector<std::vector<Ogre::Vector3>> mSuspensionBasePositions;
    Ogre::Entity* mWheelEntities[WheelCount] = {nullptr, nullptr, nullptr, nullptr};
    Ogre::SceneNode* mWheelNodes[WheelCount] = {nullptr, nullptr, nullptr, nullptr};
    std::string mCharacterName;
    // Each wheel's rest point in car space, in wheel order: wheel node k and a
    // ghost's recorded wheel k both take entry k, so a ghost at rest bends nothing.
    Ogre::Vector3 mWheelOffsets[WheelCount];
    Ogre::Vector3 mBodyOffset = Ogre::Vector3::ZERO;
    std::shared_ptr<Ogre::MovableObject::Listener> mLightListeners[EntityCount];

private:
    struct CarFiles
    {
        std::string car;      // the car id
        std::string section;  // its catalogue section
        std::string folder;   // under "data/cars/"
    };
    CarFiles carFiles(const GameState& state) const;
    void overrideMaterials(lua_State* lua, const std::string& baseMaterial, const std::string& skin);
};
