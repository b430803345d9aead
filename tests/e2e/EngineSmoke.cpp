// kw-engine-smoke PLUGINS_CFG [--max-seconds N]
// Opens a window through the given plug-in list, draws an orange quad over the
// middle of a dark blue screen and keeps drawing until SIGTERM (exit 0) or until
// the time limit (exit 3). Proves that the engine, its OpenGL render system and
// the test harness's X server work together before any game code is involved.
#include "CheckProgram.h"
#include "platform/MessageBox.h"
#include "platform/PluginRoot.h"
#include "platform/StopSignal.h"

#include <Ogre.h>
#include <OgreWindowEventUtilities.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

namespace
{
    int run(const std::string& pluginsFile, double maxSeconds)
    {
        auto root = std::make_unique<platform::PluginRoot>(pluginsFile, "", "Ogre.log");
        if(root->getAvailableRenderers().empty())
        {
            platform::showErrorMessageBox("Engine smoke test failed:",
                "no render system is available; " + pluginsFile + " must list RenderSystem_GL");
            return 2;
        }
        root->setRenderSystem(root->getAvailableRenderers().front());
        root->getRenderSystem()->setConfigOption("Full Screen", "No");
        root->getRenderSystem()->setConfigOption("Video Mode", "640 x 480");
        Ogre::RenderWindow* window = root->initialise(true, "Kartwell Vavura engine smoke");

        Ogre::SceneManager* scene = root->createSceneManager();
        Ogre::Camera* camera = scene->createCamera("SmokeCamera");
        scene->getRootSceneNode()->attachObject(camera);
        window->addViewport(camera)->setBackgroundColour(Ogre::ColourValue(0.0f, 0.0f, 0.5f));

        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(
            "Smoke/Quad", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        material->setLightingEnabled(false);
        material->setCullingMode(Ogre::CULL_NONE);

        // A quad in screen space, half the window wide and high, centred.
        Ogre::ManualObject* quad = scene->createManualObject("SmokeQuad");
        quad->setUseIdentityProjection(true);
        quad->setUseIdentityView(true);
        quad->setBoundingBox(Ogre::AxisAlignedBox::BOX_INFINITE);
        quad->begin("Smoke/Quad", Ogre::RenderOperation::OT_TRIANGLE_STRIP);
        const Ogre::ColourValue orange(1.0f, 0.5f, 0.0f);
        for(auto [x, y] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}})
        {
            quad->position(x, y, 0.0f);
            quad->colour(orange);
        }
        quad->end();
        scene->getRootSceneNode()->attachObject(quad);

        const auto start = std::chrono::steady_clock::now();
        bool announced = false;
        while(!platform::isStopRequested())
        {
            OgreBites::WindowEventUtilities::messagePump();
            if(window->isClosed() || !root->renderOneFrame())
                return 4;
            if(!announced)
            {
                Ogre::LogManager::getSingleton().logMessage("[EngineSmoke]: frame rendered");
                announced = true;
            }
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            if(elapsed.count() > maxSeconds)
            {
                platform::showErrorMessageBox("Engine smoke test failed:", "time limit reached");
                return 3;
            }
        }
        return 0;
    }
}

int main(int argc, char** argv)
{
    return runCheckProgram(argc, argv, "kw-engine-smoke PLUGINS_CFG [--max-seconds N]", 1,
                           [](const std::vector<std::string>& a, double maxSeconds) { return run(a[0], maxSeconds); });
}
