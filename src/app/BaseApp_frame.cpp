// The frame callbacks and the window's events. Each callback ends the engine's
// rendering loop (returns false) once the window is closed, the player
// confirmed "Exit the game?", or the desktop asked the game to stop.
#include "app/BaseApp.h"

#include "app/CustomTrayManager.h"
#include "app/GameModeSwitcher.h"
#include "app/InputHandler.h"
#include "platform/StopSignal.h"
#include "platform/WindowClose.h"

#include <OISMouse.h>
#include <OgreRenderWindow.h>

bool BaseApp::isRunning() const
{
    return mWindow && !mWindow->isClosed() && !(mCloseWatcher && mCloseWatcher->isCloseRequested()) && !mShutDown &&
           !platform::isStopRequested();
}

bool BaseApp::frameStarted(const Ogre::FrameEvent& event)
{
    // The close request first: the engine's message pump takes every client
    // message of the window and drops the ones it does not know. It knows the
    // close too (the plug-ins were loaded with its name made) and then closes
    // the window itself, which ends the loop as well.
    if(mCloseWatcher && mCloseWatcher->isCloseRequested() && mInputHandler)
        windowClosed(mWindow);
    // The engine's loop no longer pumps the window's messages itself.
    OgreBites::WindowEventUtilities::messagePump();
    if(!isRunning())
        return false;
    mGameModeSwitcher->frameStarted(event);
    return true;
}

bool BaseApp::frameRenderingQueued(const Ogre::FrameEvent& event)
{
    if(!isRunning())
        return false;
    mTrayMgr->frameRendered(event);
    mGameModeSwitcher->frameRenderingQueued(event);
    return true;
}

bool BaseApp::frameEnded(const Ogre::FrameEvent&)
{
    if(!isRunning())
        return false;
    mGameModeSwitcher->frameEnded();
    return true;
}

void BaseApp::windowResized(Ogre::RenderWindow* window)
{
    unsigned int width, height, depth;
    int left, top;
    window->getMetrics(width, height, depth, left, top);
    if(mInputHandler)
    {
        if(OIS::Mouse* mouse = mInputHandler->getInputContext().mMouse)
        {
            const OIS::MouseState& state = mouse->getMouseState();
            state.width = static_cast<int>(width);
            state.height = static_cast<int>(height);
        }
    }
}

void BaseApp::windowClosed(Ogre::RenderWindow* window)
{
    if(window == mWindow && mInputHandler)
        mInputHandler->detach();
}

void BaseApp::windowFocusChange(Ogre::RenderWindow*)
{
}
