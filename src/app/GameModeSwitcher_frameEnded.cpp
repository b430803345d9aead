// The end of a frame: a pending menu rebuild, or a mode switch (requested, or
// the automatic one ten seconds after a race finished). A switch harvests the
// old mode's results into the context and the game state, destroys the old
// mode and builds the new one, behind a loading screen or quietly.
#include "app/GameModeSwitcher.h"

#include "app/GameModeFactory.h"
#include "menus/MenuMode.h"
#include "menus/MenuMultiMode.h"
#include "net/MultiPlayerMode.h"
#include "net/MultiplayerController.h"
#include "race/BaseRaceMode.h"
#include "rules/FinishBoard.h"
#include "state/Conversions.h"
#include "state/GameLog.h"
#include "state/GameState.h"
#include "ui/UIBackground.h"
#include "ui/UIBackgroundLoaderProgressTracks.h"
#include "ui/UIBackgroundLoaderProgressTracksChampionship.h"
#include "vehicles/KWPlayerCar.h"

#include <OgreLogManager.h>

#include <algorithm>

namespace
{
    bool isRace(GameMode mode)
    {
        return mode >= RaceSingle && mode <= RaceMultiplayer;
    }

    constexpr unsigned long FinishedRaceStay = 10000;   // ms from the finish to the switch

    // Whether a mode gave up while loading: only a race can.
    bool loadFailed(const BaseRaceMode& race) { return race.hasLoadFailed(); }
    bool loadFailed(const BaseMode&) { return false; }
}

void GameModeSwitcher::markFrame()
{
    ++mFramesShown;
    if(mLogFrames)
        Ogre::LogManager::getSingleton().logMessage("[GameModeSwitcher::markFrame]: frame " +
                                                    std::to_string(mFramesShown) + " shown");
}

void GameModeSwitcher::frameEnded()
{
    // Called after the frame went to the window: whatever this call changes shows from the next one.
    markFrame();
    if(mIsRecreateMenuRequested)
    {
        // The frame recreateMenu was called in counts as the first.
        if(++mRecreateFramesCount > 1)
            rebuildMenu();
        return;
    }

    GameState& state = mContext.getGameState();
    const GameMode oldMode = mGameMode;
    const bool automatic =
        isRace(oldMode) && state.mRaceFinished && state.mFinishTimer.getMilliseconds() > FinishedRaceStay;
    if(!automatic && !mIsSwitchRequested)
        return;

    // A request the game never makes is dropped before anything is cleared, so
    // the running mode stays instead of leaving the game without one.
    if(!isKnownSwitch(oldMode, automatic))
    {
        Ogre::LogManager::getSingleton().logMessage(
            "[GameModeSwitcher::frameEnded]: ignored switch [" + Conversions::JxToString(oldMode) + "-" +
            Conversions::JxToString(mRequestedMode) + "]");
        mIsSwitchRequested = false;
        return;
    }

    state.mCheatUsed = false;
    Harvest harvested;
    harvest(oldMode, automatic, harvested);
    // A race always goes back to its menu, whatever was asked last (the lobby's
    // request for the race itself, when the race ends by itself).
    const GameMode newMode = isRace(oldMode) ? raceExit(oldMode) : mRequestedMode;
    Ogre::LogManager::getSingleton().logMessage(
        "[GameModeSwitcher::frameEnded]: game mode switching started [" + Conversions::JxToString(oldMode) + "-" +
        Conversions::JxToString(newMode) + "]");
    if(!(oldMode == MenuChampionship && mRequestedMode == MenuSinglePlayer))
        clear();
    build(oldMode, automatic, harvested);
}

void GameModeSwitcher::rebuildMenu()
{
    mIsLoadPassed = false;
    clear();
    mGameMode = MenuSinglePlayer;
    mMenuMode = mFactory->createMenuMode(mContext, MenuSinglePlayer, ModeSingleMulti);
    mMenuMode->initData(this);
    mMenuMode->initCamera();
    mIsLoadPassed = true;
    mIsRecreateMenuRequested = false;
}

