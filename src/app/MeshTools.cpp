/*
 * Edits the vertex buffers of loaded meshes in place: smoothing normals at shared corners, finding
 * and moving a car body's wheel vertices, translating a mesh, averaging its vertices and adding a
 * white colour to each vertex. The anonymous helpers find a three-float position element, check
 * that a vertex range fits its buffer and walk each position under a lock. AdjustBufferToUseShadow
 * must run before AdjustSuspension: it swaps in a shadowed copy of the position buffer and
 * records, per wheel, which vertices move and their resting positions, which AdjustSuspension
 * takes as input.
 */
#include "app/MeshTools.h"

#include "state/GameLog.h"

#include <OgreEntity.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMesh.h>
#include <OgreSubMesh.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <unordered_map>

namespace
{
    // AdjustBufferToUseShadow and AdjustSuspension serve at most this many wheels; further input
    // lists are ignored.
    const size_t WheelCount = 4;
    // Per-axis distance below which a vertex counts as one of a wheel's points.
    const float PointTolerance = 0.001f;

    // One distinct corner position of a mesh while its normals are smoothed.
    struct NormalAdjustmentHelper
    {
        Ogre::Vector3 position;
        std::vector<Ogre::Vector3> normals;
        // Pointers into the locked normal buffer, one per entry of normals in the same order;
        // valid only while AddjustNormals holds its locks.
        std::vector<float*> locations;
    };

    // Positions are grouped by exact equality. The bit patterns serve as the key,
    // with -0 read as 0 (they compare equal); NaN never equals anything and
    // never enters the map.
    struct PositionKey
    {
        std::array<uint32_t, 3> bits;
        bool operator==(const PositionKey& other) const { return bits == other.bits; }
    };

    struct PositionKeyHash
    {
        size_t operator()(const PositionKey& key) const
        {
            // FNV-1a offset basis and prime, folded over each 32-bit word of the key rather than
            // each byte.
            uint64_t h = 1469598103934665603ull;
            for(uint32_t b : key.bits)
                h = (h ^ b) * 1099511628211ull;
            return static_cast<size_t>(h);
        }
    };

    bool makeKey(const float* p, PositionKey& key)
    {
        for(size_t i = 0; i < 3; ++i)
        {
            if(std::isnan(p[i]))
                return false;
            // p[i] == 0 also holds for -0, so both signs get the bits of +0.
            const float value = p[i] == 0.0f ? 0.0f : p[i];
            std::memcpy(&key.bits[i], &value, sizeof(float));
        }
        return true;
    }

    // The position element of vertex data, if it is the three floats the models use.
    const Ogre::VertexElement* positionElement(const Ogre::VertexData* data)
    {
        const Ogre::VertexElement* element = data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION, 0);
        if(!element || element->getType() != Ogre::VET_FLOAT3)
            return nullptr;
        return element;
    }

    bool rangeFits(const Ogre::VertexData* data, const Ogre::HardwareVertexBufferSharedPtr& buffer)
    {
        // Subtracting instead of adding keeps the test free of overflow: with 100 vertices and a
        // start of 90, a count of 20 fails because 20 > 100 - 90.
        return buffer && data->vertexStart <= buffer->getNumVertices() &&
               data->vertexCount <= buffer->getNumVertices() - data->vertexStart;
    }

    // Calls `visit` with the three floats of each vertex position of the data.
    bool forEachPosition(Ogre::VertexData* data, Ogre::HardwareBuffer::LockOptions options,
                         const std::function<void(float*)>& visit)
    {
        const Ogre::VertexElement* element = positionElement(data);
        if(!element)
            return false;
        Ogre::HardwareVertexBufferSharedPtr buffer = data->vertexBufferBinding->getBuffer(element->getSource());
        if(!rangeFits(data, buffer))
            return false;
        // The whole buffer is locked and the range is reached by offset, so vertexStart counts
        // vertices of the buffer's own size.
        Ogre::HardwareBufferLockGuard lock(buffer, options);
        auto* vertex = static_cast<unsigned char*>(lock.pData) + data->vertexStart * buffer->getVertexSize();
        for(size_t v = 0; v < data->vertexCount; ++v, vertex += buffer->getVertexSize())
        {
            float* p = nullptr;
            element->baseVertexPointerToElement(vertex, &p);
            visit(p);
        }
        return true;
    }

    // Each vertex data of the mesh once: the shared data, then the sub-meshes' own.
    std::vector<Ogre::VertexData*> vertexDataOf(const Ogre::Mesh& mesh)
    {
        std::vector<Ogre::VertexData*> all;
        if(mesh.sharedVertexData)
            all.push_back(mesh.sharedVertexData);
        // Sub-meshes that use the shared data are skipped, so no data appears twice.
        for(const Ogre::SubMesh* sub : mesh.getSubMeshes())
            if(!sub->useSharedVertices && sub->vertexData)
                all.push_back(sub->vertexData);
        return all;
    }

    void smooth(NormalAdjustmentHelper& record, float threshold)
    {
        std::vector<Ogre::Vector3>& normals = record.normals;
        for(size_t j = 0; j < normals.size(); ++j)
        {
            Ogre::Vector3 r = normals[j];
            for(size_t k = 0; k < normals.size(); ++k)
            {
                if(k == j)
                    continue;
                const float d = r.dotProduct(normals[k]);
                // Equal normals (d = 1) are left apart: averaging them changes nothing.
                if(d > threshold && d < 1.0f)
                {
                    // Each pair above the threshold is replaced by its midpoint, and r carries on
                    // from it to later k. Example: r = (1,0,0), normals[k] = (0.6,0.8,0),
                    // threshold 0.5: d = 0.6, so both become (0.8,0.4,0). Work is in place, so
                    // later j see merged values.
                    r = (r + normals[k]) * 0.5f;
                    normals[k] = r;
                    normals[j] = r;
                }
            }
        }
    }
}

