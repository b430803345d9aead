/*
 * Adapts the framework's tray manager to the game. Input-library mouse events are converted and
 * passed to the framework's handlers. Each loading-bar callback ends in a redraw request, which a
 * throttle lets through using this manager's own timer.
 */
#include "app/CustomTrayManager.h"

#include "app/TrayMouseAdapter.h"

#include <OgreRenderWindow.h>

CustomTrayManager::CustomTrayManager(const Ogre::String& name, Ogre::RenderWindow* window,
                                     OgreBites::TrayListener* listener)
    : OgreBites::TrayManager(name, window, listener),
      mRedrawThrottle([this] { return mRedrawTimer.getMilliseconds(); })
{
}

CustomTrayManager::~CustomTrayManager() = default;

bool CustomTrayManager::injectMouseMove(const OIS::MouseEvent& event)
{
    const OgreBites::MouseMotionEvent motion = TrayMouseAdapter::toMotionEvent(event);
    if(!isCursorVisible())
    {
        // The widgets hear nothing while the cursor is hidden, but the cursor
        // follows, so that it shows up again where the mouse is.
        mCursorPos = Ogre::Vector2(Ogre::Real(motion.x), Ogre::Real(motion.y));
        // The framework's cursor overlay is moved directly, because the framework's own handler is
        // skipped here.
        mCursor->setPosition(mCursorPos.x, mCursorPos.y);
        return false;
    }
    return mouseMoved(motion);
}

bool CustomTrayManager::injectMouseDown(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    if(!isCursorVisible())
        return false;
    return mousePressed(TrayMouseAdapter::toButtonEvent(event, button, true));
}

bool CustomTrayManager::injectMouseUp(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    if(!isCursorVisible())
        return false;
    return mouseReleased(TrayMouseAdapter::toButtonEvent(event, button, false));
}

void CustomTrayManager::windowOnTimerUpdater()
{
    // Every loading callback below comes here, so a burst of small resources costs at most one
    // redraw per throttle interval. The true argument swaps the buffers.
    if(mRedrawThrottle.isRedrawDue())
        mWindow->update(true);
}

// The loading-bar work below is the framework's; only its redraw is throttled.
// The framework registers these callbacks only while its loading bar is shown.

void CustomTrayManager::resourceGroupScriptingStarted(const Ogre::String&, size_t scriptCount)
{
    if(mLoadBar)
    {
        // The parsing share of the bar is split evenly. For example, a proportion of 0.7 over 14
        // scripts adds 0.05 for each parsed script in scriptParseEnded.
        mLoadInc = mGroupInitProportion / float(scriptCount);
        mLoadBar->setCaption("Parsing...");
    }
    windowOnTimerUpdater();
}

void CustomTrayManager::scriptParseStarted(const Ogre::String& scriptName, bool&)
{
    if(mLoadBar)
        mLoadBar->setComment(scriptName);
    windowOnTimerUpdater();
}

void CustomTrayManager::scriptParseEnded(const Ogre::String&, bool)
{
    if(mLoadBar)
        mLoadBar->setProgress(mLoadBar->getProgress() + mLoadInc);
    windowOnTimerUpdater();
}

void CustomTrayManager::resourceGroupLoadStarted(const Ogre::String&, size_t resourceCount)
{
    if(mLoadBar)
    {
        // The loading share is split the same way, and resourceLoadEnded adds one step per
        // resource.
        mLoadInc = mGroupLoadProportion / float(resourceCount);
        mLoadBar->setCaption("Loading...");
    }
    windowOnTimerUpdater();
}

void CustomTrayManager::resourceLoadStarted(const Ogre::ResourcePtr& resource)
{
    if(mLoadBar)
        mLoadBar->setComment(resource->getName());
    windowOnTimerUpdater();
}

void CustomTrayManager::resourceLoadEnded()
{
    if(mLoadBar)
        mLoadBar->setProgress(mLoadBar->getProgress() + mLoadInc);
    windowOnTimerUpdater();
}
