/*
 * Reads car and arrow DE2 models into engine meshes and entities in "tempRes", and hands out
 * per-car copies. initModels has to run first, because createEntityFromMSH creates its entities
 * through the stored scene manager. getCopyOfVehicle turns a car name into a model path using the
 * Kartwell settings. Car names that share a path share one loadVehicle read through
 * mCarsByModelPath. Each request then clones the five cached source meshes under fresh names.
 * createEntityFromMSH builds every mesh the same way: an interleaved 40-byte vertex per triangle
 * corner, plus an index list that counts 0, 1, 2 and so on.
 */
#include "scene/ModelsPool.h"

#include "app/MaterialTools.h"
#include "app/MeshTools.h"
#include "formats/DE2Loader.h"
#include "formats/MSHData.h"
#include "state/FileView.h"
#include "state/GameLog.h"
#include "state/GameState.h"
#include "state/STRKartwell.h"
#include "state/Tools.h"

#include <OgreEntity.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSubMesh.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
    // Every mesh, material and entity made in this file goes into this resource group.
    const std::string Group = "tempRes";
    // Position, normal, three texture floats, packed colour.
    constexpr size_t FloatsPerCorner = 10;
    // 40 bytes per vertex: the packed colour is 4 bytes, so it fills the tenth float's slot at
    // byte offset 36.
    constexpr size_t VertexSize = FloatsPerCorner * 4;
    const std::string ArrowMaterial = "Test/ArrowMaterial";
}

// Static, so every pool draws clone names from one sequence and two pools never produce the same
// name.
Ogre::NameGenerator ModelsPool::nameGenMeshes("Scene/MeshesVehicles/Name");

ModelsPool::ModelsPool() : mSceneManager(nullptr), mArrow(nullptr)
{
}

// Clearing the maps destroys no engine object; the meshes and entities already made stay in the
// scene and in "tempRes".
bool ModelsPool::initModels(Ogre::SceneManager* sceneManager, const GameState& state)
{
    mSceneManager = sceneManager;
    mVehicleModels.clear();
    mCarsByModelPath.clear();
    mModelReads = 0;
    return loadArrow(state.getPFLoaderData());
}

bool ModelsPool::loadArrow(const PFLoader& store)
{
    FileView view(store, "data", "arrow.de2");
    DE2Loader loader;
    std::vector<MSHData> parts;
    if(!view.isOpen())
    {
        logCritical("ModelsPool::loadArrow", "no direction arrow: data/arrow.de2 is missing");
        return false;
    }
    // A model the reader refuses is logged there.
    if(!loader.load(parts, view, false))
        return false;
    // Only the first part of the arrow file is used; any further parts are ignored.
    if(parts.empty() || parts[0].mTriangleCount == 0)
    {
        logCritical("ModelsPool::loadArrow", "no direction arrow: data/arrow.de2 holds no triangles");
        return false;
    }
    // The race loads the texture "OriginalArrow" into "tempRes" before this.
    if(!Ogre::MaterialManager::getSingleton().resourceExists(ArrowMaterial, Group))
        CloneMaterial(ArrowMaterial, "Test/Diffuse", {"OriginalArrow"}, 1.0f, Group);
    mArrow = createEntityFromMSH(parts[0], ArrowMaterial, "ArrowBasicModel");
    mArrow->setMaterialName(ArrowMaterial);
    mArrow->setCastShadows(false);
    return true;
}