void AddjustNormals(Ogre::Entity* entity, float threshold)
{
    if(!entity)
        return;
    // Only the shared vertex data is smoothed; sub-meshes with their own data stay as they are.
    Ogre::VertexData* data = entity->getMesh()->sharedVertexData;
    if(!data || data->vertexCount == 0)
        return;
    const std::string& meshName = entity->getMesh()->getName();
    const Ogre::VertexElement* position = positionElement(data);
    const Ogre::VertexElement* normal = data->vertexDeclaration->findElementBySemantic(Ogre::VES_NORMAL, 0);
    if(!position || !normal || normal->getType() != Ogre::VET_FLOAT3)
    {
        logCritical("AddjustNormals", meshName + ": no positions and normals of three floats");
        return;
    }
    Ogre::HardwareVertexBufferSharedPtr positions = data->vertexBufferBinding->getBuffer(position->getSource());
    Ogre::HardwareVertexBufferSharedPtr normals = data->vertexBufferBinding->getBuffer(normal->getSource());
    if(!rangeFits(data, positions) || !rangeFits(data, normals))
    {
        logCritical("AddjustNormals", meshName + ": the vertex count exceeds its buffers");
        return;
    }

    // Normals kept in a buffer of their own are locked on their own; one buffer
    // must not be locked twice.
    Ogre::HardwareBufferLockGuard positionLock(positions, Ogre::HardwareBuffer::HBL_NORMAL);
    Ogre::HardwareBufferLockGuard normalLock;
    void* normalBase = positionLock.pData;
    if(normals != positions)
    {
        normalLock.lock(normals.get(), Ogre::HardwareBuffer::HBL_NORMAL);
        normalBase = normalLock.pData;
    }

    std::vector<NormalAdjustmentHelper> records;
    std::unordered_map<PositionKey, size_t, PositionKeyHash> recordAt;
    const size_t positionStride = positions->getVertexSize();
    const size_t normalStride = normals->getVertexSize();
    // v indexes the whole locked buffers from vertexStart on, the same range rangeFits checked.
    for(size_t v = data->vertexStart; v < data->vertexStart + data->vertexCount; ++v)
    {
        float* p = nullptr;
        float* n = nullptr;
        position->baseVertexPointerToElement(static_cast<unsigned char*>(positionLock.pData) + v * positionStride, &p);
        normal->baseVertexPointerToElement(static_cast<unsigned char*>(normalBase) + v * normalStride, &n);
        const Ogre::Vector3 corner(n[0], n[1], n[2]);

        PositionKey key;
        const bool comparable = makeKey(p, key);
        // A position with a NaN coordinate gets a record of its own and is never merged.
        auto found = comparable ? recordAt.find(key) : recordAt.end();
        if(found != recordAt.end())
        {
            records[found->second].normals.push_back(corner);
            records[found->second].locations.push_back(n);
            continue;
        }
        if(comparable)
            recordAt.emplace(key, records.size());
        records.push_back({Ogre::Vector3(p[0], p[1], p[2]), {corner}, {n}});
    }

    // Every record writes its normals back, a lone one unchanged; this must finish before the lock
    // guards leave scope at the function's end.
    for(NormalAdjustmentHelper& record : records)
    {
        if(record.normals.size() >= 2)
            smooth(record, threshold);
        for(size_t i = 0; i < record.normals.size(); ++i)
            std::memcpy(record.locations[i], record.normals[i].ptr(), 3 * sizeof(float));
    }
}

