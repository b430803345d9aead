/*
 * Builds the engine for the 2D interface checks, runs their frame loop and reads back what the
 * window shows. The constructor's steps depend on each other: resource locations and "tempRes" are
 * declared before the root opens its window, "General" is initialised only once that window and
 * its render system exist, and the tray manager and input handler are built on that window. The
 * destructor takes things down in the reverse order, with the root last.
 */
#include "CheckEngine.h"

#include "app/CustomOverlaySystem.h"
#include "app/CustomSceneManagerFactory.h"
#include "app/CustomTrayManager.h"
#include "app/InputHandler.h"
#include "platform/MessageBox.h"
#include "platform/StopSignal.h"

#include <Ogre.h>
#include <OgreWindowEventUtilities.h>

#include <chrono>
#include <stdexcept>

// Reads configDir/resources.cfg with tab, colon or equals as separators and trimmed whitespace,
// then adds each type and location pair of the named section, throwing when that section is
// absent.
void addResourceLocations(const std::string& configDir, const std::string& group)
{
    Ogre::ConfigFile config;
    config.load(configDir + "/resources.cfg", "\t:=", true);
    const std::string projectDir = configDir + "/..";
    const Ogre::ConfigFile::SettingsBySection_& sections = config.getSettingsBySection();
    const auto found = sections.find(group);
    if(found == sections.end())
        throw std::runtime_error("resources.cfg has no group " + group);
    for(const auto& [type, location] : found->second)
    {
        // Absolute and empty locations stay as they are; others join the project folder, so
        // configDir "cfg" and "media/fonts" give "cfg/../media/fonts".
        const std::string path = location.empty() || location[0] == '/' ? location : projectDir + "/" + location;
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(path, type, group);
    }
}

CheckEngine::CheckEngine(const std::string& pluginsFile, const std::string& configDir, const std::string& title,
                         InputTarget* input, const std::string& videoMode)
    : mRoot(std::make_unique<platform::PluginRoot>(pluginsFile, "", "Ogre.log")),
      mOverlaySystem(std::make_unique<CustomOverlaySystem>()),
      mSceneFactory(std::make_unique<CustomSceneManagerFactory>())
{
    addResourceLocations(configDir, "General");
    Ogre::ResourceGroupManager::getSingleton().createResourceGroup("tempRes");
    // Throws before any window exists; otherwise the first render system the plug-ins offer is
    // used.
    if(mRoot->getAvailableRenderers().empty())
        throw std::runtime_error(pluginsFile + " lists no render system");
    mRoot->setRenderSystem(mRoot->getAvailableRenderers().front());
    mRoot->getRenderSystem()->setConfigOption("Full Screen", "No");
    mRoot->getRenderSystem()->setConfigOption("Video Mode", videoMode);
    // Creates the automatic window with the video mode just set.
    mWindow = mRoot->initialise(true, title);
    mRoot->addSceneManagerFactory(mSceneFactory.get());
    Ogre::ResourceGroupManager::getSingleton().initialiseResourceGroup("General");
    mTrayManager = std::make_unique<CustomTrayManager>("InterfaceName", mWindow);
    mTrayManager->hideCursor();
    if(input)
    {
        mInput = std::make_unique<InputHandler>(mWindow, input);
        // The mouse state's size is set to the window's so the reported mouse position is kept
        // within the window.
        const OIS::MouseState& mouse = mInput->getInputContext().mMouse->getMouseState();
        mouse.width = int(mWindow->getWidth());
        mouse.height = int(mWindow->getHeight());
    }
}

CheckEngine::~CheckEngine()
{
    // Input is detached first so no device event reaches the target while the rest is torn down.
    if(mInput)
        mInput->detach();
    mInput.reset();
    mTrayManager.reset();
    // Scene managers the program left go with their factory.
    mRoot->removeSceneManagerFactory(mSceneFactory.get());
    mOverlaySystem.reset();
    mRoot.reset();
}

int CheckEngine::runFrames(double maxSeconds, const std::function<void()>& perFrame)
{
    const auto start = std::chrono::steady_clock::now();
    unsigned long frames = 0;
    // Per-frame order: pump window events, call perFrame, draw, log the frame, capture input, then
    // test the limit.
    while(!platform::isStopRequested())
    {
        OgreBites::WindowEventUtilities::messagePump();
        if(perFrame)
            perFrame();
        if(mWindow->isClosed() || !mRoot->renderOneFrame())
            return 4;
        // The test script waits for these before it looks at what input did.
        Ogre::LogManager::getSingleton().logMessage("[CheckEngine::runFrames]: frame " + std::to_string(++frames) +
                                                    " shown");
        if(mInput)
            mInput->getInputContext().capture();
        // The limit is tested only after a frame is drawn: with maxSeconds 60, a frame ending at
        // 60.2 s returns 3.
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if(elapsed.count() > maxSeconds)
        {
            platform::showErrorMessageBox("Check failed:", "time limit reached");
            return 3;
        }
    }
    return 0;
}

void CheckEngine::readWindow(Ogre::Image& image) const
{
    // The image has the window's size, so its pixel box serves both as the whole window's region
    // to copy and as the destination.
    image.create(Ogre::PF_BYTE_RGB, mWindow->getWidth(), mWindow->getHeight());
    mWindow->copyContentsToMemory(image.getPixelBox(), image.getPixelBox());
}
