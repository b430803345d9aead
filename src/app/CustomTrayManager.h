// The game's one tray manager ("InterfaceName"): the framework's tray widgets,
// mouse cursor and dialog shade, fed with the input library's mouse events. While
// it reports resource loading it redraws the window at most once per 6 ms.
#pragma once

#include "app/RedrawThrottle.h"

#include <OgreTimer.h>
#include <OgreTrays.h>
#include <OISMouse.h>

class CustomTrayManager : public OgreBites::TrayManager
{
public:
    CustomTrayManager(const Ogre::String& name, Ogre::RenderWindow* window,
                      OgreBites::TrayListener* listener = nullptr);
    ~CustomTrayManager() override;

    // The mouse of the input library, through TrayMouseAdapter. Each acts only
    // while the cursor is shown; the answer says whether a widget took the event.
    bool injectMouseMove(const OIS::MouseEvent& event);
    bool injectMouseDown(const OIS::MouseEvent& event, OIS::MouseButtonID button);
    bool injectMouseUp(const OIS::MouseEvent& event, OIS::MouseButtonID button);

    // Redraws the window when more than 5 ms passed since the last redraw.
    void windowOnTimerUpdater();

    void resourceGroupScriptingStarted(const Ogre::String& groupName, size_t scriptCount) override;
    void scriptParseStarted(const Ogre::String& scriptName, bool& skipThisScript) override;
    void scriptParseEnded(const Ogre::String& scriptName, bool skipped) override;
    void resourceGroupLoadStarted(const Ogre::String& groupName, size_t resourceCount) override;
    void resourceLoadStarted(const Ogre::ResourcePtr& resource) override;
    void resourceLoadEnded() override;

private:
    Ogre::Timer mRedrawTimer;
    RedrawThrottle mRedrawThrottle;
};
