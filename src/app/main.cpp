// Entry point of the game. For now it opens the game's window through the
// engine configuration of the working directory and keeps it drawn until it is
// closed; the application object that starts the real game grows from here.
#include "platform/MessageBox.h"
#include "platform/StopSignal.h"

#include <Ogre.h>
#include <OgreWindowEventUtilities.h>

#include <cstring>
#include <memory>

namespace
{
    int run(bool safeRun)
    {
        auto root = std::make_unique<Ogre::Root>("plugins.cfg", "ogre.cfg", "Ogre.log");
        Ogre::LogManager::getSingleton().logMessage(
            std::string("[main]: safe run ") + (safeRun ? "on" : "off"));

        const Ogre::RenderSystemList& renderers = root->getAvailableRenderers();
        if(renderers.empty())
        {
            OGRE_EXCEPT(Ogre::Exception::ERR_RENDERINGAPI_ERROR,
                        "No render system is available: plugins.cfg must list RenderSystem_GL",
                        "main");
        }
        root->setRenderSystem(renderers.front());
        root->getRenderSystem()->setConfigOption("Full Screen", "No");
        root->getRenderSystem()->setConfigOption("Video Mode", "800 x 600");

        Ogre::RenderWindow* window = root->initialise(true, "Kartwell Vavura");
        Ogre::SceneManager* scene = root->createSceneManager();
        Ogre::Camera* camera = scene->createCamera("Camera");
        scene->getRootSceneNode()->attachObject(camera);
        window->addViewport(camera)->setBackgroundColour(Ogre::ColourValue(0.1f, 0.1f, 0.15f));

        while(!window->isClosed() && !platform::isStopRequested())
        {
            OgreBites::WindowEventUtilities::messagePump();
            if(window->isClosed() || !root->renderOneFrame())
                break;
        }
        return 0;
    }
}

int main(int argc, char** argv)
{
    const bool safeRun = argc > 1 && std::strcmp(argv[1], "saferun") == 0;
    platform::installStopSignalHandlers();
    try
    {
        return run(safeRun);
    }
    catch(const Ogre::Exception& e)
    {
        platform::showErrorMessageBox("An exception has occured!", e.getFullDescription());
    }
    catch(const std::exception& e)
    {
        platform::showErrorMessageBox("An exception has occured!", e.what());
    }
    return 1;
}
