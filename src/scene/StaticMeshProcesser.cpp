#include "scene/StaticMeshProcesser.h"

#include "formats/MSHData.h"

StaticMeshProcesser::StaticMeshProcesser()
    : mNameGenMaterials("Scene/Material/Name"), mNameGenStaticNodes("Scene/StaticNode/Name")
{
}

StaticMeshProcesser::~StaticMeshProcesser() = default;

bool StaticMeshProcesser::initCollision(const DE2::DE2_File& content)
{
    if(!mCollisionDetection.init(content))
        return false;
    // The file's first view node is a zero-box wrapper; the whole model's box is
    // that of its only child, the top node (init has checked that it exists).
    mTrackBounds = content.mViewHierarchy.front().mChildren.front().mBox;
    return true;
}

void StaticMeshProcesser::performCollisionDetection(const Ogre::Vector3& centre, const Ogre::Vector3& second,
                                                    float radius)
{
    mCollisionDetection.performCollisionDetection(Ogre::Vector3(centre.x, centre.y, -centre.z),
                                                  Ogre::Vector3(second.x, second.y, -second.z), radius);
}
