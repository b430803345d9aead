/*
 * Builds a race's track scene from its DE2 model. initParts finds the model through the track
 * catalogue, reads it, sets up collision and lights, then has mergeMSH regroup all triangles by
 * texture. It loads the textures and turns each merged part into an entity on its own child node
 * through createMesh and initPart. The entities are recorded in mEntities, which initParts clears
 * first and queryLights walks. A missing file, an unreadable model, refused collision or an absent
 * base material makes initParts stop and return false.
 */
#include "scene/StaticMeshProcesser.h"

#include "app/JxLuaManager.h"
#include "app/LoaderListener.h"
#include "app/MaterialTools.h"
#include "app/MeshTools.h"
#include "formats/DE2Loader.h"
#include "formats/MSHData.h"
#include "state/FileView.h"
#include "state/GameLog.h"
#include "state/GameState.h"
#include "state/STRKartwell.h"

#include <OgreEntity.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>

namespace
{
    void report(LoaderListener* listener, float fraction, const std::string& text)
    {
        // The listener may be null; progress is then simply not reported.
        if(listener)
            listener->loadState(fraction, text);
    }

    // Normal smoothing and tangents need normals; the track meshes carry none.
    bool hasNormals(const Ogre::Entity* entity)
    {
        // Only shared vertex data is looked at; a mesh without it counts as having no normals.
        const Ogre::VertexData* data = entity->getMesh()->sharedVertexData;
        return data && data->vertexDeclaration->findElementBySemantic(Ogre::VES_NORMAL);
    }
}

bool StaticMeshProcesser::initParts(lua_State* lua, Ogre::SceneManager* sceneManager, Ogre::SceneNode* parentNode,
                                    bool createMeshes, GameState& gameState, Physics*, LoaderListener* listener)
{
    const JxLuaManager settings;
    // Read once here; initPart applies it to each entity.
    mIsMaskLights = settings.ReadScalarBool("Terrain.Material.IsMaskLights", lua);
    // Cleared so queryLights sees only the entities of this track.
    mEntities.clear();

    const STRKartwell& kartwell = gameState.getSTRKartwell();
    const std::string track = gameState.getTrackNameAsOriginal();
    const std::string folder = kartwell.getBaseDir(track);
    // The file name comes from the track's "parameters" section; when absent it is empty, which
    // the check below rejects.
    const std::string fileName = kartwell.getValue(track + " parameters", "de2 filename", "");
    FileView view(gameState.getPFLoaderData(), "data/tracks/" + folder, fileName);
    if(fileName.empty() || !view.isOpen())
    {
        // A race must not start without its track.
        logCritical("StaticMeshProcesser::initParts",
                    "no track model \"" + fileName + "\" in data/tracks/" + folder + " for " + track);
        return false;
    }

    // Progress runs 0.3 to 0.31 for reading, then 0.5 to 0.7 inside loadTextures.
    report(listener, 0.3f, "DE2 reading");
    DE2Loader loader;
    std::vector<MSHData> parts;
    if(!loader.load(parts, view, true))
    {
        report(listener, 0.31f, "DE2 not loaded");
        logCritical("StaticMeshProcesser::initParts", "the track model " + fileName + " could not be read");
        return false;
    }
    report(listener, 0.31f, "DE2 loaded");
    const DE2::DE2_File& content = loader.getDE2File();

    // Collision and lights are taken from the raw model before its parts are merged.
    if(!initCollision(content))
        return false;   // refused with its own critical line
    createLights(lua, sceneManager, content, gameState);

    std::vector<MSHData> merged;
    {
        // The records live only for the merge, keyed by texture name, so parts that share a
        // texture fill the same output.
        std::map<std::string, mergedInfo> records;
        for(MSHData& part : parts)
        {
            mergeMSH(part, records, merged);
            // Each source part is emptied once merged, so the model is not held twice.
            part.clear();
        }
    }
    parts.clear();

    loadTextures(merged, gameState.getPFLoaderData(), folder, gameState.getGamma(), listener);
    report(listener, 0.7f, "Textures loaded");

    const std::pair<float, float> fog = kartwell.getFogStartEnd(track);
    const Ogre::ColourValue sky = kartwell.getTrackSkyColor(track);
    const Ogre::ColourValue ambient = kartwell.getTrackAmbientColor(track);
    for(size_t i = 0; i < merged.size(); ++i)
    {
        MSHData& part = merged[i];
        // The same name serves as mesh and entity name; part 3 of the track's folder gets the
        // folder followed by "3".
        const std::string name = folder + std::to_string(i);
        Ogre::Vector3 centre = Ogre::Vector3::ZERO;
        for(const Ogre::Vector3& p : part.mCornerPositions)
            centre += p;
        // An empty part keeps a zero centre instead of dividing by zero.
        if(!part.mCornerPositions.empty())
            centre /= static_cast<float>(part.mCornerPositions.size());
        // The bounds start at the first corner, not at zero, so they enclose only real corners:
        // corners at x = 2 and x = 6 give centre 4 and bounds -2 to 2.
        Ogre::Vector3 least = part.mCornerPositions.empty() ? Ogre::Vector3::ZERO : part.mCornerPositions[0] - centre;
        Ogre::Vector3 greatest = least;
        for(const Ogre::Vector3& p : part.mCornerPositions)
        {
            least.makeFloor(p - centre);
            greatest.makeCeil(p - centre);
        }

        Ogre::Entity* entity = nullptr;
        if(createMeshes)
        {
            // 21 floats per triangle: three corners of seven floats each.
            part.mVertexData.assign(size_t(part.mTriangleCount) * 21, 0.0f);
            entity = createMesh(lua, sceneManager, name, centre, least, greatest, part, sky,
                                Ogre::Vector2(fog.first, fog.second), ambient, gameState.mShadows);
            if(!entity)
            {
                logCritical("StaticMeshProcesser::initParts", "no base material for the track's part " + name);
                return false;
            }
        }
        else
            entity = sceneManager->createEntity(name, name, "tempRes");
        Ogre::SceneNode* node = nullptr;
        // The node created for the entity comes back through `node` and is not used here.
        initPart(lua, sceneManager, parentNode, createMeshes, gameState, entity, node, centre);
        // Frees the part's data once its entity exists.
        part.clear();
    }
    return true;
}

