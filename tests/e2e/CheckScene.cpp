/*
 * Sets up the engine side of the drawing check programs. openWindow opens a 640 x 480 window on
 * the first render system, and addRaceResources registers and initialises the resource groups a
 * race reads. makeScene adds a camera whose viewport fills that window, and addFullScreenQuad
 * draws a quad in screen space. renderFrame then handles window messages and draws one frame.
 * makeScene and renderFrame use the window directly, so they need the non-null window that
 * openWindow returned.
 */
#include "CheckScene.h"

#include <Ogre.h>
#include <OgreWindowEventUtilities.h>

#include <filesystem>

namespace CheckScene
{
    Ogre::RenderWindow* openWindow(Ogre::Root& root, const std::string& title)
    {
        // With no render system listed, nothing on the root is changed and null comes back;
        // callers must test the result.
        if(root.getAvailableRenderers().empty())
            return nullptr;
        root.setRenderSystem(root.getAvailableRenderers().front());
        root.getRenderSystem()->setConfigOption("Full Screen", "No");
        root.getRenderSystem()->setConfigOption("Video Mode", "640 x 480");
        // The window is made by initialise itself, so the options above must be set before this
        // call.
        return root.initialise(true, title);
    }

    void addRaceResources(const std::string& sampleDir, const std::string& configDir)
    {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        // In the global pool, as the menus make it: the race's clones there find
        // the pictures of "General" (the wheel particles').
        groups.createResourceGroup("tempRes", true);
        groups.addResourceLocation(sampleDir, "FileSystem", "PF");
        // The media folder is a sibling of configDir: "/game/config" gives "/game/media"; a
        // trailing separator would make parent_path return the config folder itself.
        const std::filesystem::path media = std::filesystem::path(configDir).parent_path() / "media";
        groups.addResourceLocation(media.string(), "FileSystem", "General");
        // As the game makes it: in the global pool, so the particle templates
        // there find their materials in "General".
        groups.createResourceGroup("Popular", true);
        groups.addResourceLocation((media / "popular").string(), "FileSystem", "Popular");
        // Texture shadows need the engine's shadow programs.
        groups.addResourceLocation("/usr/share/OGRE/Media/ShadowVolume", "FileSystem", Ogre::RGN_INTERNAL);
        // Called after every location is added, so each group is scanned with all its folders.
        groups.initialiseAllResourceGroups();
    }

    Ogre::SceneManager* makeScene(Ogre::Root& root, Ogre::RenderWindow* window, const Ogre::ColourValue& background)
    {
        Ogre::SceneManager* scene = root.createSceneManager();
        // The camera name is fixed, so each scene manager can hold one such camera.
        Ogre::Camera* camera = scene->createCamera("CheckCamera");
        scene->getRootSceneNode()->attachObject(camera);
        window->addViewport(camera)->setBackgroundColour(background);
        return scene;
    }

    void addFullScreenQuad(Ogre::SceneManager* scene, const std::string& name, const std::string& material,
                           const std::string& group)
    {
        Ogre::ManualObject* quad = scene->createManualObject(name);
        // Identity projection and view put the positions straight into clip space, -1 to 1 on both
        // axes.
        quad->setUseIdentityProjection(true);
        quad->setUseIdentityView(true);
        // Infinite bounds keep the quad from ever being culled by the camera.
        quad->setBoundingBox(Ogre::AxisAlignedBox::BOX_INFINITE);
        quad->begin(material, Ogre::RenderOperation::OT_TRIANGLE_STRIP, group);
        for(auto [x, y] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}})
        {
            quad->position(x, y, 0.0f);
            // Flips y so (0, 0) lands top-left: vertex (-1, 1) gets (0, 0), vertex (1, -1) gets
            // (1, 1).
            quad->textureCoord((x + 1.0f) / 2.0f, (1.0f - y) / 2.0f);
        }
        quad->end();
        scene->getRootSceneNode()->attachObject(quad);
    }

    bool renderFrame(Ogre::Root& root, Ogre::RenderWindow* window)
    {
        OgreBites::WindowEventUtilities::messagePump();
        // A closed window short-circuits, so no frame is drawn into it.
        return !window->isClosed() && root.renderOneFrame();
    }
}
