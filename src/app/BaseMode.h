// The base of every mode (menus, lobby, races). The mode switcher builds a mode
// from its context, then calls initData and initCamera once each, the frame
// operations every frame, and clearData once before it destroys the mode.
#pragma once

#include "app/ModeContext.h"

#include <OgreColourValue.h>
#include <OgreFrameListener.h>

#include <string>

namespace Ogre
{
    class Camera;
    class SceneManager;
    class SceneNode;
    class Viewport;
}
class LoaderListener;

class BaseMode
{
public:
    explicit BaseMode(const ModeContext& context);
    virtual ~BaseMode();

    // Builds the mode's content, reporting progress through listener.
    virtual void initData(LoaderListener* listener) = 0;
    // Completes the mode after loading: scene manager, camera, viewport, display.
    virtual void initCamera() = 0;
    // Releases what initData and initCamera made.
    virtual void clearData() = 0;
    virtual void frameStarted(const Ogre::FrameEvent& event) = 0;
    // The modes capture the keyboard and mouse here, once per frame.
    virtual void frameRenderingQueued(const Ogre::FrameEvent& event) = 0;

    // The colour a network ping (milliseconds) is shown in: green up to 350,
    // orange up to 499, red from 500 and for 0 (not measured).
    Ogre::ColourValue pingToColor(unsigned int ping) const;

protected:
    // The mode's own scene: a custom scene manager drawing the overlays, with
    // the mode's main node (no engine root: nothing is made).
    void createScene();
    // A camera on the main node, drawn over the whole window in the given colour.
    void createCameraViewport(const std::string& name, const Ogre::ColourValue& background);
    // Drops the viewport and the scene made above; viewports of the window that
    // others made (loading screens, other views) stay.
    void destroyScene();

    ModeContext mModeContext;
    Ogre::SceneManager* mSceneMgr = nullptr;
    Ogre::SceneNode* mMainNode = nullptr;
    Ogre::Camera* mCamera = nullptr;
    Ogre::Viewport* mViewport = nullptr;   // the window's, made by createCameraViewport
};
