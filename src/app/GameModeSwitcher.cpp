/*
 * Sets up and drives the modes the switcher owns. The constructor gets the splash, the three
 * loading screens and the first menu from the factory. loadState sends loader progress to the
 * screen that fits the current mode. Frame events and input go to each existing mode in this
 * order: main menu, lobby, race. Menu and race commands go only to the modes that have them.
 * switchMode and recreateMenu only set flags, which frameEnded acts on later.
 */
#include "app/GameModeSwitcher.h"

#include "app/GameModeFactory.h"
#include "app/InputContext.h"
#include "app/InputHandler.h"
#include "app/JxLuaManager.h"
#include "menus/MenuMode.h"
#include "menus/MenuMultiMode.h"
#include "net/MultiPlayerMode.h"
#include "race/BaseRaceMode.h"
#include "ui/UIBackground.h"
#include "ui/UIBackgroundLoaderProgressTracks.h"
#include "ui/UIBackgroundLoaderProgressTracksChampionship.h"

GameModeSwitcher::GameModeSwitcher(const ModeContext& context, GameModeFactory& factory)
    : mFactory(&factory),
      mContext(context)
{
    // Main.LogFrames is read only when the context has a Lua pipeline; otherwise mLogFrames stays
    // false.
    if(lua_State* pipeline = mContext.getPipeline())
        mLogFrames = JxLuaManager().ReadScalarBool("Main.LogFrames", pipeline);
    mSplashScreen = mFactory->createSplashScreen(mContext);
    mContext.setGameModeSwitcher(this);

    // The first menu: the name entry, behind the splash; no progress is shown.
    mMenuMode = mFactory->createMenuMode(mContext, MenuSinglePlayer, OptionChangeName);
    // The first menu's initData runs behind the splash. mIsLoadPassed is still false here, so
    // loadState captures no input, and with mGameMode at MenuSinglePlayer it reaches the default
    // branch and shows no progress.
    mSplashScreen->show();
    mTrackLoadingScreen = mFactory->createTrackLoadingScreen(mContext);
    mChampionshipLoadingScreen = mFactory->createChampionshipLoadingScreen(mContext);
    mMenuLoadingScreen = mFactory->createMenuLoadingScreen(mContext);
    mMenuMode->initData(this);
    mSplashScreen->hide();
    mMenuMode->initCamera();
    // From now on loadState captures input and may show menu progress.
    mIsLoadPassed = true;
}

GameModeSwitcher::~GameModeSwitcher()
{
    // Each mode's clearData runs before the modes are released; the screens are released after
    // them, in reverse order of creation.
    clear();
    mMenuLoadingScreen.reset();
    mChampionshipLoadingScreen.reset();
    mTrackLoadingScreen.reset();
    mSplashScreen.reset();
}

void GameModeSwitcher::loadState(float fraction, const std::string& text)
{
    // mIsLoadPassed is false while the first menu loads or a mode builds quietly. Input is then
    // not captured and the menu screen stays hidden, but race progress still reaches the track
    // screens.
    if(mIsLoadPassed)
    {
        if(InputHandler* input = mContext.getInputHandler())
            input->getInputContext().capture();
    }
    switch(mGameMode)
    {
    // Single, time-trial and networked races share the track screen; only the championship race
    // has its own.
    case RaceSingle:
    case RaceTimeTrial:
    case RaceMultiplayer:
        mTrackLoadingScreen->setPercent(fraction, text);
        break;
    case RaceChampionship:
        mChampionshipLoadingScreen->setPercent(fraction, text);
        break;
    default:
        if(mIsLoadPassed)
            mMenuLoadingScreen->setPercent(fraction, text);
        break;
    }
}

void GameModeSwitcher::frameStarted(const Ogre::FrameEvent& event)
{
    if(mMenuMode)
        mMenuMode->frameStarted(event);
    if(mMenuMultiMode)
        mMenuMultiMode->frameStarted(event);
    if(mRaceMode)
        mRaceMode->frameStarted(event);
}

void GameModeSwitcher::frameRenderingQueued(const Ogre::FrameEvent& event)
{
    if(mMenuMode)
        mMenuMode->frameRenderingQueued(event);
    if(mMenuMultiMode)
        mMenuMultiMode->frameRenderingQueued(event);
    if(mRaceMode)
        mRaceMode->frameRenderingQueued(event);
}

void GameModeSwitcher::switchMode(GameMode mode)
{
    mRequestedMode = mode;
    mIsSwitchRequested = true;
}

