/*
 * Answers the video options from the running engine: the render system's "Video Mode" option and
 * the game window's vsync and full-screen states. Each answer is empty when there is no root or
 * render system.
 */
#include "state/DisplaySettings.h"

#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>

namespace
{
    const Ogre::RenderWindow* gameWindow()
    {
        // Without a render system the engine throws instead of finding no window.
        Ogre::Root* root = Ogre::Root::getSingletonPtr();
        if(!root || !root->getRenderSystem())
            return nullptr;
        // The cast gives null when the target is missing or is not a window, which empties both
        // window answers.
        return dynamic_cast<const Ogre::RenderWindow*>(root->getRenderTarget("Kartwell Vavura"));
    }
}

std::optional<std::string> EngineDisplaySettings::getVideoMode() const
{
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    if(!root || !root->getRenderSystem())
        return std::nullopt;
    const Ogre::ConfigOptionMap& options = root->getRenderSystem()->getConfigOptions();
    const auto option = options.find("Video Mode");
    // A render system without the option gives an empty string, not an empty optional, setting it
    // apart from having no render system.
    return option == options.end() ? std::string() : option->second.currentValue;
}

std::optional<bool> EngineDisplaySettings::isVSync() const
{
    const Ogre::RenderWindow* window = gameWindow();
    return window ? std::optional<bool>(window->isVSyncEnabled()) : std::nullopt;
}

std::optional<bool> EngineDisplaySettings::isFullScreen() const
{
    const Ogre::RenderWindow* window = gameWindow();
    return window ? std::optional<bool>(window->isFullScreen()) : std::nullopt;
}
