// Owns the modes of the game and the loading screens: drives the existing modes
// every frame (main menu, lobby, race, in that order), forwards input and menu
// commands to them, shows loading progress on the right screen, and records
// requests to change the mode, which frameEnded carries out at the end of the
// frame: the only place where modes are created and destroyed after start-up.
#pragma once

#include "app/GameMode.h"
#include "app/LoaderListener.h"
#include "app/ModeContext.h"
#include "app/MultiplayerSessionStartInfo.h"
#include "app/SinglePlayerMenuStates.h"
#include "platform/KeyCode.h"
#include "state/InputKeyMapping.h"

#include <OISMouse.h>
#include <OgreFrameListener.h>
#include <OgreVector.h>

#include <memory>
#include <string>

class GameModeFactory;
class MenuMode;
class MenuMultiMode;
class BaseRaceMode;
class MultiPlayerMode;
class MultiplayerController;
class UIBackground;
class UIBackgroundLoaderProgress;
class UIBackgroundLoaderProgressTracks;
class UIBackgroundLoaderProgressTracksChampionship;

class GameModeSwitcher final : public LoaderListener
{
public:
    // Builds the first menu (the name entry) at once, behind the splash screen.
    // factory: not owned, must outlive the switcher (the game's own is made next
    // to main; tests hand in fakes).
    GameModeSwitcher(const ModeContext& context, GameModeFactory& factory);
    ~GameModeSwitcher();
    GameModeSwitcher(const GameModeSwitcher&) = delete;
    GameModeSwitcher& operator=(const GameModeSwitcher&) = delete;

    void loadState(float fraction, const std::string& text) override;

    void frameStarted(const Ogre::FrameEvent& event);
    void frameRenderingQueued(const Ogre::FrameEvent& event);
    // Carries out a pending menu rebuild or mode switch (GameModeSwitcher_frameEnded.cpp).
    void frameEnded();

    // Recorded now, carried out at the end of this frame; a later call in the same frame wins.
    void switchMode(GameMode mode);
    // Rebuilds the main menu at the end of the next frame.
    void recreateMenu();
    // Clears and destroys every mode; the screens stay.
    void clear();

    GameMode getMode() const { return mGameMode; }
    bool isModeReady() const { return mIsModeReady; }
    bool isSwitchRequested() const { return mIsSwitchRequested; }
    GameMode getRequestedMode() const { return mRequestedMode; }
    const ModeContext& getContext() const { return mContext; }

    void keyUp(MyGUI::KeyCode key, wchar_t text);
    void mousePressed(const Ogre::Vector2& position);
    void mouseReleased(const Ogre::Vector2& position, OIS::MouseButtonID button);
    void mouseMoved(const Ogre::Vector2& position);
    void tabPressed();
    void setSubmenu(const std::string& question);
    void setTopmostSubmenu();
    void setDefaultBackground(bool show);
    void setPodiumSubmenu();
    void createBurnByPlayer();
    void createBombByPlayer();
    void nitroByPlayer();
    void cheatByPlayer(bool on, InputKeyMapping cheat);
    void restartRace();

    // The main menu's screen, 0 without a main menu mode.
    SinglePlayerMenuStates getSubmenuState() const;
    // A confirmation question is showing (a lobby always says so; no menu: true).
    bool isExitSubmenu() const;

private:
    // What a switch carries from the old mode to the new one.
    struct Harvest
    {
        std::shared_ptr<MultiplayerController> mController;
        MultiplayerSessionStartInfo mSessionStartInfo;
        std::string mLostRoom;   // why the lobby left its room, if it lost it
    };
    enum class Build
    {
        None,
        BehindMenuScreen,
        BehindTrackScreen,
        BehindChampionshipScreen,
        Quietly,
        Lobby,
        KeepChampionshipMenu
    };

    void rebuildMenu();
    bool isKnownSwitch(GameMode oldMode, bool automatic) const;
    void harvest(GameMode oldMode, bool automatic, Harvest& harvested);
    void harvestPositions();
    void harvestBoard();
    void build(GameMode oldMode, bool automatic, const Harvest& harvested);
    // The menu a race leads back to, once its results are harvested (for a time
    // trial its own menu, though the switcher's mode is then the main menu's).
    GameMode raceExit(GameMode race) const;
    // False, without initCamera, when the mode gave up while loading.
    template <typename Mode>
    bool buildBehind(const std::shared_ptr<Mode>& mode, Build way, unsigned int trackIndex, bool badge);
    // A race that could not load is cleared; the main menu shows why.
    void leaveUnloadedRace();
    template <typename Mode>
    void buildQuietly(const std::shared_ptr<Mode>& mode);
    // With "Main.LogFrames" each frame that reached the window says so in the
    // log, so that a watcher knows what the screen shows.
    void markFrame();

    GameModeFactory* mFactory;
    ModeContext mContext;
    GameMode mGameMode = MenuSinglePlayer;
    GameMode mRequestedMode = MenuSinglePlayer;
    bool mIsSwitchRequested = false;
    bool mIsRecreateMenuRequested = false;
    unsigned int mRecreateFramesCount = 0;
    bool mIsLoadPassed = false;     // progress allowed
    bool mIsModeReady = true;
    bool mLogFrames = false;
    unsigned long mFramesShown = 0;

    std::shared_ptr<UIBackground> mSplashScreen;
    std::shared_ptr<UIBackgroundLoaderProgressTracks> mTrackLoadingScreen;
    std::shared_ptr<UIBackgroundLoaderProgressTracksChampionship> mChampionshipLoadingScreen;
    std::shared_ptr<UIBackgroundLoaderProgress> mMenuLoadingScreen;

    std::shared_ptr<MenuMode> mMenuMode;
    std::shared_ptr<MenuMultiMode> mMenuMultiMode;
    std::shared_ptr<BaseRaceMode> mRaceMode;
    // mRaceMode when the factory made it as a networked race: the shell reaches
    // that mode's own operations without a cast, which would link the network code.
    MultiPlayerMode* mNetworkedRace = nullptr;
    MultiPlayerMode* networkedRace() const { return mGameMode == RaceMultiplayer ? mNetworkedRace : nullptr; }
};