void AdjustBufferToUseShadow(Ogre::Entity* entity, const std::vector<std::vector<Ogre::Vector3>>& wheelPoints,
                             std::vector<std::vector<unsigned int>>& vertexIndices,
                             std::vector<std::vector<Ogre::Vector3>>& basePositions)
{
    // Both outputs become four empty lists first, so every early return still leaves one list per
    // wheel.
    vertexIndices.assign(WheelCount, {});
    basePositions.assign(WheelCount, {});
    if(!entity)
        return;
    const std::string& meshName = entity->getMesh()->getName();
    Ogre::VertexData* data = entity->getMesh()->sharedVertexData;
    const Ogre::VertexElement* position = data ? positionElement(data) : nullptr;
    if(!position)
    {
        logCritical("AdjustBufferToUseShadow", meshName + ": no shared positions of three floats");
        return;
    }
    if(wheelPoints.size() > WheelCount)
        logCritical("AdjustBufferToUseShadow",
                    meshName + ": " + std::to_string(wheelPoints.size()) + " wheels, only the first four are used");

    const unsigned short source = position->getSource();
    Ogre::HardwareVertexBufferSharedPtr old = data->vertexBufferBinding->getBuffer(source);
    const size_t stride = old->getVertexSize();
    const size_t count = old->getNumVertices();
    // The copy keeps the old stride and count but is write-only with a shadow buffer, which lets
    // AdjustSuspension later lock it for reading and writing.
    Ogre::HardwareVertexBufferSharedPtr shadowed = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        stride, count, Ogre::HardwareBuffer::HBU_WRITE_ONLY, true);

    Ogre::HardwareBufferLockGuard oldLock(old, Ogre::HardwareBuffer::HBL_READ_ONLY);
    // The new buffer is bound before the copy; old still holds the replaced buffer and its lock,
    // so its data stays readable for the copy and the search below.
    data->vertexBufferBinding->setBinding(source, shadowed);
    Ogre::HardwareBufferLockGuard newLock(shadowed, Ogre::HardwareBuffer::HBL_DISCARD);
    std::memcpy(newLock.pData, oldLock.pData, stride * count);

    const size_t wheels = std::min(wheelPoints.size(), WheelCount);
    const auto* vertex = static_cast<const unsigned char*>(oldLock.pData);
    // Indices count from the start of the buffer, not from vertexStart. A vertex near several
    // listed points is recorded once per match, possibly under several wheels.
    for(size_t v = 0; v < count; ++v, vertex += stride)
    {
        float* p = nullptr;
        position->baseVertexPointerToElement(const_cast<unsigned char*>(vertex), &p);
        const Ogre::Vector3 at(p[0], p[1], p[2]);
        for(size_t wheel = 0; wheel < wheels; ++wheel)
            for(const Ogre::Vector3& q : wheelPoints[wheel])
                if(std::fabs(q.x - at.x) < PointTolerance && std::fabs(q.y - at.y) < PointTolerance &&
                   std::fabs(q.z - at.z) < PointTolerance)
                {
                    vertexIndices[wheel].push_back(static_cast<unsigned int>(v));
                    basePositions[wheel].push_back(at);
                }
    }
    // The new buffer is released before the old one, the reverse of the order they were locked in.
    newLock.unlock();
    oldLock.unlock();
}

void AdjustSuspension(Ogre::Mesh* mesh, const std::vector<std::vector<unsigned int>>& vertexIndices,
                      const std::vector<std::vector<Ogre::Vector3>>& basePositions, float offset0, float offset1,
                      float offset2, float offset3)
{
    Ogre::VertexData* data = mesh ? mesh->sharedVertexData : nullptr;
    const Ogre::VertexElement* position = data ? positionElement(data) : nullptr;
    if(!position)
        return;
    Ogre::HardwareVertexBufferSharedPtr buffer = data->vertexBufferBinding->getBuffer(position->getSource());
    const float offsets[WheelCount] = {offset0, offset1, offset2, offset3};
    const size_t stride = buffer->getVertexSize();
    const size_t count = buffer->getNumVertices();

    Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_NORMAL);
    auto* base = static_cast<unsigned char*>(lock.pData);
    // Only wheels present in both inputs, at most four, are moved; their offsets pair by position.
    const size_t wheels = std::min({vertexIndices.size(), basePositions.size(), WheelCount});
    for(size_t wheel = 0; wheel < wheels; ++wheel)
    {
        const size_t n = std::min(vertexIndices[wheel].size(), basePositions[wheel].size());
        for(size_t k = 0; k < n; ++k)
        {
            const unsigned int v = vertexIndices[wheel][k];
            // Indices beyond this buffer's vertex count are skipped instead of written past its
            // end.
            if(v >= count)
                continue;
            float* p = nullptr;
            position->baseVertexPointerToElement(base + v * stride, &p);
            // Only y changes, and from the recorded resting value, so repeated calls with one
            // offset give one result instead of adding up. Example: a rest y of 0.3 and offset1 of
            // -0.05 put a wheel-1 vertex at 0.25.
            p[1] = basePositions[wheel][k].y + offsets[wheel];
        }
    }
}

