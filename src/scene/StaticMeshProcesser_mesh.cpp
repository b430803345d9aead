/*
 * Turns merged track parts into Ogre mesh entities and loads the textures their materials name.
 * loadTextures gathers every texture name of the parts into a set. For each name it loads the
 * first of four numbered variants found in the track's textures folder. createMesh reads material
 * names from the Lua settings, sets the scene fog and clones one material per texture. It then
 * rewrites the part's index lists and vertex data from its unshared corners, and registers mesh
 * and entity in the "tempRes" group under one name. In the scene code loadTextures runs before any
 * createMesh.
 */
#include "scene/StaticMeshProcesser.h"

#include "app/JxLuaManager.h"
#include "app/LoaderListener.h"
#include "app/MaterialTools.h"
#include "formats/MSHData.h"
#include "formats/TEXLoader.h"
#include "state/FileView.h"
#include "state/PFLoader.h"

#include <OgreEntity.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    // Bytes of one track vertex: position, three texture floats, packed colour.
    constexpr size_t TrackVertexSize = 28;
    // Three position floats, three texture floats and one slot holding the packed colour's four
    // bytes: 7 × 4 = 28 bytes, matching TrackVertexSize.
    constexpr size_t TrackFloatsPerCorner = 7;

    // The fallback is returned whenever the key yields no value.
    std::string luaText(const JxLuaManager& settings, lua_State* lua, const std::string& key,
                        const std::string& fallback)
    {
        const std::optional<std::string> text = settings.ReadScalarString(key, lua);
        return text ? *text : fallback;
    }

    // The name is searched in every resource group; the result is a null pointer when no material
    // has it, which createMesh tests.
    Ogre::MaterialPtr findMaterial(const std::string& name)
    {
        return Ogre::MaterialManager::getSingleton().getByName(name, Ogre::RGN_AUTODETECT);
    }
}

void StaticMeshProcesser::loadTextures(const std::vector<MSHData>& parts, const PFLoader& store,
                                       const std::string& folder, float gamma, LoaderListener* listener)
{
    // A set, so a texture used by several parts is loaded only once.
    std::set<std::string> names;
    for(const MSHData& part : parts)
        names.insert(part.mTextureNames.begin(), part.mTextureNames.end());
    loadTextures(names, store, folder, gamma, listener);
}

void StaticMeshProcesser::loadTextures(const std::set<std::string>& names, const PFLoader& store,
                                       const std::string& folder, float gamma, LoaderListener* listener)
{
    const TEXLoader loader;
    const std::string textures = "data/tracks/" + folder + "/textures";
    const size_t n = names.size();
    size_t i = 0;
    for(const std::string& name : names)
    {
        // Drops the last four characters, the extension; a name shorter than four is used whole.
        // For example "grass.tex" gives base "grass" and candidates "grass_m_1.tex" to
        // "grass_m_4.tex".
        const std::string base = name.size() < 4 ? name : name.substr(0, name.size() - 4);
        // The variants in order of preference; the first in the store wins. A
        // texture already registered (the same name from an earlier race that
        // was not cleared) is kept.
        for(int variant = 1; variant <= 4; ++variant)
        {
            const std::string candidate = base + "_m_" + std::to_string(variant) + ".tex";
            FileView view(store, textures, candidate);
            if(!view.isOpen())
                continue;
            // Registered under the part's own name, not the variant's, so the materials cloned
            // from these names find it; when none of the four variants exists nothing is loaded
            // for the name.
            loader.load(view, name, "tempRes", gamma);
            break;
        }
        // Reports on every second texture, spreading 0.5 to 0.7 over the set: with n = 10 and i =
        // 5 the fraction is 0.5 + 0.2 × 5 / 10 = 0.6.
        if(listener && i % 2 == 1)
            listener->loadState(0.5f + 0.2f * static_cast<float>(i) / static_cast<float>(n), base);
        ++i;
    }
}

