// The track of one race: builds its scene from the track's DE2 model (merged
// meshes per texture and flag, materials, lamps, shadow light, fog, terrain maps)
// and answers what the physics, the camera and the weapons ask about the track
// (collision queries, surfaces, bounds). One lives in each race mode; loading
// costs one pass over the model, the queries allocate nothing.
#pragma once

#include "formats/DE2.h"
#include "formats/TerrainData.h"
#include "scene/CollisionDetection.h"

#include <OgreColourValue.h>
#include <OgreImage.h>
#include <OgreNameGenerator.h>
#include <OgreVector.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class GameState;
class LoaderListener;
class MSHData;
class PFLoader;
class Physics;
struct lua_State;

namespace Ogre
{
    class Entity;
    class SceneManager;
    class SceneNode;
}

class StaticMeshProcesser
{
public:
    StaticMeshProcesser();
    ~StaticMeshProcesser();
    StaticMeshProcesser(const StaticMeshProcesser&) = delete;
    StaticMeshProcesser& operator=(const StaticMeshProcesser&) = delete;

    // Builds the current track's scene under parentNode: reads its model, sets up
    // collision and lights, loads textures, makes one mesh and entity per merged
    // part. False (with one critical line) when the model is missing, unreadable
    // or refused, or a base material is absent: the race must not start then.
    bool initParts(lua_State* lua, Ogre::SceneManager* sceneManager, Ogre::SceneNode* parentNode, bool createMeshes,
                   GameState& gameState, Physics* physics, LoaderListener* listener);
    // Asks every track entity for its lights once, after all lights exist.
    void queryLights();

    // The collision model alone, without a scene (tools, tests, headless races):
    // takes the bounds, the trees and the terrain names of a read model. False
    // when refused.
    bool initCollision(const DE2::DE2_File& content);
    // The box of the whole model (the top node of its view hierarchy) in the
    // model file's coordinates; all zero until a model has been accepted.
    const DE2::AABB& getTrackBounds() const { return mTrackBounds; }
    const CollisionDetection& getCollisionDetection() const { return mCollisionDetection; }
    const std::vector<Ogre::Entity*>& getEntities() const { return mEntities; }
    const std::set<std::string>& getTerrainNames() const { return mTerrainNames; }

    // Collision facade. Only performCollisionDetection takes scene coordinates
    // (it negates Z of both points); everything else is in the file's frame.
    void performCollisionDetection(const Ogre::Vector3& centre, const Ogre::Vector3& second, float radius);
    bool collideSphere(const Ogre::Vector3& centre, float radius, float initialValue, const Ogre::Vector3& point,
                       float margin, unsigned int& index, float& value)
    {
        return mCollisionDetection.collideSphere(centre, radius, initialValue, point, margin, index, value);
    }
    const FoundCollision& getCollision(unsigned int i) const { return mCollisionDetection.getCollision(i); }
    const std::vector<unsigned int>& getArrayOfCollisions() const { return mCollisionDetection.getArrayOfCollisions(); }
    bool performPointCollisionDetection(const Ogre::Ray& ray, Ogre::Vector3& hit, int32_t& part, int32_t& triangle)
    {
        return mCollisionDetection.performPointCollisionDetection(ray, hit, part, triangle);
    }
    void getGeoverts(int32_t part, int32_t triangle, Ogre::Vector3& v0, Ogre::Vector3& v1, Ogre::Vector3& v2) const
    {
        mCollisionDetection.getGeoverts(part, triangle, v0, v1, v2);
    }
    void getGeoverts(const FoundCollision& c, Ogre::Vector3& v0, Ogre::Vector3& v1, Ogre::Vector3& v2) const
    {
        mCollisionDetection.getGeoverts(c, v0, v1, v2);
    }
    void getGeovertsTexture(const FoundCollision& c, Ogre::Vector2& t0, Ogre::Vector2& t1, Ogre::Vector2& t2) const
    {
        mCollisionDetection.getGeovertsTexture(c, t0, t1, t2);
    }
    const std::string& getTerrainName(const FoundCollision& c) const { return mCollisionDetection.getTerrainName(c); }

    // Surfaces. The table is used only within its size: a surface index at or
    // beyond it, a missing map or texture coordinates that are not numbers give
    // -1 (no surface); getTerrainData of such an index gives a zero record.
    void loadTerrainMaps(GameState& gameState);
    void loadTerrainMaps(const PFLoader& store, const std::string& folder);
    // Forgets the maps and the terrain names, as a race's teardown does.
    void clearTerrainMaps();
    void setTerrainData(const std::vector<TerrainData>& data) { mTerrainData = data; }
    const TerrainData& getTerrainData(unsigned int index) const
    {
        return index < mTerrainData.size() ? mTerrainData[index] : mNoTerrain;
    }
    const Ogre::Image* getTerrainMap(const std::string& name) const;
    void setTerrainMap(const std::string& name, std::shared_ptr<Ogre::Image> map);
    int getTerrainType(const Ogre::Image* map, Ogre::Vector2 uv) const;

    // Steps of initParts, public for the tests and tools that drive them alone.
    // Merges a part's triangles into `out`, one merged part per (texture, part
    // flag) pair in order of first appearance.
    struct mergedInfo
    {
        int flaggedIndex = 0;
        bool hasFlagged = false;
        int unflaggedIndex = 0;
        bool hasUnflagged = false;
    };
    void mergeMSH(const MSHData& part, std::map<std::string, mergedInfo>& merged, std::vector<MSHData>& out) const;
    void loadTextures(const std::vector<MSHData>& parts, const PFLoader& store, const std::string& folder, float gamma,
                      LoaderListener* listener);
    void loadTextures(const std::set<std::string>& names, const PFLoader& store, const std::string& folder,
                      float gamma, LoaderListener* listener);
    Ogre::Entity* createMesh(lua_State* lua, Ogre::SceneManager* sceneManager, const std::string& name,
                             const Ogre::Vector3& position, const Ogre::Vector3& minimum, const Ogre::Vector3& maximum,
                             MSHData& part, const Ogre::ColourValue& fogColour, const Ogre::Vector2& fog,
                             const Ogre::ColourValue& ambient, bool shadows);
    void createLights(lua_State* lua, Ogre::SceneManager* sceneManager, const DE2::DE2_File& content,
                      GameState& gameState);

private:
    void initPart(lua_State* lua, Ogre::SceneManager* sceneManager, Ogre::SceneNode* parentNode, bool createMeshes,
                  GameState& gameState, Ogre::Entity* entity, Ogre::SceneNode*& node, const Ogre::Vector3& position);
    Ogre::Entity* createDebugSphere(Ogre::SceneManager* sceneManager, const Ogre::Vector3& position, float scale,
                                    bool wireframe);

    std::vector<Ogre::Entity*> mEntities;
    Ogre::NameGenerator mNameGenMaterials;
    Ogre::NameGenerator mNameGenStaticNodes;
    bool mIsMaskLights = false;
    std::set<std::string> mTerrainNames;
    std::map<std::string, std::shared_ptr<Ogre::Image>> mTerrainMaps;
    std::vector<TerrainData> mTerrainData;
    TerrainData mNoTerrain;
    CollisionDetection mCollisionDetection;
    DE2::AABB mTrackBounds;
};