// Regroups triangles so each output holds exactly one texture with one flag state: two parts that
// both use an unflagged "road" add all their road triangles to the same output, while a flagged
// "road" gets a second one.
void StaticMeshProcesser::mergeMSH(const MSHData& part, std::map<std::string, mergedInfo>& merged,
                                   std::vector<MSHData>& out) const
{
    for(uint32_t k = 0; k < part.mTextureNames.size(); ++k)
    {
        const std::string& key = part.mTextureNames[k];
        const bool flag = k < part.mUVTextures.size() && part.mUVTextures[k];
        mergedInfo& record = merged[key];
        // References into the record pick the slot for this flag, so creating an output sets the
        // record's index and marks it present.
        int& index = flag ? record.flaggedIndex : record.unflaggedIndex;
        bool& has = flag ? record.hasFlagged : record.hasUnflagged;
        if(!has)
        {
            MSHData fresh;
            fresh.mTextureCount = 1;
            fresh.mTextureNames = {key};
            fresh.mUVTextures = {flag};
            out.push_back(std::move(fresh));
            index = static_cast<int>(out.size() - 1);
            has = true;
        }
        MSHData& target = out[index];
        // Stops at whichever of the count and the texture list is shorter.
        for(uint32_t j = 0; j < part.mTriangleCount && j < part.mTriangleTextures.size(); ++j)
        {
            if(part.mTriangleTextures[j] != k)
                continue;
            // The new triangle's first corner index is the target's corner count before this copy,
            // so corners stay unshared.
            const uint32_t first = static_cast<uint32_t>(target.mCornerPositions.size());
            for(uint32_t c = 0; c < 3; ++c)
            {
                const size_t corner = size_t(j) * 3 + c;
                target.mPositions.push_back(part.mCornerPositions[corner]);
                target.mCornerPositions.push_back(part.mCornerPositions[corner]);
                target.mCornerTexCoords.push_back(part.mCornerTexCoords[corner]);
                target.mCornerColours.push_back(part.mCornerColours[corner]);
            }
            target.mPositionIndices.push_back({first, first + 1, first + 2});
            // Every output has a single texture, so each triangle points to texture 0.
            target.mTriangleTextures.push_back(0);
            target.mPositionCount += 3;
            ++target.mTriangleCount;
        }
    }
}

void StaticMeshProcesser::initPart(lua_State* lua, Ogre::SceneManager* sceneManager, Ogre::SceneNode* parentNode,
                                   bool createMeshes, GameState&, Ogre::Entity* entity, Ogre::SceneNode*& node,
                                   const Ogre::Vector3& position)
{
    const JxLuaManager settings;
    // Recorded for queryLights.
    mEntities.push_back(entity);
    entity->setCastShadows(false);
    if(mIsMaskLights)
        entity->setLightMask(1);

    node = parentNode->createChildSceneNode();
    node->attachObject(entity);
    // The node sits at the part's centre, since the mesh's vertices are relative to it.
    node->setPosition(position);

    // Normals are adjusted only on meshes built in this run, and only when they carry normals.
    if(createMeshes && settings.ReadScalarBool("Terrain.Scene.IsAdjustNormals", lua) && hasNormals(entity))
        AddjustNormals(entity, settings.ReadScalarFloat("Terrain.Scene.AdjustNormalsAngleThreshold", lua));
    if(settings.ReadScalarBool("Terrain.Mesh.IsTangents", lua) && hasNormals(entity))
        BuildTangents(entity);
    if(settings.ReadScalarBool("Terrain.Mesh.IsBB", lua))
        node->showBoundingBox(true);
    if(settings.ReadScalarBool("Terrain.Mesh.IsBS", lua))
    {
        const float radius = entity->getMesh()->getBoundingSphereRadius();
        // Drawn at the centre with a scale of the radius / 50, on a node under the scene's root
        // rather than under parentNode.
        createDebugSphere(sceneManager, position, radius / 50.0f, true);
    }
}

Ogre::Entity* StaticMeshProcesser::createDebugSphere(Ogre::SceneManager* sceneManager, const Ogre::Vector3& position,
                                                     float scale, bool wireframe)
{
    // One generated name serves both the sphere entity and its node.
    const std::string name = mNameGenStaticNodes.generate();
    Ogre::Entity* sphere = sceneManager->createEntity(name, Ogre::SceneManager::PT_SPHERE);
    sphere->setMaterialName("BaseWhiteNoLighting", Ogre::RGN_AUTODETECT);
    sphere->setCastShadows(false);
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode(name);
    node->attachObject(sphere);
    node->setPosition(position);
    node->setScale(scale, scale, scale);
    if(wireframe)
        sphere->getSubEntity(0)->getMaterial()->getTechnique(0)->getPass(0)->setPolygonMode(Ogre::PM_WIREFRAME);
    return sphere;
}

void StaticMeshProcesser::queryLights()
{
    // Refreshes the light list of every entity initPart recorded.
    for(Ogre::Entity* entity : mEntities)
        entity->queryLights();
}
