// The application object: lives for the whole run, owns the engine root and
// every long-lived service and the one GameState, and is the engine's only
// frame listener and the window's event listener. There is no loop of its own:
// setup() builds everything in order, then the engine's rendering loop calls
// the frame callbacks until one returns false. Split by operation:
// BaseApp.cpp (construction, start-up, teardown), BaseApp_lua.cpp (the Lua
// state and scripts), BaseApp_frame.cpp (frames and window events),
// BaseApp_input.cpp (keyboard and mouse routing), BaseApp_hotkeys.cpp (race
// hotkeys and stunt cheats).
#pragma once

#include "app/InputTarget.h"
#include "app/JxLuaManager.h"
#include "media/MusicProcessor.h"
#include "media/SoundsProcesser.h"
#include "state/GameState.h"

#include <OgreFrameListener.h>
#include <OgreWindowEventUtilities.h>

#include <memory>
#include <string>

namespace Ogre
{
    class Root;
    class RenderWindow;
}
struct lua_State;
class InputHandler;
class CustomOverlaySystem;
class CustomTrayManager;
class CustomSceneManagerFactory;
class CarFactory;
class GameModeFactory;
class GameModeSwitcher;
class ModeContext;
namespace platform
{
    class WindowCloseWatcher;
}

class BaseApp : public Ogre::FrameListener, public OgreBites::WindowEventListener, public InputTarget
{
public:
    // modes: makes the modes and loading screens, cars: the game state's cars;
    // both come from the program, which alone names the concrete classes. The
    // mode factory must outlive the application object.
    BaseApp(GameModeFactory& modes, const CarFactory& cars);
    ~BaseApp() override;
    BaseApp(const BaseApp&) = delete;
    BaseApp& operator=(const BaseApp&) = delete;

    // Stores the safe-run flag, sets up and runs the rendering loop. False when
    // start-up stopped ("Main.lua" failed); engine errors are thrown.
    bool go(bool safeRun);

    // The start-up sequence; false means the game does not run.
    bool setup();
    bool configure();
    void setupResources();
    void doLuaMainFile();
    void parseFile(const std::string& name);
    void createFrameListener();

    bool frameStarted(const Ogre::FrameEvent& event) override;
    bool frameRenderingQueued(const Ogre::FrameEvent& event) override;
    bool frameEnded(const Ogre::FrameEvent& event) override;

    void windowResized(Ogre::RenderWindow* window) override;
    void windowClosed(Ogre::RenderWindow* window) override;
    void windowFocusChange(Ogre::RenderWindow* window) override;

    // Keyboard and mouse from the input handler (BaseApp_input.cpp).
    void keyDown(const OIS::KeyEvent& event) override;
    void keyUp(const OIS::KeyEvent& event) override;
    void mouseMoved(const OIS::MouseEvent& event) override;
    void mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button) override;
    void mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button) override;
    bool setShutdown(bool escape) override;

    // Race hotkeys (BaseApp_hotkeys.cpp): weapons, nitro, the dropped camera, the
    // eight stunt cheats (one at a time), F5, the grave key and Tab.
    void createBurnByPlayer() override;
    void createBombByPlayer() override;
    void enableNitro() override;
    void dropCamera() override;
    void enableSticky() override;
    void enableSpider() override;
    void enableICBM() override;
    void enableApollo() override;
    void enableLunar() override;
    void enableJump() override;
    void enableHover() override;
    void enableGlider() override;
    void restartRace() override;
    void switchRenderType() override;
    void tabPressed() override;
    void disableAllCheats();

    GameState& getGameState() override { return mGameState; }
    SoundsProcesser& getSoundsProcesser() { return mSoundsProcesser; }
    MusicProcessor& getMusicProcessor() { return mMusicProcessor; }
    // Tests drive the routing with a switcher and an input handler (without
    // devices) of their own, without a window.
    void setGameModeSwitcher(const std::shared_ptr<GameModeSwitcher>& switcher) { mGameModeSwitcher = switcher; }
    void setInputHandler(const std::shared_ptr<InputHandler>& handler) { mInputHandler = handler; }
    // The one Lua state of the game; null once closed.
    static lua_State* getPipeline();
    bool isShutdown() const { return mShutDown; }

private:
    void initLua();
    void registerLuaFunctions();
    void deInitLua();
    ModeContext createModeContext();
    // Runs a Lua chunk; false (logged, flag set) when it fails to load or run.
    bool runLuaScript(const std::string& name);
    // The frame callbacks end the loop when the window is gone or shutdown was asked for.
    bool isRunning() const;
    // The switcher's mode and readiness, as the routing tests them.
    bool isModeReady() const;
    int currentMode() const;
    bool isRace() const { const int m = currentMode(); return m >= 4 && m <= 7; }
    bool isLocalRace() const { const int m = currentMode(); return m >= 4 && m <= 6; }
    // Switches one stunt cheat: off when it is on, else on alone.
    template <typename Switch>
    void toggleCheat(bool& flag, bool spoilsLaps, int cheat, Switch switchOn);

    std::shared_ptr<InputHandler> mInputHandler;
    std::shared_ptr<Ogre::Root> mRoot;
    std::shared_ptr<CustomOverlaySystem> mOverlaySystem;
    Ogre::RenderWindow* mWindow = nullptr;
    std::shared_ptr<CustomTrayManager> mTrayMgr;
    bool mShutDown = false;
    int mLuaError = 0;
    std::shared_ptr<CustomSceneManagerFactory> mSceneFactory;
    SoundsProcesser mSoundsProcesser;
    MusicProcessor mMusicProcessor;
    GameState mGameState;
    std::shared_ptr<GameModeSwitcher> mGameModeSwitcher;
    GameModeFactory& mModeFactory;
    JxLuaManager mLuaManager;
    bool mIsWindowListener = false;
    std::shared_ptr<platform::WindowCloseWatcher> mCloseWatcher;
    bool mIsSceneFactoryRegistered = false;
};