void GameModeSwitcher::recreateMenu()
{
    mIsRecreateMenuRequested = true;
    // Counting restarts so that frameEnded waits one more frame before rebuilding the menu.
    mRecreateFramesCount = 0;
}

void GameModeSwitcher::clear()
{
    if(mMenuMode)
    {
        mMenuMode->clearData();
        mMenuMode.reset();
    }
    if(mMenuMultiMode)
    {
        mMenuMultiMode->clearData();
        mMenuMultiMode.reset();
    }
    if(mRaceMode)
    {
        mRaceMode->clearData();
        mRaceMode.reset();
    }
    // mNetworkedRace points into the object mRaceMode owned, so it is nulled once that mode is
    // released.
    mNetworkedRace = nullptr;
}

void GameModeSwitcher::keyUp(MyGUI::KeyCode key, wchar_t text)
{
    if(mMenuMode)
        mMenuMode->keyUp(key, text);
    if(mMenuMultiMode)
        mMenuMultiMode->keyUp(key, text);
    // Keys reach a race only when it is networked; networkedRace() yields null in any other mode.
    if(MultiPlayerMode* race = networkedRace())
        race->keyUp(key, text);
}

void GameModeSwitcher::mousePressed(const Ogre::Vector2& position)
{
    if(mMenuMode)
        mMenuMode->mousePressed(position);
    if(mMenuMultiMode)
        mMenuMultiMode->mousePressed(position);
    if(mRaceMode)
        mRaceMode->mousePressed(position);
}

void GameModeSwitcher::mouseReleased(const Ogre::Vector2& position, OIS::MouseButtonID button)
{
    if(mMenuMode)
        mMenuMode->mouseReleased(position, button);
    if(mMenuMultiMode)
        mMenuMultiMode->mouseReleased(position, button);
    // The race is not given the button.
    if(mRaceMode)
        mRaceMode->mouseReleased(position);
}

void GameModeSwitcher::mouseMoved(const Ogre::Vector2& position)
{
    if(mMenuMode)
        mMenuMode->mouseMoved(position);
    if(mMenuMultiMode)
        mMenuMultiMode->mouseMoved(position);
    if(mRaceMode)
        mRaceMode->mouseMoved(position);
}

void GameModeSwitcher::tabPressed()
{
    if(MultiPlayerMode* race = networkedRace())
        race->tabPressed();
}

void GameModeSwitcher::setSubmenu(const std::string& question)
{
    if(mMenuMode)
        mMenuMode->setSubmenu(question);
    if(mMenuMultiMode)
        mMenuMultiMode->setSubmenu(question);
}

void GameModeSwitcher::setTopmostSubmenu()
{
    if(mMenuMode)
        mMenuMode->setTopmostSubmenu();
    if(mMenuMultiMode)
        mMenuMultiMode->setTopmostSubmenu();
}

void GameModeSwitcher::setDefaultBackground(bool show)
{
    if(mMenuMode)
        mMenuMode->setDefaultBackground(show);
    if(mMenuMultiMode)
        mMenuMultiMode->setDefaultBackground(show);
}

void GameModeSwitcher::setPodiumSubmenu()
{
    if(mMenuMode)
        mMenuMode->setPodiumSubmenu();
}

void GameModeSwitcher::createBurnByPlayer()
{
    if(mRaceMode)
        mRaceMode->createBurnByPlayer();
}

void GameModeSwitcher::createBombByPlayer()
{
    if(mRaceMode)
        mRaceMode->createBombByPlayer();
}

void GameModeSwitcher::nitroByPlayer()
{
    if(mRaceMode)
        mRaceMode->nitroByPlayer();
}

void GameModeSwitcher::cheatByPlayer(bool on, InputKeyMapping cheat)
{
    if(mRaceMode)
        mRaceMode->cheatByPlayer(on, cheat);
}

void GameModeSwitcher::restartRace()
{
    if(mRaceMode)
        mRaceMode->restart();
}

SinglePlayerMenuStates GameModeSwitcher::getSubmenuState() const
{
    // ModeSingleMulti is returned when there is no main menu mode, for example during a race.
    return mMenuMode ? mMenuMode->getSubmenuState() : ModeSingleMulti;
}

bool GameModeSwitcher::isExitSubmenu() const
{
    // The lobby is asked first, so its answer wins when both menu modes exist.
    if(mMenuMultiMode)
        return mMenuMultiMode->isExitSubmenu();
    if(mMenuMode)
        return mMenuMode->isExitSubmenu();
    // Without any menu mode, as in a race, the answer is true.
    return true;
}
