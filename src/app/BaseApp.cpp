#include "app/BaseApp.h"

#include "app/CustomOverlaySystem.h"
#include "app/CustomSceneManagerFactory.h"
#include "app/CustomTrayManager.h"
#include "app/GameModeSwitcher.h"
#include "app/InputHandler.h"
#include "app/ModeContext.h"
#include "app/ResourcesConfig.h"
#include "media/SoundDevice.h"
#include "platform/PluginRoot.h"
#include "platform/WindowClose.h"
#include "state/GameLog.h"
#include "state/GameResources.h"
#include "state/STRLoader.h"

#include <OgreConfigFile.h>
#include <OgreLogManager.h>
#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>

BaseApp* baseApp = nullptr;

namespace
{
    // "Data.SettingsKey" as Lua gives it in text: a whole number from 0 to 255.
    std::optional<unsigned char> settingsKey(const std::string& text)
    {
        unsigned int value = 0;
        const char* end = text.data() + text.size();
        const auto [at, error] = std::from_chars(text.data(), end, value);
        if(error != std::errc() || at != end || value > 255)
            return std::nullopt;
        return static_cast<unsigned char>(value);
    }
}

BaseApp::BaseApp(GameModeFactory& modes, const CarFactory& cars)
    : mSceneFactory(std::make_shared<CustomSceneManagerFactory>()), mGameState(cars), mModeFactory(modes)
{
    baseApp = this;
    initLua();
}

BaseApp::~BaseApp()
{
    // The sound goes first: the music's streaming thread ends and the effects
    // fall silent before anything else is let go (the cars' voices go with
    // their mode), and the modes taken down next start no music again (a
    // race's would bring back the menu's, streaming on while the engine goes).
    mMusicProcessor.shutdown();
    mSoundsProcesser.stopSounds();
    if(mTrayMgr)
        mTrayMgr->setListener(nullptr);
    mGameModeSwitcher.reset();
    baseApp = nullptr;
    deInitLua();
    mTrayMgr.reset();
    if(mIsWindowListener && mWindow)
    {
        OgreBites::WindowEventUtilities::removeWindowEventListener(mWindow, this);
        OgreBites::WindowEventUtilities::_removeRenderWindow(mWindow);
    }
    if(mInputHandler)
        mInputHandler->detach();
    if(mRoot && mIsSceneFactoryRegistered)
        mRoot->removeSceneManagerFactory(mSceneFactory.get());
    mOverlaySystem.reset();
    mRoot.reset();
    mMusicProcessor.deinit();
    mSoundsProcesser.deinitSounds();
}

bool BaseApp::go(bool safeRun)
{
    mGameState.mSafeRun = safeRun;
    if(!setup())
        return false;
    mRoot->startRendering();
    return true;
}

bool BaseApp::setup()
{
    mRoot = std::make_shared<platform::PluginRoot>("plugins.cfg", "ogre.cfg", "Ogre.log");
    mOverlaySystem = std::make_shared<CustomOverlaySystem>();
    Ogre::LogManager::getSingleton().logMessage("[BaseApp::setup]: Enter");

    setupResources();
    if(mLuaError != 0)
        return false;

    if(mLuaManager.ReadScalarBool("Main.LevelLogDetailed", getPipeline()))
        Ogre::LogManager::getSingleton().setLogDetail(Ogre::LL_BOREME);
    // The older game's data decides the key of its settings files, and the
    // configuration may rename the player who opens every strength.
    // A key that is not a whole number from 0 to 255 would read every settings
    // file as noise: start-up stops instead.
    if(std::optional<std::string> text = mLuaManager.ReadScalarString("Data.SettingsKey", getPipeline()))
    {
        const std::optional<unsigned char> key = settingsKey(*text);
        if(!key)
        {
            logCritical("BaseApp::setup", "Data.SettingsKey must be a whole number from 0 to 255, not \"" + *text + "\"");
            return false;
        }
        STRLoader::setKey(*key);
    }
    if(std::optional<std::string> name = mLuaManager.ReadScalarString("Data.UnlockPlayerName", getPipeline()))
        mGameState.setUnlockPlayerName(*name);

    mGameState.initOriginalData();
    if(!mGameState.mOriginalDataFound)
        OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "Packed file not found!", "BaseApp::setup");

    // Asked once, before the first sound, so the log says early when there is none.
    SoundDevice::isAvailable();
    mMusicProcessor.setUserDir("");
    mMusicProcessor.setVolume(mGameState.getMusicVolume());

    if(!configure())
        return false;
    registerLuaFunctions();
    Ogre::ResourceGroupManager::getSingleton().initialiseResourceGroup("General");

    mTrayMgr = std::make_shared<CustomTrayManager>("InterfaceName", mWindow);
    mTrayMgr->hideCursor();

    mGameModeSwitcher = std::make_shared<GameModeSwitcher>(createModeContext(), mModeFactory);
    createFrameListener();

    mMusicProcessor.initTrack("track_0.ogg", true);
    mMusicProcessor.play();
    Ogre::LogManager::getSingleton().logMessage("[BaseApp::setup]: Exit");
    return true;
}

