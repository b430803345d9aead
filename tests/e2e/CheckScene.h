// The engine side that the drawing check programs share: a 640 x 480 window on
// the first render system, a scene whose camera fills it over a background
// colour, a quad over the whole window, and one drawn frame at a time.
#pragma once

#include <string>

namespace Ogre
{
    class ColourValue;
    class RenderWindow;
    class Root;
    class SceneManager;
}

namespace CheckScene
{
    // Null when the root has no render system to open it with.
    Ogre::RenderWindow* openWindow(Ogre::Root& root, const std::string& title);
    // The resource groups a race needs, as "resources.cfg" gives them: "tempRes",
    // the sample data as "PF", the game's media (beside configDir) and the
    // engine's shadow programs; then every group is initialised.
    void addRaceResources(const std::string& sampleDir, const std::string& configDir);
    Ogre::SceneManager* makeScene(Ogre::Root& root, Ogre::RenderWindow* window, const Ogre::ColourValue& background);
    // Texture coordinates (0, 0) at the window's top-left corner.
    void addFullScreenQuad(Ogre::SceneManager* scene, const std::string& name, const std::string& material,
                           const std::string& group);
    // The window's messages, then one frame; false when the window closed or drawing failed.
    bool renderFrame(Ogre::Root& root, Ogre::RenderWindow* window);
}
