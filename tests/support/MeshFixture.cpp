/*
 * Builds a manual mesh from corners and reads vertex elements back from it. makeEntity declares
 * position, normal and optional texture coordinates over one or two buffer sources, packs the
 * floats of each source in declaration order, uploads them, gives the vertex data to the mesh or
 * its one sub-mesh, and indexes the corners as consecutive triangles. read() walks a whole copied
 * buffer by its vertex size, so it reads either layout makeEntity writes.
 */
#include "support/MeshFixture.h"

#include <OgreEntity.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSubMesh.h>

namespace MeshFixture
{
    Ogre::Entity* makeEntity(Ogre::SceneManager* scene, const std::string& name, const std::vector<Corner>& corners,
                             const Options& options)
    {
        Ogre::MeshPtr mesh =
            Ogre::MeshManager::getSingleton().createManual(name, Ogre::RGN_DEFAULT);
        auto* data = new Ogre::VertexData();
        data->vertexCount = corners.size();
        Ogre::VertexDeclaration* declaration = data->vertexDeclaration;
        const unsigned short normalSource = options.separateNormals ? 1 : 0;
        // getSize of a FLOAT3 is 12, so offset becomes 12 after the position.
        size_t offset = declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION).getSize();
        // Interleaved: normal at 12 and UV at 24 of source 0. Separate: normal at 0 of source 1,
        // UV at 12 of source 0.
        const size_t normalOffset = options.separateNormals ? 0 : offset;
        declaration->addElement(normalSource, normalOffset, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
        if(!options.separateNormals)
            offset += 12;
        if(options.textureCoordinates)
            declaration->addElement(0, offset, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);

        std::vector<std::vector<float>> content(options.separateNormals ? 2 : 1);
        for(const Corner& c : corners)
        {
            // The pushes must follow the declared order: position, then the normal when
            // normalSource is 0, then UV.
            content[0].insert(content[0].end(), {c.position.x, c.position.y, c.position.z});
            content[normalSource].insert(content[normalSource].end(), {c.normal.x, c.normal.y, c.normal.z});
            if(options.textureCoordinates)
                content[0].insert(content[0].end(), {c.uv.x, c.uv.y});
        }
        Ogre::AxisAlignedBox bounds;
        for(const Corner& c : corners)
            bounds.merge(c.position);
        for(unsigned short source = 0; source < content.size(); ++source)
        {
            // getVertexSize(source) sums that source's elements: 3 interleaved corners with UV
            // take 32 bytes each, 96 in all, matching 24 floats.
            Ogre::HardwareVertexBufferSharedPtr buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
                declaration->getVertexSize(source), corners.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
            buffer->writeData(0, content[source].size() * sizeof(float), content[source].data());
            data->vertexBufferBinding->setBinding(source, buffer);
        }

        Ogre::SubMesh* sub = mesh->createSubMesh();
        if(options.sharedData)
        {
            mesh->sharedVertexData = data;
            sub->useSharedVertices = true;
        }
        else
        {
            sub->vertexData = data;
            sub->useSharedVertices = false;
        }
        // Whole triangles only: 7 corners give 6 indices, and fewer than 3 corners leave no index
        // buffer.
        const size_t indexCount = corners.size() - corners.size() % 3;
        if(indexCount > 0)
        {
            std::vector<uint16_t> indices(indexCount);
            for(size_t i = 0; i < indexCount; ++i)
                indices[i] = static_cast<uint16_t>(i);
            sub->indexData->indexBuffer = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
                Ogre::HardwareIndexBuffer::IT_16BIT, indexCount, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
            sub->indexData->indexBuffer->writeData(0, indexCount * sizeof(uint16_t), indices.data());
            sub->indexData->indexCount = indexCount;
        }
        // Set by hand, as nothing here computes bounds; with no corners the box stays at its
        // default null extent.
        mesh->_setBounds(bounds);
        return scene->createEntity(mesh);
    }

    std::vector<Ogre::Vector3> read(const Ogre::Entity* entity, int semantic)
    {
        const Ogre::Mesh& mesh = *entity->getMesh();
        // Shared data when present, else the first sub-mesh's own, matching makeEntity's
        // sharedData option.
        const Ogre::VertexData* data =
            mesh.sharedVertexData ? mesh.sharedVertexData : mesh.getSubMeshes().front()->vertexData;
        const Ogre::VertexElement* element = data->vertexDeclaration->findElementBySemantic(
            static_cast<Ogre::VertexElementSemantic>(semantic), 0);
        std::vector<Ogre::Vector3> values;
        if(!element)
            return values;
        Ogre::HardwareVertexBufferSharedPtr buffer = data->vertexBufferBinding->getBuffer(element->getSource());
        std::vector<unsigned char> bytes(buffer->getSizeInBytes());
        buffer->readData(0, bytes.size(), bytes.data());
        // Missing components read as 0: a UV of (0.25, 0.5) becomes (0.25, 0.5, 0).
        const size_t floats = Ogre::VertexElement::getTypeCount(element->getType());
        for(size_t v = 0; v < data->vertexCount; ++v)
        {
            float* p = nullptr;
            // Adds the element's offset to the vertex start; the stride is that buffer's own
            // vertex size.
            element->baseVertexPointerToElement(bytes.data() + v * buffer->getVertexSize(), &p);
            values.emplace_back(p[0], floats > 1 ? p[1] : 0.0f, floats > 2 ? p[2] : 0.0f);
        }
        return values;
    }
}