Ogre::Entity* StaticMeshProcesser::createMesh(lua_State* lua, Ogre::SceneManager* sceneManager,
                                              const std::string& name, const Ogre::Vector3& position,
                                              const Ogre::Vector3& minimum, const Ogre::Vector3& maximum,
                                              MSHData& part, const Ogre::ColourValue& fogColour,
                                              const Ogre::Vector2& fog, const Ogre::ColourValue& ambient, bool shadows)
{
    // Each Lua key falls back to a fixed material name, and the shadow flag picks between the two
    // families.
    const JxLuaManager settings;
    // Missing names fall back to the materials the game ships in media/.
    const std::string plainName =
        shadows ? luaText(settings, lua, "Terrain.Material.SingleSubMaterial", "Test/Terrain")
                : luaText(settings, lua, "Terrain.Material.SingleSubMaterialNoShadow", "Test/TerrainNoShadow");
    const std::string fogName =
        shadows ? luaText(settings, lua, "Terrain.Material.SingleSubMaterialFog", "Test/TerrainFog")
                : luaText(settings, lua, "Terrain.Material.SingleSubMaterialNoShadowFog", "Test/TerrainNoShadowFog");
    const std::string defaultTexture = luaText(settings, lua, "Terrain.Material.DefaultTextureName", "");
    const bool overrideDefault =
        settings.ReadScalarBool("Terrain.Material.IsOverrideDefaultTextureWithTransparentForSubMaterials", lua);

    // A fog start that is no number (the catalogue was not read) means no fog.
    const bool fogOn = std::isfinite(fog.x) && std::isfinite(fog.y) && fog.x < 1000000.0f;
    // For example a fog of (50, 400) gives linear fog from 50 to 400; a start of 1000000 or more
    // also leaves fog off.
    if(fogOn)
        sceneManager->setFog(Ogre::FOG_LINEAR, fogColour, 0.0f, fog.x, fog.y);

    // Nothing is cloned or built when a base is missing, though the scene fog may already have
    // been set above.
    if(!findMaterial(plainName) || (fogOn && !findMaterial(fogName)))
        return nullptr;
    // Base for textures not flagged in mUVTextures; it follows the fog choice.
    const std::string unflaggedBase = fogOn ? fogName : plainName;

    std::vector<std::string> materials;
    for(uint32_t i = 0; i < part.mTextureNames.size(); ++i)
    {
        const std::string& texture = part.mTextureNames[i];
        // The default texture maps to the shared transparent material instead of a clone of its
        // own.
        if(overrideDefault && texture == defaultTexture)
        {
            materials.push_back("Test/Transparent");
            continue;
        }
        // Every other texture gets a uniquely named clone, so materials[i] stays paired with
        // texture i and later with submesh i.
        const std::string material = mNameGenMaterials.generate();
        // Flagged textures clone the diffuse base; the rest clone the terrain base and take the
        // track's ambient colour.
        if(i < part.mUVTextures.size() && part.mUVTextures[i])
            CloneMaterial(material, fogOn ? "Test/DiffuseFog" : "Test/Diffuse", {texture}, 1.0f, "tempRes");
        else
            CloneMaterial(material, unflaggedBase, {texture}, 1.0f, "tempRes")->setAmbient(ambient);
        materials.push_back(material);
    }

    // Corners are not shared: vertex c is corner c. More than 16-bit indices
    // can address take 32-bit ones.
    const size_t corners = size_t(part.mTriangleCount) * 3;
    // Each corner is its own vertex: 20000 triangles give 60000 corners, which fit 16-bit indices,
    // while 30000 give 90000, which need 32-bit.
    const bool wide = corners > 65536;
    // Both are cleared so only the chosen width holds lists, one per texture in texture order.
    part.mIndexLists.clear();
    part.mWideIndexLists.clear();
    for(uint32_t k = 0; k < part.mTextureNames.size(); ++k)
    {
        std::vector<uint32_t> list;
        for(uint32_t j = 0; j < part.mTriangleCount; ++j)
            if(part.mTriangleTextures[j] == k)
                list.insert(list.end(), {3 * j, 3 * j + 1, 3 * j + 2});
        if(wide)
            part.mWideIndexLists.push_back(std::move(list));
        else
            part.mIndexLists.emplace_back(list.begin(), list.end());
    }

    // One colour format serves both the packing below and the declaration, so the two agree.
    const Ogre::VertexElementType colourType = Ogre::VertexElement::getBestColourVertexElementType();
    part.mVertexData.resize(corners * TrackFloatsPerCorner);
    for(size_t c = 0; c < corners; ++c)
    {
        float* out = &part.mVertexData[c * TrackFloatsPerCorner];
        // Positions are stored relative to `position`, the point where the caller places the
        // entity's node.
        const Ogre::Vector3 p = part.mCornerPositions[c] - position;
        const Ogre::Vector3& t = part.mCornerTexCoords[c];
        out[0] = p.x;
        out[1] = p.y;
        out[2] = p.z;
        out[3] = t.x;
        out[4] = t.y;
        out[5] = t.z;
        const uint32_t packed = Ogre::VertexElement::convertColourValue(part.mCornerColours[c], colourType);
        // Copies the colour's bits into the seventh float slot without converting them to a float.
        std::memcpy(&out[6], &packed, 4);
    }

    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, "tempRes");
    // All submeshes share this one vertex data; the declaration's offsets 0, 12 and 24 match the
    // packing order above.
    mesh->sharedVertexData = new Ogre::VertexData();
    mesh->sharedVertexData->vertexCount = corners;
    Ogre::VertexDeclaration* declaration = mesh->sharedVertexData->vertexDeclaration;
    declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    declaration->addElement(0, 12, Ogre::VET_FLOAT3, Ogre::VES_TEXTURE_COORDINATES, 0);
    declaration->addElement(0, 24, colourType, Ogre::VES_DIFFUSE);
    Ogre::HardwareVertexBufferSharedPtr vertices = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        TrackVertexSize, corners, Ogre::HardwareBuffer::HBU_STATIC, false);
    // Writes exactly TrackVertexSize × corners bytes, the same size as mVertexData's corners × 7
    // floats.
    vertices->writeData(0, vertices->getSizeInBytes(), part.mVertexData.data(), true);
    mesh->sharedVertexData->vertexBufferBinding->setBinding(0, vertices);

    for(size_t k = 0; k < materials.size(); ++k)
    {
        const size_t count = wide ? part.mWideIndexLists[k].size() : part.mIndexLists[k].size();
        Ogre::SubMesh* sub = mesh->createSubMesh();
        sub->useSharedVertices = true;
        sub->setMaterialName(materials[k]);
        // A submesh exists for every material, even with no triangles, keeping submesh k paired
        // with material k; an empty one gets no index buffer.
        if(count == 0)
            continue;
        Ogre::HardwareIndexBufferSharedPtr indices = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
            wide ? Ogre::HardwareIndexBuffer::IT_32BIT : Ogre::HardwareIndexBuffer::IT_16BIT, count,
            Ogre::HardwareBuffer::HBU_STATIC, false);
        if(wide)
            indices->writeData(0, indices->getSizeInBytes(), part.mWideIndexLists[k].data(), true);
        else
            indices->writeData(0, indices->getSizeInBytes(), part.mIndexLists[k].data(), true);
        sub->indexData->indexBuffer = indices;
        sub->indexData->indexStart = 0;
        sub->indexData->indexCount = count;
    }
    // The bounds are in the same centre-relative space as the vertices; the radius takes the
    // longer corner, e.g. minimum (-3, -4, 0) of length 5 and maximum (6, 8, 0) of length 10 give
    // 10.
    mesh->_setBounds(Ogre::AxisAlignedBox(minimum, maximum), false);
    // Light queries choose lamps by this radius.
    mesh->_setBoundingSphereRadius(std::max(minimum.length(), maximum.length()));
    mesh->load();
    // The entity takes the mesh's name, which callers also use to find the mesh again.
    return sceneManager->createEntity(name, name, "tempRes");
}