bool GameModeSwitcher::isKnownSwitch(GameMode oldMode, bool automatic) const
{
    if(oldMode == RaceSingle || oldMode == RaceChampionship || oldMode == RaceTimeTrial)
        return true;
    const GameMode to = mRequestedMode;
    switch(oldMode)
    {
    case RaceMultiplayer: return automatic || to == MenuMultiplayer;
    case MenuSinglePlayer:
        return to == RaceSingle || to == RaceChampionship || to == RaceTimeTrial || to == MenuMultiplayer;
    case MenuChampionship: return to == RaceChampionship || to == MenuSinglePlayer;
    case MenuMultiplayer: return to == RaceMultiplayer || to == MenuSinglePlayer;
    default: return false;
    }
}

void GameModeSwitcher::harvestPositions()
{
    mContext.setLapController(std::make_shared<const LapController>(mRaceMode->getLapController()));
}

void GameModeSwitcher::harvestBoard()
{
    mContext.setFinishBoard(
        std::make_shared<const std::vector<finishBoardElement>>(FinishBoard::prepareFinishBoard(mContext.getGameState(), mContext.getLapController().get())));
}

void GameModeSwitcher::harvest(GameMode oldMode, bool automatic, Harvest& harvested)
{
    GameState& state = mContext.getGameState();
    const GameMode to = mRequestedMode;
    const float bestLap = state.getPlayerCar().getLapUtils().getBestLapTime();

    if(oldMode == RaceSingle && mRaceMode && (automatic || to == MenuSinglePlayer))
    {
        harvestPositions();
        harvestBoard();
        unsigned int trackIndex = 0;
        if(Championship::checkEmergentGunBeaten(mContext.getGameState(), bestLap, trackIndex))
        {
            const unsigned int flag = 22 + trackIndex;
            if(flag < state.mPlayerData.mFruit.size())
                state.mPlayerData.mFruit[flag] = true;
            state.savePlayerData();
        }
    }
    else if(oldMode == RaceChampionship && mRaceMode && (automatic || to == MenuChampionship))
    {
        harvestPositions();
        harvestBoard();
        state.mChampionship.trackFinished(state, mContext.getFinishBoard().get(), bestLap);
        if(state.mChampionship.mIsFinished && state.mChampionship.mHasNewAwards)
        {
            const std::vector<uint32_t> awards = state.mChampionship.mPendingAwards;
            if(!awards.empty() && awards.front() <= 3)
                state.mPlayerData.mLevel = std::clamp(state.mPlayerData.mLevel + 1, 0, 3);
            for(uint32_t flag : awards)
            {
                if(flag < state.mPlayerData.mFruit.size())
                    state.mPlayerData.mFruit[flag] = true;
            }
            state.savePlayerData();
        }
    }
    else if(oldMode == RaceTimeTrial && to == MenuTimeTrial)
    {
        state.updateHiscores(state.getPlayerCar().getCharacterName(), state.mPlayerName, bestLap);
    }
    else if(oldMode == RaceMultiplayer && mRaceMode && (automatic || to == MenuMultiplayer))
    {
        if(MultiPlayerMode* race = mNetworkedRace)
        {
            harvested.mController = race->getController();
            harvested.mSessionStartInfo = race->getSessionStartInfo();
        }
        if(harvested.mController)
        {
            harvested.mController->setEvents(nullptr);
            harvested.mController->clearSession();
        }
        harvestPositions();
    }
    else if(oldMode == MenuMultiplayer && to == MenuSinglePlayer && mMenuMultiMode)
    {
        harvested.mLostRoom = mMenuMultiMode->getLobbyError();
    }
    else if(oldMode == MenuMultiplayer && to == RaceMultiplayer && mMenuMultiMode)
    {
        harvested.mController = mMenuMultiMode->getController();
        harvested.mSessionStartInfo = mMenuMultiMode->getSessionStartInfo();
        if(harvested.mController)
            harvested.mController->setEvents(nullptr);
    }
}

