// The player's laps: the lap message; in a time trial the best lap, the ghost
// and, on the point-to-point track, the way back to the start; on a race's
// last lap the finish, the finish camera and the hiscore.
#include "race/BaseRaceMode.h"

#include "race/UIRace.h"
#include "state/GameState.h"
#include "state/Tools.h"
#include "vehicles/KWPlayerCar.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreCamera.h>
#include <OgreLogManager.h>
#include <OgreSceneNode.h>

void BaseRaceMode::onLapFinished()
{
    GameState& state = mModeContext.getGameState();
    KWPlayerCar& player = state.getPlayerCar();
    const LapUtils& laps = player.getLapUtils();
    const unsigned int lap = laps.getCurrentLap() - 1;
    const bool timeTrial = isTimeTrial();
    if(!timeTrial && lap > state.mLapsCount)
        return;

    const Ogre::ColourValue colour = state.getSTRKartwell().getTrackTimeTrialColor(state.mTrackName);
    const float best = laps.getBestLapTime();
    mUIRace->addMiscPanelText(
        "Lap finished " + std::to_string(lap) + ": [" + Tools::SecondsToString(laps.getLastLapTime()) + "]", colour);
    Ogre::LogManager& log = Ogre::LogManager::getSingleton();
    log.logMessage("[BaseRaceMode::onLapFinished]: lap " + std::to_string(lap) + " in " +
                   Tools::SecondsToString(laps.getLastLapTime()));

    if(timeTrial)
    {
        mUIRace->setMiscText(Tools::SecondsToString(best), Ogre::ColourValue::White);
        mUIRace->setShowMiscText(true);
        if(state.mGhost)
        {
            if(mTrialGhost.lapFinished(best, state.mUserDir, state.isSupercar(), mGhostCarNew.getCharacterName()))
            {
                // From now on the replay is the player's own lap.
                log.logMessage("[BaseRaceMode::onLapFinished]: the lap is the new ghost");
                showGhostCar(mGhostCarStored, false);
                showGhostCar(mGhostCarNew, true);
            }
            else if(!isGhostCarShown(mGhostCarNew))
                showGhostCar(mGhostCarStored, true);
        }
        if(state.mIsLugeTrack)
        {
            if(PhysicsVehicle* vehicle = player.getPhysicsVehicle())
                vehicle->repositionToStart();
        }
        return;
    }

    if(lap != state.mLapsCount)
        return;
    finishRace(laps.getTotalTime(), mLapController.getTotalPosition(0));
    const bool record = state.updateHiscores(player.getCharacterName(), state.mPlayerName, best);
    if(record)
        mUIRace->addMiscPanelText("Track record updated: [" + Tools::SecondsToString(best) + "]",
                                  Ogre::ColourValue::Red);
    log.logMessage(
        "[BaseRaceMode::onLapFinished]: finished " + UIRace::ordinal(mLapController.getTotalPosition(0)) + " in " +
        Tools::SecondsToString(laps.getTotalTime()) + ", best lap " + Tools::SecondsToString(best) +
        (record ? ", a track record" : ""));
}

void BaseRaceMode::finishRace(float shownTime, unsigned int position)
{
    GameState& state = mModeContext.getGameState();
    // Ten seconds from now the switcher leaves the race for the results.
    state.mFinishTimer.reset();
    mUIRace->addMiscPanelText("Race finished: [" + Tools::SecondsToString(shownTime) + "]",
                              state.getSTRKartwell().getTrackTimeTrialColor(state.mTrackName));
    // The camera stands still at the finish and turns to follow the car.
    state.getPlayerCar().mCameraAttached = false;
    // The camera hangs from the node the camera man moved; that node goes to the finish.
    if(Ogre::SceneNode* node = mCamera ? mCamera->getParentSceneNode() : nullptr)
        node->setPosition(state.getSTRKartwell().getFinishCameraPos(state.mTrackName));
    mUIRace->setRearViewMirrorPanelShow(false);
    mUIRace->setVisibleFinishSign(true, position);
    state.mRaceFinished = true;
}

void BaseRaceMode::showGhostCar(KWBaseGraphicsVehicle& ghost, bool visible)
{
    (&ghost == &mGhostCarStored ? mGhostCarStoredShown : mGhostCarNewShown) = visible;
    ghost.setVisibility(visible);
}

bool BaseRaceMode::isGhostCarShown(const KWBaseGraphicsVehicle& ghost) const
{
    return &ghost == &mGhostCarStored ? mGhostCarStoredShown : mGhostCarNewShown;
}