void TranslateMesh(const Ogre::Entity* entity, const Ogre::Vector3& offset)
{
    if(!entity)
        return;
    Ogre::Mesh& mesh = *entity->getMesh();
    // Starts empty and grows only over moved positions; _setBounds then replaces the old bounds
    // without padding.
    Ogre::AxisAlignedBox bounds;
    for(Ogre::VertexData* data : vertexDataOf(mesh))
    {
        const bool moved = forEachPosition(data, Ogre::HardwareBuffer::HBL_NORMAL, [&](float* p) {
            p[0] += offset.x;
            p[1] += offset.y;
            p[2] += offset.z;
            bounds.merge(Ogre::Vector3(p[0], p[1], p[2]));
        });
        if(!moved)
            logCritical("TranslateMesh", mesh.getName() + ": vertex data without usable positions skipped");
    }
    mesh._setBounds(bounds, false);
}

Ogre::Vector3 FindCentroid(const Ogre::Entity* entity)
{
    if(!entity)
        return Ogre::Vector3::ZERO;
    const Ogre::Mesh& mesh = *entity->getMesh();
    Ogre::Vector3 sum = Ogre::Vector3::ZERO;
    size_t count = 0;
    for(const Ogre::SubMesh* sub : mesh.getSubMeshes())
    {
        // Shared data is read once per sub-mesh using it, so two sub-meshes sharing 100 vertices
        // add 200 to count. The result is the mean vertex, not a volume centroid.
        Ogre::VertexData* data = sub->useSharedVertices ? mesh.sharedVertexData : sub->vertexData;
        if(!data)
            continue;
        forEachPosition(data, Ogre::HardwareBuffer::HBL_READ_ONLY, [&](float* p) {
            sum += Ogre::Vector3(p[0], p[1], p[2]);
            ++count;
        });
    }
    // No readable vertex gives zero instead of a division by zero.
    return count ? sum / static_cast<float>(count) : Ogre::Vector3::ZERO;
}

void AddColorAttrib(Ogre::Entity* entity)
{
    if(!entity)
        return;
    const std::string& meshName = entity->getMesh()->getName();
    Ogre::VertexData* data = entity->getMesh()->sharedVertexData;
    const Ogre::VertexElement* uv =
        data ? data->vertexDeclaration->findElementBySemantic(Ogre::VES_TEXTURE_COORDINATES, 0) : nullptr;
    if(!uv)
    {
        logCritical("AddColorAttrib", meshName + ": no shared texture coordinates to add colours to");
        return;
    }
    // A second diffuse element would make the declaration ambiguous.
    if(data->vertexDeclaration->findElementBySemantic(Ogre::VES_DIFFUSE, 0))
        return;

    // The colour is appended to the buffer holding the texture coordinates. Example: 20-byte
    // vertices become 24 bytes, the colour at offset 20 of each.
    const unsigned short source = uv->getSource();
    Ogre::HardwareVertexBufferSharedPtr old = data->vertexBufferBinding->getBuffer(source);
    const size_t oldSize = old->getVertexSize();
    const size_t count = old->getNumVertices();
    const Ogre::VertexElementType colourType = Ogre::VertexElement::getBestColourVertexElementType();
    // Packed once in the colour layout the render system prefers, then copied to every vertex.
    const Ogre::uint32 white = Ogre::VertexElement::convertColourValue(Ogre::ColourValue::White, colourType);
    const size_t newSize = oldSize + sizeof(white);
    // Usage and shadowing are carried over from the replaced buffer.
    Ogre::HardwareVertexBufferSharedPtr widened = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        newSize, count, old->getUsage(), old->hasShadowBuffer());
    {
        Ogre::HardwareBufferLockGuard oldLock(old, Ogre::HardwareBuffer::HBL_READ_ONLY);
        Ogre::HardwareBufferLockGuard newLock(widened, Ogre::HardwareBuffer::HBL_DISCARD);
        const auto* from = static_cast<const unsigned char*>(oldLock.pData);
        auto* to = static_cast<unsigned char*>(newLock.pData);
        for(size_t v = 0; v < count; ++v, from += oldSize, to += newSize)
        {
            std::memcpy(to, from, oldSize);
            std::memcpy(to + oldSize, &white, sizeof(white));
        }
    }
    // Runs after the lock block has closed: the declaration gains the element at the old stride,
    // then the wider buffer takes the old one's place at the same source.
    data->vertexDeclaration->addElement(source, oldSize, colourType, Ogre::VES_DIFFUSE);
    data->vertexBufferBinding->setBinding(source, widened);
}