template <typename Mode>
bool GameModeSwitcher::buildBehind(const std::shared_ptr<Mode>& mode, Build way, unsigned int trackIndex, bool badge)
{
    mIsModeReady = false;
    switch(way)
    {
    case Build::BehindTrackScreen: mTrackLoadingScreen->show(mContext, badge); break;
    case Build::BehindChampionshipScreen: mChampionshipLoadingScreen->show(trackIndex, mContext, true); break;
    default: mMenuLoadingScreen->show(); break;
    }
    mode->initData(this);
    switch(way)
    {
    case Build::BehindTrackScreen: mTrackLoadingScreen->hide(); break;
    case Build::BehindChampionshipScreen: mChampionshipLoadingScreen->hide(); break;
    default: mMenuLoadingScreen->hide(); break;
    }
    mIsModeReady = true;
    if(loadFailed(*mode))
        return false;
    mode->initCamera();
    return true;
}

void GameModeSwitcher::leaveUnloadedRace()
{
    // The race said why (one critical line); the menu tells the player.
    const std::string why = mRaceMode->getLoadError();
    clear();
    mGameMode = MenuSinglePlayer;
    mMenuMode = mFactory->createMenuMode(mContext, MenuSinglePlayer, ModeSingleMulti);
    buildBehind(mMenuMode, Build::BehindMenuScreen, 0, false);
    mMenuMode->setMessage("The race could not start: " + why + ".");
}

template <typename Mode>
void GameModeSwitcher::buildQuietly(const std::shared_ptr<Mode>& mode)
{
    mIsLoadPassed = false;
    mode->initData(this);
    mode->initCamera();
    mIsLoadPassed = true;
}

GameMode GameModeSwitcher::raceExit(GameMode race) const
{
    switch(race)
    {
    case RaceChampionship:
    {
        // A championship goes on, or shows its new awards, in its own menu.
        const Championship& championship = mContext.getGameState().mChampionship;
        return !championship.mIsFinished || championship.mHasNewAwards ? MenuChampionship : MenuSinglePlayer;
    }
    case RaceTimeTrial: return MenuTimeTrial;
    case RaceMultiplayer: return MenuMultiplayer;
    default: return MenuSinglePlayer;
    }
}

