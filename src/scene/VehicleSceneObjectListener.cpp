/*
 * Answers light queries only for its own object, caching the list and rebuilding it through
 * CarLightList only when the scene manager's lights-dirty counter has moved. The parent node is
 * fixed at construction.
 */
#include "scene/VehicleSceneObjectListener.h"

#include "scene/CarLightList.h"

#include <OgreSceneManager.h>

VehicleSceneObjectListener::VehicleSceneObjectListener(const Ogre::MovableObject* object,
                                                       Ogre::SceneManager* sceneManager, bool update)
    : mMovableObject(object),
      mSceneManager(sceneManager),
      mParentNode(object ? object->getParentSceneNode() : nullptr),
      mUpdate(update)
{
}

VehicleSceneObjectListener::~VehicleSceneObjectListener() = default;

const Ogre::LightList* VehicleSceneObjectListener::objectQueryLights(const Ogre::MovableObject* object)
{
    if(object != mMovableObject)
        return nullptr;
    // Without updates a car keeps the lights of its first build.
    if(mBuilt && !mUpdate)
        return &mLightList;
    // Without a node or scene manager there is nothing to build from, and the list is emptied.
    if(!mParentNode || !mSceneManager)
    {
        mLightList.clear();
        return &mLightList;
    }
    const unsigned long counter = mSceneManager->_getLightsDirtyCounter();
    // The counter starts at 0, so while the scene's counter still reads 0 no build happens and the
    // empty list is returned.
    if(counter == mLastLightsCounter)
        return &mLightList;
    mLastLightsCounter = counter;
    CarLightList::build(*mMovableObject, *mParentNode, *mSceneManager, mLightList, nullptr);
    mBuilt = true;
    return &mLightList;
}
