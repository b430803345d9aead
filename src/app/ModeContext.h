// Everything a mode may use, handed from the application through the mode
// switcher to every mode, which keeps its own copy. The pointers are not owned
// (BaseApp owns all of it); the last race's results travel along as values.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace Ogre
{
    class Root;
    class RenderWindow;
}
struct lua_State;
class InputHandler;
class CustomTrayManager;
class CustomOverlaySystem;
class GameModeSwitcher;
class GameState;
class BaseApp;
class LapController;
struct finishBoardElement;
class SoundsProcesser;
class MusicProcessor;

class ModeContext
{
public:
    // The switcher pointer stays null here: the switcher writes its own address
    // into its copy before it builds any mode.
    ModeContext(Ogre::Root* root, Ogre::RenderWindow* renderWindow, InputHandler* inputHandler,
                CustomTrayManager* trayManager, CustomOverlaySystem* overlaySystem, lua_State* pipeline,
                GameState& gameState, BaseApp* baseApp, SoundsProcesser& soundsProcesser,
                MusicProcessor& musicProcessor);

    Ogre::Root* getRoot() const { return mRoot; }
    Ogre::RenderWindow* getRenderWindow() const { return mRenderWindow; }
    InputHandler* getInputHandler() const { return mInputHandler; }
    CustomTrayManager* getTrayManager() const { return mTrayManager; }
    CustomOverlaySystem* getOverlaySystem() const { return mOverlaySystem; }
    lua_State* getPipeline() const { return mPipeline; }
    GameModeSwitcher* getGameModeSwitcher() const { return mGameModeSwitcher; }
    void setGameModeSwitcher(GameModeSwitcher* switcher) { mGameModeSwitcher = switcher; }
    GameState& getGameState() const { return *mGameState; }
    BaseApp* getBaseApp() const { return mBaseApp; }
    SoundsProcesser& getSoundsProcesser() const { return *mSoundsProcesser; }
    MusicProcessor& getMusicProcessor() const { return *mMusicProcessor; }

    // The last race's positions and results board; empty (null) until a race
    // ended. They are snapshots taken before the race was destroyed: no mode
    // changes them, so copies of a context may share them.
    const std::shared_ptr<const LapController>& getLapController() const { return mLapController; }
    void setLapController(std::shared_ptr<const LapController> positions) { mLapController = std::move(positions); }
    const std::shared_ptr<const std::vector<finishBoardElement>>& getFinishBoard() const { return mFinishBoard; }
    void setFinishBoard(std::shared_ptr<const std::vector<finishBoardElement>> board) { mFinishBoard = std::move(board); }

private:
    Ogre::Root* mRoot;
    Ogre::RenderWindow* mRenderWindow;
    InputHandler* mInputHandler;
    CustomTrayManager* mTrayManager;
    CustomOverlaySystem* mOverlaySystem;
    lua_State* mPipeline;
    GameModeSwitcher* mGameModeSwitcher;
    GameState* mGameState;
    BaseApp* mBaseApp;
    std::shared_ptr<const LapController> mLapController;
    std::shared_ptr<const std::vector<finishBoardElement>> mFinishBoard;
    SoundsProcesser* mSoundsProcesser;
    MusicProcessor* mMusicProcessor;
};
