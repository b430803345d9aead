/*
 * Provides scene set-up shared by the modes. createScene makes a scene manager by the custom type
 * name, with a main node. createCameraViewport puts a camera on that node and a viewport over the
 * window, and destroyScene undoes both. The viewport needs the scene manager first, and each step
 * returns quietly when the root or window is missing.
 */
#include "app/BaseMode.h"

#include "app/CustomOverlaySystem.h"

#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreViewport.h>

BaseMode::BaseMode(const ModeContext& context)
    : mModeContext(context)
{
}

BaseMode::~BaseMode() = default;

Ogre::ColourValue BaseMode::pingToColor(unsigned int ping) const
{
    // 0 counts as unmeasured and is red, like 500 and above. For example, 350 is green and 351 to
    // 499 are orange.
    if(ping == 0 || ping >= 500)
        return Ogre::ColourValue(1.0f, 0.0f, 0.0f, 1.0f);
    if(ping <= 350)
        return Ogre::ColourValue(0.0f, 1.0f, 0.0f, 1.0f);
    return Ogre::ColourValue(1.0f, 0.5f, 0.0f, 1.0f);
}

void BaseMode::createScene()
{
    Ogre::Root* root = mModeContext.getRoot();
    if(!root)
        return;
    mSceneMgr = root->createSceneManager("CustomSceneManager");
    mMainNode = mSceneMgr->getRootSceneNode()->createChildSceneNode();
    if(CustomOverlaySystem* overlays = mModeContext.getOverlaySystem())
        mSceneMgr->addRenderQueueListener(overlays);
}

void BaseMode::createCameraViewport(const std::string& name, const Ogre::ColourValue& background)
{
    if(!mSceneMgr || !mModeContext.getRenderWindow())
        return;
    mCamera = mSceneMgr->createCamera(name);
    mMainNode->attachObject(mCamera);
    mViewport = mModeContext.getRenderWindow()->addViewport(mCamera);
    mViewport->setBackgroundColour(background);
}

void BaseMode::destroyScene()
{
    if(mViewport && mModeContext.getRenderWindow())
        mModeContext.getRenderWindow()->removeViewport(mViewport->getZOrder());
    // The pointers are reset even without a window, so a second call does nothing.
    mViewport = nullptr;
    if(mSceneMgr && mModeContext.getRoot())
        mModeContext.getRoot()->destroySceneManager(mSceneMgr);
    mSceneMgr = nullptr;
    mMainNode = nullptr;
    mCamera = nullptr;
}