void BaseApp::setupResources()
{
    std::ifstream file("./resources.cfg", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    bool userFolderSeen = false;
    for(const ResourcesConfig::Location& location : ResourcesConfig::parse(text, ResourcesConfig::processEnvironment()))
    {
        // The player's files are written into the first folder of the group "PF",
        // which is made when missing; the others (the older game's data) are
        // never made: a missing data folder is the player's to fix.
        const bool writable = location.mGroup == "PF";
        if(writable && location.mType == "FileSystem" && !userFolderSeen)
        {
            userFolderSeen = true;
            std::error_code ignored;
            std::filesystem::create_directories(location.mName, ignored);
        }
        // Every race loads "Popular" again (it holds the particle templates, which a
        // race drops when it ends); what it holds names materials and pictures of
        // "General", which the engine finds only from a group in the global pool.
        if(location.mGroup == "Popular" && !groups.resourceGroupExists("Popular"))
            groups.createResourceGroup("Popular", true);
        groups.addResourceLocation(location.mName, location.mType, location.mGroup, false, !writable);
    }
    doLuaMainFile();
}

bool BaseApp::configure()
{
    const Ogre::RenderSystemList& renderers = mRoot->getAvailableRenderers();
    if(renderers.empty())
        OGRE_EXCEPT(Ogre::Exception::ERR_RENDERINGAPI_ERROR,
                    "No render system is available: plugins.cfg must list RenderSystem_GL", "BaseApp::configure");
    Ogre::RenderSystem* renderSystem = renderers.front();
    mRoot->setRenderSystem(renderSystem);

    auto setOption = [renderSystem](const std::string& name, const std::string& value) {
        const Ogre::ConfigOptionMap& options = renderSystem->getConfigOptions();
        if(options.find(name) != options.end() && !value.empty())
            renderSystem->setConfigOption(name, value);
    };
    setOption("Full Screen", mGameState.mFullscreen ? "Yes" : "No");
    setOption("FSAA", mLuaManager.ReadScalarString("Window.FSAA", getPipeline()).value_or(""));
    setOption("Colour Depth", "32");
    setOption("RTT Preferred Mode", "FBO");
    setOption("Video Mode", mGameState.mResolution);
    setOption("VSync", mGameState.mVSync ? "Yes" : "No");
    setOption("VSync Interval", mLuaManager.ReadScalarString("Window.VSyncInterval", getPipeline()).value_or(""));

    mWindow = mRoot->initialise(true, "Kartwell Vavura");
    // The window icon (icon resource 101 of the older game's executable) is left
    // out: Linux has no such resource and the game carries no icon of its own
    // yet, so the window manager's default stays.
    mInputHandler = std::make_shared<InputHandler>(mWindow, this);
    mRoot->addSceneManagerFactory(mSceneFactory.get());
    mIsSceneFactoryRegistered = true;
    return true;
}

void BaseApp::createFrameListener()
{
    windowResized(mWindow);
    mCloseWatcher = std::make_shared<platform::WindowCloseWatcher>(mWindow);
    // The message pump reaches only the windows it was told about.
    OgreBites::WindowEventUtilities::_addRenderWindow(mWindow);
    OgreBites::WindowEventUtilities::addWindowEventListener(mWindow, this);
    mIsWindowListener = true;
    mRoot->addFrameListener(this);
}

ModeContext BaseApp::createModeContext()
{
    return ModeContext(mRoot.get(), mWindow, mInputHandler.get(), mTrayMgr.get(), mOverlaySystem.get(), getPipeline(),
                       mGameState, this, mSoundsProcesser, mMusicProcessor);
}