bool ModelsPool::getCopyOfVehicle(const GameState& state, const std::string& car, Ogre::Entity** out)
{
    // The cache is keyed by car name, so a second request for the same car reads nothing.
    auto found = mVehicleModels.find(car);
    if(found == mVehicleModels.end())
    {
        const STRKartwell& kartwell = state.getSTRKartwell();
        const std::string section = car + " parameters";
        // The default directory "feral max" applies when the key is missing. If splitpath returns
        // {"cars", "feral max"}, the folder becomes "data/cars/feral max"; with no pieces it
        // becomes "data/cars/".
        const std::vector<std::string> pieces =
            Tools::splitpath(kartwell.getValue(section, "base directory", "feral max"), "\\", false);
        const std::string folder = "data/cars/" + (pieces.empty() ? std::string() : pieces.back());
        const std::string file = kartwell.getValue(section, "de2 filename", "car.de2");
        const std::string path = folder + "/" + file;

        // A car whose model path was already read by another car copies that car's five source
        // entity pointers instead of reading the file again.
        const auto sharing = mCarsByModelPath.find(path);
        vehicleModel model{};
        if(sharing != mCarsByModelPath.end())
            model = mVehicleModels.at(sharing->second);
        else if(loadVehicle(state.getPFLoaderData(), model, folder, file))
            mCarsByModelPath.emplace(path, car);
        else
            return false;
        // On a refused model nothing is cached and out stays untouched, so the next request for
        // the car tries the read again.
        found = mVehicleModels.emplace(car, model).first;
    }

    // Each call gives out[k] a clone of source entity k's mesh under a newly generated name, and
    // an entity of the same name, so every copy's mesh belongs to that copy alone.
    for(unsigned int k = 0; k < PartCount; ++k)
    {
        const std::string name = nameGenMeshes.generate();
        found->second[k]->getMesh()->clone(name, Group);
        out[k] = mSceneManager->createEntity(name, name, Group);
    }
    return true;
}

bool ModelsPool::loadVehicle(const PFLoader& store, vehicleModel& model, const std::string& folder,
                             const std::string& file)
{
    const std::string path = folder + "/" + file;
    FileView view(store, folder, file);
    if(!view.isOpen())
    {
        logCritical("ModelsPool::loadVehicle", "no car model " + path + "; the car cannot race");
        return false;
    }
    DE2Loader loader;
    std::vector<MSHData> parts;
    // The count goes up once the file opens, even if the reader then refuses the model.
    ++mModelReads;
    // A model the reader refuses is logged there.
    if(!loader.load(parts, view, false))
        return false;
    if(parts.size() != PartCount)
    {
        logCritical("ModelsPool::loadVehicle", "the car model " + path + " has " + std::to_string(parts.size()) +
                                                   " parts, not the body and four wheels; the car cannot race");
        return false;
    }
    for(size_t i = 0; i < parts.size(); ++i)
        if(parts[i].mTriangleCount == 0)
        {
            logCritical("ModelsPool::loadVehicle", "part " + std::to_string(i) + " of the car model " + path +
                                                       " has no triangles; the car cannot race");
            return false;
        }

    // Named after the file's whole path: two cars whose model files share a
    // name do not meet in the engine.
    const float threshold = static_cast<float>(std::cos(80.0 * Ogre::Math::fDeg2Rad));
    for(size_t i = 0; i < parts.size(); ++i)
    {
        Ogre::Entity* entity = createEntityFromMSH(parts[i], "Test/Diffuse", path + std::to_string(i));
        // Reversed order: file part 0 lands in model[4] and file part 4 in model[0].
        model[PartCount - 1 - i] = entity;
        AddjustNormals(entity, threshold);
    }
    return true;
}