void GameModeSwitcher::build(GameMode oldMode, bool automatic, const Harvest& harvested)
{
    GameState& state = mContext.getGameState();
    const GameMode to = mRequestedMode;
    mIsSwitchRequested = false;

    switch(oldMode)
    {
    case RaceSingle:
        mGameMode = MenuSinglePlayer;
        mMenuMode = mFactory->createMenuMode(mContext, MenuSinglePlayer, Podium);
        buildBehind(mMenuMode, Build::BehindMenuScreen, 0, false);
        return;
    case RaceChampionship:
    {
        mGameMode = raceExit(oldMode);
        if(mGameMode == MenuSinglePlayer)
            mMenuMode = mFactory->createMenuMode(mContext, MenuSinglePlayer, ModeSingleMulti);
        else
            mMenuMode = mFactory->createMenuMode(mContext, MenuChampionship,
                                                 state.mChampionship.mIsFinished ? ChampionshipResults : Podium);
        buildBehind(mMenuMode, Build::BehindMenuScreen, 0, false);
        return;
    }
    case RaceTimeTrial:
        mGameMode = MenuSinglePlayer;
        mMenuMode = mFactory->createMenuMode(mContext, MenuTimeTrial, SelectTrack);
        buildBehind(mMenuMode, Build::BehindMenuScreen, 0, false);
        return;
    case RaceMultiplayer:
        mGameMode = MenuMultiplayer;
        mMenuMultiMode = mFactory->createMenuMultiMode(mContext, harvested.mController, harvested.mSessionStartInfo);
        buildBehind(mMenuMultiMode, Build::BehindMenuScreen, 0, false);
        return;
    default:
        break;
    }

    if((oldMode == MenuSinglePlayer && (to == RaceSingle || to == RaceTimeTrial)))
    {
        mGameMode = to;
        mRaceMode = mFactory->createSinglePlayerMode(mContext);
        mNetworkedRace = nullptr;
        if(!buildBehind(mRaceMode, Build::BehindTrackScreen, 0, to == RaceSingle))
            leaveUnloadedRace();
    }
    else if((oldMode == MenuSinglePlayer || oldMode == MenuChampionship) && to == RaceChampionship)
    {
        // The championship's next track is the entry of "available tracks" it has reached.
        const unsigned int trackIndex = state.mChampionship.mTracksDone;
        const std::vector<std::string> tracks = state.getSTRKartwell().getArrayValue("", "available tracks");
        if(trackIndex >= tracks.size())
        {
            // A catalogue shorter than the championship: never a race on another
            // track. The championship ends there and the main menu comes back.
            logCritical("GameModeSwitcher::frameEnded", "the championship's track " + std::to_string(trackIndex) +
                                                            " is not among the " + std::to_string(tracks.size()) +
                                                            " available tracks; the championship ends");
            state.mChampionship.mIsFinished = true;
            mGameMode = MenuSinglePlayer;
            mMenuMode = mFactory->createMenuMode(mContext, MenuSinglePlayer, ModeSingleMulti);
            buildQuietly(mMenuMode);
            return;
        }
        state.setRaceParameters(tracks[trackIndex], state.mAIStrength);
        mGameMode = RaceChampionship;
        mRaceMode = mFactory->createSinglePlayerMode(mContext);
        mNetworkedRace = nullptr;
        if(!buildBehind(mRaceMode, Build::BehindChampionshipScreen, trackIndex, true))
            leaveUnloadedRace();
    }
    else if(oldMode == MenuSinglePlayer && to == MenuMultiplayer)
    {
        mGameMode = MenuMultiplayer;
        mMenuMultiMode = mFactory->createMenuMultiMode(mContext);
        mIsLoadPassed = false;
        mMenuMultiMode->initData(this);
        mMenuMultiMode->initCamera();
        if(!mMenuMultiMode->isLobbyStarted())
        {
            // No room: back to the main menu's server screen, which says why.
            const std::string why = mMenuMultiMode->getLobbyError();
            clear();
            mGameMode = MenuSinglePlayer;
            mMenuMode = mFactory->createMenuMode(mContext, MenuSinglePlayer, MultiIP);
            mMenuMode->setMessage("Could not enter the room: " + why);
            mMenuMode->initData(this);
            mMenuMode->initCamera();
        }
        mIsLoadPassed = true;
    }
    else if(oldMode == MenuChampionship && to == MenuSinglePlayer)
    {
        // The championship menu stays as it is.
        mGameMode = MenuSinglePlayer;
        mIsModeReady = true;
    }
    else if(oldMode == MenuMultiplayer && to == RaceMultiplayer)
    {
        mGameMode = RaceMultiplayer;
        std::shared_ptr<MultiPlayerMode> race = mFactory->createMultiPlayerMode(mContext, harvested.mController);
        mRaceMode = race;
        mNetworkedRace = race.get();
        // A race that cannot load goes back to the main menu, saying why; its
        // controller goes with it, and leaves the session and the room.
        if(!buildBehind(mRaceMode, Build::BehindTrackScreen, 0, true))
            leaveUnloadedRace();
        else
            race->prepareDataForSession(harvested.mSessionStartInfo);
    }
    else if(oldMode == MenuMultiplayer && to == MenuSinglePlayer)
    {
        state.setRaceParameters("desert track", state.mAIStrength);
        state.setAICountInRace(state.getAICount());
        mGameMode = MenuSinglePlayer;
        // Put out of a room, the player lands on the rooms screen, which says why.
        const bool lost = !harvested.mLostRoom.empty();
        mMenuMode = mFactory->createMenuMode(mContext, MenuSinglePlayer, lost ? MultiIP : ModeSingleMulti);
        if(lost)
            mMenuMode->setMessage("Left the room: " + harvested.mLostRoom);
        buildQuietly(mMenuMode);
    }
    (void)automatic;
}
