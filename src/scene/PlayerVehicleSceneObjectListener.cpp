/*
 * Acts as the light listener for one car entity. On each light query for its own object, it
 * rebuilds the light list, refreshes the lamp data, then rewrites every vertex colour of the
 * entity's mesh with the grey its world position gets. The order matters: CarLightList::build
 * fills mLightsInReach, prepareLamps reads it, and getGrey relies on what prepareLamps prepared.
 */
#include "scene/PlayerVehicleSceneObjectListener.h"

#include "scene/CarLightList.h"

#include <OgreEntity.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMatrix3.h>
#include <OgreMesh.h>
#include <OgreSceneNode.h>

#include <cstring>

PlayerVehicleSceneObjectListener::PlayerVehicleSceneObjectListener(const Ogre::MovableObject* object,
                                                                   Ogre::SceneManager* sceneManager,
                                                                   const std::vector<LightEclusion>& exclusions)
    : ExclusionBoxesObjectListener(exclusions),
      mMovableObject(object),
      mSceneManager(sceneManager),
      mParentNode(object ? object->getParentSceneNode() : nullptr)
{
}

PlayerVehicleSceneObjectListener::~PlayerVehicleSceneObjectListener() = default;

const Ogre::LightList* PlayerVehicleSceneObjectListener::objectQueryLights(const Ogre::MovableObject* object)
{
    if(object != mMovableObject)
        return nullptr;
    // Without a node or scene manager the list comes back empty and the vertex colours are not
    // touched.
    if(!mParentNode || !mSceneManager)
    {
        mLightList.clear();
        return &mLightList;
    }
    CarLightList::build(*mMovableObject, *mParentNode, *mSceneManager, mLightList, &mLightsInReach);
    prepareLamps();
    doCPUVertexColor();
    return &mLightList;
}

void PlayerVehicleSceneObjectListener::doCPUVertexColor()
{
    // Only entities are recoloured; any other object type returns at the next check.
    const auto* entity = dynamic_cast<const Ogre::Entity*>(mMovableObject);
    Ogre::VertexData* data = entity ? entity->getMesh()->sharedVertexData : nullptr;
    if(!data || !mParentNode)
        return;
    const Ogre::VertexElement* position = data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
    const Ogre::VertexElement* diffuse = data->vertexDeclaration->findElementBySemantic(Ogre::VES_DIFFUSE);
    // The loop writes 4 bytes at the diffuse offset inside each vertex, read from the position's
    // buffer. These checks keep that write within one vertex of that buffer.
    if(!position || !diffuse || position->getType() != Ogre::VET_FLOAT3 ||
       diffuse->getSource() != position->getSource() || Ogre::VertexElement::getTypeSize(diffuse->getType()) != 4)
        return;
    Ogre::HardwareVertexBufferSharedPtr buffer = data->vertexBufferBinding->getBuffer(position->getSource());
    // The start is checked before subtracting, so the subtraction cannot wrap. With 100 vertices
    // and a start of 10, a count of 90 passes and 91 fails.
    if(!buffer || data->vertexStart > buffer->getNumVertices() ||
       data->vertexCount > buffer->getNumVertices() - data->vertexStart)
        return;

    const Ogre::Vector3& origin = mParentNode->_getDerivedPosition();
    // The node's turn as a matrix: turning every vertex by the quaternion costs more.
    Ogre::Matrix3 turn;
    mParentNode->_getDerivedOrientation().ToRotationMatrix(turn);
    const size_t stride = buffer->getVertexSize();
    // A normal lock, because positions are read and colours written through the same pointer.
    Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_NORMAL);
    auto* vertex = static_cast<unsigned char*>(lock.pData) + data->vertexStart * stride;
    for(size_t v = 0; v < data->vertexCount; ++v, vertex += stride)
    {
        float* p = nullptr;
        position->baseVertexPointerToElement(vertex, &p);
        // The node's scale is left out, as the older game did.
        const float grey = getGrey(origin + turn * Ogre::Vector3(p[0], p[1], p[2]));
        const Ogre::uint32 colour =
            Ogre::VertexElement::convertColourValue(Ogre::ColourValue(grey, grey, grey, 1.0f), diffuse->getType());
        std::memcpy(vertex + diffuse->getOffset(), &colour, sizeof(colour));
    }
}