Ogre::Entity* ModelsPool::createEntityFromMSH(MSHData& part, const std::string& material,
                                             const std::string& name) const
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, Group);

    // With no positions, least stays at the float maximum and greatest at the lowest float, so the
    // check below resets both to zero.
    Ogre::Vector3 least(std::numeric_limits<float>::max());
    Ogre::Vector3 greatest(std::numeric_limits<float>::lowest());
    for(const Ogre::Vector3& p : part.mPositions)
    {
        least.makeFloor(p);
        greatest.makeCeil(p);
    }
    // No position that is a number: an empty box at the origin.
    if(!(least.x <= greatest.x && least.y <= greatest.y && least.z <= greatest.z))
        least = greatest = Ogre::Vector3::ZERO;

    // One vertex per triangle corner, with no sharing: 100 triangles give 300 vertices.
    const size_t corners = size_t(part.mTriangleCount) * 3;
    const Ogre::VertexElementType colourType = Ogre::VertexElement::getBestColourVertexElementType();
    // Normals are used only if there is one for every corner; otherwise every normal is written as
    // zero.
    const bool withNormals = part.mCornerNormals.size() >= corners;
    // The buffer is zero-filled first, so corners beyond `filled` keep zero positions, texture
    // coordinates and colour bits.
    part.mVertexData.assign(corners * FloatsPerCorner, 0.0f);
    // `filled` is capped by the shortest corner array, so the loop never reads past any of them.
    const size_t filled = std::min({corners, part.mCornerPositions.size(), part.mCornerTexCoords.size(),
                                    part.mCornerColours.size()});
    for(size_t c = 0; c < filled; ++c)
    {
        float* out = &part.mVertexData[c * FloatsPerCorner];
        const Ogre::Vector3& p = part.mCornerPositions[c];
        const Ogre::Vector3 n = withNormals ? part.mCornerNormals[c] : Ogre::Vector3::ZERO;
        const Ogre::Vector3& t = part.mCornerTexCoords[c];
        const float values[9] = {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y, t.z};
        std::memcpy(out, values, sizeof(values));
        const Ogre::uint32 packed = Ogre::VertexElement::convertColourValue(part.mCornerColours[c], colourType);
        // The packed colour goes into float slot 9, which is byte 36, matching the diffuse element
        // declared below.
        std::memcpy(&out[9], &packed, 4);
    }

    mesh->sharedVertexData = new Ogre::VertexData();
    mesh->sharedVertexData->vertexCount = corners;
    Ogre::VertexDeclaration* declaration = mesh->sharedVertexData->vertexDeclaration;
    // These offsets (0, 12, 24, 36) must match the order in which the loop above packs each
    // corner.
    declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    declaration->addElement(0, 12, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
    declaration->addElement(0, 24, Ogre::VET_FLOAT3, Ogre::VES_TEXTURE_COORDINATES, 0);
    declaration->addElement(0, 36, colourType, Ogre::VES_DIFFUSE);
    Ogre::HardwareVertexBufferSharedPtr vertices = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        VertexSize, corners, Ogre::HardwareBuffer::HBU_STATIC, false);
    // The whole buffer is written in one go, with the discard flag set.
    vertices->writeData(0, vertices->getSizeInBytes(), part.mVertexData.data(), true);
    mesh->sharedVertexData->vertexBufferBinding->setBinding(0, vertices);

    // A plain triangle list; a part too big for 16-bit indices takes 32-bit ones.
    Ogre::SubMesh* sub = mesh->createSubMesh();
    sub->useSharedVertices = true;
    sub->setMaterialName(material);
    // Indices run up to corners - 1, so 65536 corners still fit in 16 bits (the largest index is
    // 65535); only a larger count needs 32-bit indices.
    const bool wide = corners > 65536;
    Ogre::HardwareIndexBufferSharedPtr indices = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
        wide ? Ogre::HardwareIndexBuffer::IT_32BIT : Ogre::HardwareIndexBuffer::IT_16BIT, corners,
        Ogre::HardwareBuffer::HBU_STATIC, false);
    {
        // The guard unlocks when this block ends, so the buffer is unlocked before the submesh
        // takes it.
        Ogre::HardwareBufferLockGuard lock(indices, Ogre::HardwareBuffer::HBL_DISCARD);
        for(size_t c = 0; c < corners; ++c)
        {
            // Index c points at vertex c, so each corner is drawn exactly once, in file order.
            if(wide)
                static_cast<uint32_t*>(lock.pData)[c] = static_cast<uint32_t>(c);
            else
                static_cast<uint16_t*>(lock.pData)[c] = static_cast<uint16_t>(c);
        }
    }
    sub->indexData->indexBuffer = indices;
    sub->indexData->indexStart = 0;
    sub->indexData->indexCount = corners;

    const Ogre::AxisAlignedBox bounds(least, greatest);
    mesh->_setBounds(bounds, false);
    // The radius is half the box diagonal: a box from (0,0,0) to (2,2,1) has a diagonal of 3,
    // giving 1.5.
    mesh->_setBoundingSphereRadius((greatest - least).length() * 0.5f);
    // The entity takes the mesh's name, so the name must be unused in the scene manager.
    mesh->load();
    return mSceneManager->createEntity(name, name, Group);
}
