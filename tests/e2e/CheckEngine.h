// The engine as the game sets it up, for the check programs of the 2D interface:
// the root with the game's plug-ins, its overlay system and scene manager type,
// the resource group "General" as the game's resources.cfg lists it, the group
// "tempRes", a window (640 x 480 unless asked), the tray manager "InterfaceName" (cursor
// hidden) and the input devices of the window. Torn down in the game's order.
#pragma once

#include "platform/PluginRoot.h"

#include <functional>
#include <memory>
#include <string>

namespace Ogre
{
    class Image;
    class RenderWindow;
}
class CustomOverlaySystem;
class CustomSceneManagerFactory;
class CustomTrayManager;
class InputHandler;
class InputTarget;

// The locations resources.cfg gives a group, relative ones against the project
// folder (the parent of configDir), added to that group.
void addResourceLocations(const std::string& configDir, const std::string& group);

class CheckEngine
{
public:
    // input: where the window's keyboard and mouse go; null opens no devices.
    CheckEngine(const std::string& pluginsFile, const std::string& configDir, const std::string& title,
                InputTarget* input, const std::string& videoMode = "640 x 480");
    ~CheckEngine();
    CheckEngine(const CheckEngine&) = delete;
    CheckEngine& operator=(const CheckEngine&) = delete;

    Ogre::Root* getRoot() const { return mRoot.get(); }
    Ogre::RenderWindow* getWindow() const { return mWindow; }
    CustomOverlaySystem* getOverlaySystem() const { return mOverlaySystem.get(); }
    CustomTrayManager* getTrayManager() const { return mTrayManager.get(); }
    InputHandler* getInputHandler() const { return mInput.get(); }

    // Draws frames, capturing input after each and calling perFrame before each,
    // until SIGTERM (0), the window closes (4) or the time limit passes (3).
    int runFrames(double maxSeconds, const std::function<void()>& perFrame);

    // What the window shows now: the last frame drawn (Mesa keeps it after the swap).
    void readWindow(Ogre::Image& image) const;

private:
    std::unique_ptr<platform::PluginRoot> mRoot;
    std::unique_ptr<CustomOverlaySystem> mOverlaySystem;
    std::unique_ptr<CustomSceneManagerFactory> mSceneFactory;
    Ogre::RenderWindow* mWindow = nullptr;
    std::unique_ptr<CustomTrayManager> mTrayManager;
    std::unique_ptr<InputHandler> mInput;
};
