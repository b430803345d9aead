// The race's work every frame and every physics step: the camera's field of
// view, the physics, the start lights and beeps, the race display, the sound
// listener and the pause of sound, the lap checks and race positions, the
// direction arrow, the surface sound, the time trial's ghost, and the player's
// weapons and cheats.
#include "race/BaseRaceMode.h"

#include "app/GameModeSwitcher.h"
#include "app/InputContext.h"
#include "app/InputHandler.h"
#include "app/CustomTrayManager.h"
#include "media/MusicProcessor.h"
#include "media/SoundsProcesser.h"
#include "race/UIRace.h"
#include "state/GameState.h"
#include "state/GhostPos.h"
#include "state/LogStep.h"
#include "state/Tools.h"
#include "vehicles/AIUtils.h"
#include "vehicles/Cheats.h"
#include "vehicles/KWAICar.h"
#include "vehicles/KWMultiplayerCar.h"
#include "vehicles/KWPlayerCar.h"
#include "vehicles/Physics.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreSceneNode.h>

#include <OgreLogManager.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace
{
    // The speed a speedometer shows: the aligned velocity times this.
    constexpr float SpeedometerScale = 58.0f;

    // A null vehicle reads as a stopped car (0); otherwise the magnitude is taken, so driving
    // backwards still shows a positive speed, e.g. a velocity of -0.5 gives 29.
    float speedometer(const PhysicsVehicle* vehicle)
    {
        return vehicle ? std::fabs(vehicle->getLinearVelocity() * SpeedometerScale) : 0.0f;
    }

    // Both timers restart together: the lap timer is the running lap clock on the dashboard and
    // the ghost's time base, and the after-finish-line timer decides how long the last lap stays
    // on show.
    void resetLapTimers(KWControllableCar& car)
    {
        car.getLapUtils().getLapTimer().reset();
        car.getLapUtils().getAfterFinishLineTimer().reset();
    }
}

// Maps the nitro step count onto the paired key and value lists through Tools::interpolate; the
// result is taken as degrees by frameStarted.
float BaseRaceMode::interpolateFov(const std::vector<float>& keys, const std::vector<float>& values, float c)
{
    return Tools::interpolate(keys, values, c);
}

// Before the car has a scene node the position falls back to its setup position, so the sound
// listener, checkpoints and statistics still get a point.
void BaseRaceMode::carAxes(const KWBaseCar& car, Ogre::Vector3& position, Ogre::Vector3& up, Ogre::Vector3& forward)
{
    position = car.getCarNode() ? car.getCarNode()->getPosition() : car.getSetup().mPosition;
    up = car.getUpAxis();
    forward = car.getForwardAxis();
}

// Runs before rendering: the field of view and steering pointer are set first, then one timeStep
// call advances the physics, which in turn calls this mode's timeStepBefore and timeStepAfter as a
// listener.
void BaseRaceMode::frameStarted(const Ogre::FrameEvent&)
{
    const LogStep logStep("BaseRaceMode::frameStarted", Ogre::LML_TRIVIAL);
    GameState& state = mModeContext.getGameState();
    const PhysicsVehicle* vehicle = state.getPlayerCar().getPhysicsVehicle();
    if(mCamera)
    {
        // With nitro on, the angle follows the nitro step count; without nitro or without a
        // vehicle it is a fixed 90 degrees.
        const float degrees = vehicle && vehicle->mNitro
                                  ? interpolateFov(mNitroFovKeys, mNitroFovValues, static_cast<float>(vehicle->mNitroSteps))
                                  : 90.0f;
        // Ogre wants radians: 90 degrees becomes 90 * pi / 180, about 1.571.
        mCamera->setFOVy(Ogre::Radian(degrees * Ogre::Math::PI / 180.0f));
    }
    // Without a vehicle the pointer is set to a steering of 0.
    mUIRace->setPointerPosition(vehicle ? vehicle->getSteering() : 0.0f, state.getPlayerCar().mIsBrake);
    if(mPhysics)
        mPhysics->timeStep(state);
}

// Shows the frame rate, feeds the statistics, starts the race (a time trial directly, any other
// race through the start lights), captures input, then refreshes the dashboard unless a dialog is
// visible.
void BaseRaceMode::frameRenderingQueued(const Ogre::FrameEvent& event)
{
    const LogStep logStep("BaseRaceMode::frameRenderingQueued", Ogre::LML_TRIVIAL);
    GameState& state = mModeContext.getGameState();
    KWPlayerCar& player = state.getPlayerCar();
    Ogre::RenderWindow* window = mModeContext.getRenderWindow();
    // The cast truncates the average, e.g. 59.8 shows as "59".
    if(window)
        mUIRace->setMiscTextRight(std::to_string(static_cast<unsigned int>(window->getStatistics().avgFPS)));
    logFrameStatistics(event.timeSinceLastFrame);

    customFrameRenderingQueuedDoBegining();
    if(isTimeTrial())
    {
        // A time trial has no start lights: it starts at the first frame that is not paused.
        if(!state.mRaceStarted && !state.isGamePaused())
        {
            player.raceStarted();
            // The lap timers restart in the same frame mRaceStarted is set, so the shown lap clock
            // begins at zero.
            resetLapTimers(player);
            state.mRaceStarted = true;
        }
    }
    else
        beforeStartSequence();

    // Input is captured before the dialog check below, so it is read even while a dialog is
    // visible.
    if(InputHandler* input = mModeContext.getInputHandler())
        input->getInputContext().capture();
    CustomTrayManager* trays = mModeContext.getTrayManager();
    mUIRace->setShowPausedPanel(state.isGamePaused());
    // While a dialog is visible nothing below runs and the dashboard keeps its last values.
    if(trays && trays->isDialogVisible())
        return;

    const PhysicsVehicle* vehicle = player.getPhysicsVehicle();
    // The revs freeze while paused; speed, lap, gear and position below are still refreshed.
    if(!state.isGamePaused() && vehicle)
        mUIRace->setEngineRPM(vehicle->getEngine().mRevs);
    mUIRace->setCarSpeed(speedometer(vehicle));
    mUIRace->setCurrentLap(static_cast<uint16_t>(player.getCurrentLap()), static_cast<uint16_t>(state.mLapsCount));
    // Until the race has started, or without a vehicle, the gear shows 1.
    mUIRace->setCarGear(state.mRaceStarted && vehicle ? static_cast<unsigned char>(vehicle->getEngine().mGear) : 1);
    // Index 0 is asked for the same way as the player's finishing place in onLapFinished.
    mUIRace->setCarPos(static_cast<uint16_t>(mLapController.getTotalPosition(0)),
                       static_cast<uint16_t>(mLapController.getCarCount()));

    // The position strip: each computer car's icon by its distance to the player.
    mUIRace->hideAIDashboardCars();
    mUIRace->setPlayerDashBoardSkin(state);
    // Slot k on the strip is the car's place in mRacingAICars, not its race position.
    for(size_t k = 0; k < mRacingAICars.size(); ++k)
    {
        const KWAICar& car = *mRacingAICars[k];
        mUIRace->setAIDashBoardSkin(state, static_cast<unsigned int>(k), car.getCharacterName());
        // Both cars' lap number and position within the lap go in, so setDashCarPos can place the
        // icon relative to the player.
        mUIRace->setDashCarPos(static_cast<unsigned int>(k), player.getCurrentLap(),
                               player.getLapUtils().getLapPosition(), car.getCurrentLap(),
                               car.getLapUtils().getLapPosition());
    }

    customFrameRenderingQueuedDo2DUI();
    const LapUtils& laps = player.getLapUtils();
    // Before the start the clock shows this fixed text.
    std::string time = "00:00:00";
    if(state.mRaceStarted)
    {
        // Just past the line the last lap stays on show for three seconds.
        const bool showLast = laps.getAfterFinishLinePassTime() < 3.0f && player.getCurrentLap() > 1;
        // For example, just after crossing into lap 3 the finished lap 2 time shows for 3 seconds;
        // otherwise the lap timer's milliseconds are turned into seconds, e.g. 12345 ms gives
        // 12.345. The lap > 1 test keeps this away from the first lap, which has no finished lap
        // yet.
        time = Tools::SecondsToString(showLast ? laps.getLastLapTime()
                                               : static_cast<float>(laps.getLapTimer().getMilliseconds()) / 1000.0f);
    }
    mUIRace->setRaceTime(time);
}

// Compares the race clock, reset in initMisc, against the on-grid times to show ready, set and go;
// the stages are checked in order, each one calling hideAllStart first, so the latest stage
// reached is what stays shown.
void BaseRaceMode::beforeStartSequence()
{
    GameState& state = mModeContext.getGameState();
    const STRRacecrud& settings = state.getSTRRacecrud();
    const float t = static_cast<float>(state.mRaceTimer.getMilliseconds());
    // The settings hold seconds; the lambda turns them into milliseconds to match the race clock,
    // e.g. 2.5 becomes 2500.
    const auto seconds = [&settings](const char* key) { return settings.getFloatValue("on-grid parameters", key) * 1000.0f; };
    SoundsProcesser& sounds = mModeContext.getSoundsProcesser();
    Ogre::LogManager& log = Ogre::LogManager::getSingleton();

    // "Main.HoldStart": paused as by ESC at the first frame, whatever the race
    // clock says, so that no light is lit yet.
    if(mStartHold == StartHold::BeforeReady && !state.mRaceStarted)
    {
        // The hold pauses at most once: mStartHold moves on to AtGo even if the game was already
        // paused.
        if(!state.isGamePaused())
        {
            state.setGamePaused();
            log.logMessage("[BaseRaceMode::beforeStartSequence]: held before the start lights");
        }
        mStartHold = StartHold::AtGo;
    }
    // Read after the hold, so a pause made in this call already keeps every light below off.
    const bool paused = state.isGamePaused();

    if(!state.mRaceStarted)
    {
        if(t > seconds("ready left start") && !paused)
        {
            mUIRace->setRearViewMirrorPanelShow(false);
            mUIRace->hideAllStart();
            mUIRace->showBeforeStart1();
            sounds.playBeforeStart1();
        }
        if(t > seconds("set left start") && !paused)
        {
            mUIRace->hideAllStart();
            mUIRace->showBeforeStart2();
            sounds.playBeforeStart2();
        }
        if(t > seconds("go left start") && !paused)
        {
            mUIRace->hideAllStart();
            mUIRace->showBeforeStart3();
            sounds.playBeforeStart3();
            // At go every car is started and every lap timer reset, so all lap clocks count from
            // the same moment.
            state.getPlayerCar().raceStarted();
            for(KWAICar* car : mRacingAICars)
                car->raceStarted();
            customFrameRenderingQueuedDoRaceStarted();
            resetLapTimers(state.getPlayerCar());
            // Each of the GameState::AICarCount multiplayer human slots has its timers reset as
            // well.
            for(unsigned int i = 0; i < GameState::AICarCount; ++i)
                resetLapTimers(state.getMultiplayerCarHuman(i));
            for(KWAICar* car : mRacingAICars)
                resetLapTimers(*car);
            state.mRaceStarted = true;
            log.logMessage("[BaseRaceMode::beforeStartSequence]: go");
            // The second half of the hold: the game pauses with the go lights already showing, and
            // the return skips the check below that would hide them.
            if(mStartHold == StartHold::AtGo)
            {
                // The go lights stay for the whole of their length after the pause.
                state.setGamePaused();
                mStartHold = StartHold::None;
                log.logMessage("[BaseRaceMode::beforeStartSequence]: held at go");
                return;
            }
        }
    }
    // This check keeps running after the start: once go plus its length has passed, the lights are
    // hidden and the mirror returns unless the race is finished, e.g. go at 6 s with length 1 s
    // hides them after 7000 ms.
    if(t > seconds("go left start") + seconds("go left length") && !paused)
    {
        mUIRace->hideAllStart();
        if(state.mMirror && !state.mRaceFinished)
            mUIRace->setRearViewMirrorPanelShow(true);
    }
}

// Physics listener before each step: moves the sound listener to the player's car, matches music
// and listener gain to the pause, checks the player's checkpoints, turns the arrow, prepares the
// cars when not paused, then recomputes race positions.
void BaseRaceMode::timeStepBefore(Physics*)
{
    GameState& state = mModeContext.getGameState();
    KWPlayerCar& player = state.getPlayerCar();
    Ogre::Vector3 position, up, forward;
    carAxes(player, position, up, forward);
    SoundsProcesser::setListenerPos(position, up, forward);

    MusicProcessor& music = mModeContext.getMusicProcessor();
    const bool paused = state.isGamePaused();
    // The gain is only switched from exactly 1 to 0 and from exactly 0 to 1, so any other gain set
    // elsewhere is left alone.
    if(paused)
    {
        if(!music.isPaused())
            music.pause();
        if(SoundsProcesser::getListenerGain() == 1.0f)
            SoundsProcesser::setListenerGain(0.0f);
    }
    else
    {
        if(music.isPaused())
            music.play();
        if(SoundsProcesser::getListenerGain() == 0.0f)
            SoundsProcesser::setListenerGain(1.0f);
    }

    // A finished lap reaches onLapFinished from here.
    if(!state.mRaceFinished)
        player.getLapUtils().checkCheckPoints(position, state.mCheatUsed);
    if(state.mArrowNode)
        state.mArrowNode->setOrientation(player.getLapUtils().getArrowOrientation(position, forward));

    if(!paused)
    {
        const bool raceStarted = state.mRaceStarted;
        player.processFrameBeforePhysics(mStaticMeshProcesser, raceStarted);
        // Without physics the computer takes over at once; otherwise only after
        // mComputerDrivesPlayerAfter seconds' worth of started steps, truncated to an int.
        if(mPlayerDriver && (!mPhysics || mPhysics->getStartedSteps() >=
                                              static_cast<int>(mComputerDrivesPlayerAfter * Physics::StepsPerSecond)))
            driveByComputer(player);
        // Each computer car has its checkpoints checked before its physics preparation, as the
        // player's are above.
        for(KWAICar* car : mRacingAICars)
        {
            // After the finish the computer cars drive on without counting laps.
            if(!state.mRaceFinished)
            {
                Ogre::Vector3 carPosition, carUp, carForward;
                carAxes(*car, carPosition, carUp, carForward);
                car->getLapUtils().checkCheckPoints(carPosition, false);
            }
            car->processFrameBeforePhysics(mStaticMeshProcesser, raceStarted);
        }
        customFrameStartedDoProcessFrameBeforePhysics();
    }
    // Positions are recalculated even while paused.
    mLapController.calculateLapPositions();
    // Counts physics steps for the steps-per-second figure in logFrameStatistics.
    ++mStepsSinceStatistics;
}

// After each step, when not paused: engine and surface sounds, and in a started time trial the
// player's pose is stored at the current lap time while the shown ghosts are moved to the stored
// lap's pose at that same time.
void BaseRaceMode::timeStepAfter(Physics*)
{
    GameState& state = mModeContext.getGameState();
    if(!state.isGamePaused())
    {
        state.getPlayerCar().processSounds();
        processSounds();
        if(isTimeTrial() && state.mRaceStarted)
        {
            KWPlayerCar& player = state.getPlayerCar();
            const float t = static_cast<float>(player.getLapUtils().getLapTimer().getMilliseconds()) / 1000.0f;
            mTrialGhost.storePoint(GhostPos(player), t);
            if(mTrialGhost.hasGhost() && state.mGhost)
            {
                const GhostPos pose = mTrialGhost.getInterpolatedPoint(t);
                for(KWBaseGraphicsVehicle* ghost : {&mGhostCarStored, &mGhostCarNew})
                {
                    // Only ghosts that are shown and already have a scene node are moved.
                    if(isGhostCarShown(*ghost) && ghost->getCarNode())
                        ghost->repositionVehicle(pose.mBodyPosition, pose.mBodyOrientation, pose.mWheelPositions,
                                                 pose.mWheelOrientations);
                }
            }
        }
    }
    customFrameStartedDoProcessFrameAfterPhysics();
}

void BaseRaceMode::driveByComputer(KWPlayerCar& player)
{
    PhysicsVehicle* vehicle = player.getPhysicsVehicle();
    // Without a vehicle or its setup the computer driver does nothing this step.
    if(!vehicle || !vehicle->getVehicleSetup())
        return;
    // As a computer car's driver: before the start its network runs but drives nothing.
    mPlayerDriver->performAICorrection(&player, vehicle, mModeContext.getGameState(), *vehicle->getVehicleSetup(),
                                       mPhysics ? mPhysics->getStartedSteps() : 0);
}

void BaseRaceMode::processSounds()
{
    SoundsProcesser& sounds = mModeContext.getSoundsProcesser();
    const PhysicsVehicle* vehicle = mModeContext.getGameState().getPlayerCar().getPhysicsVehicle();
    // Wheel 1 is a back wheel.
    const int surface = vehicle ? vehicle->getWheels().getWheelTerainIndex(1) : -1;
    // The surface sound plays only while the car reports a front or back collision and wheel 1 is
    // on a known surface (not -1); otherwise all surface sounds stop.
    if(vehicle && (vehicle->getFrontCollision() || vehicle->getBackCollision()) && surface != -1)
    {
        const float speed = speedometer(vehicle);
        // Slip is the gap between the wheel's absolute velocity and the speed, e.g. 40 and 30 give
        // 10.
        const float slip = std::fabs(std::fabs(vehicle->getWheels().getWheelVelocity(1)) - speed);
        sounds.playSurface(static_cast<unsigned int>(surface), slip, speed);
    }
    else
        sounds.stopSoundSurfaces();
}

void BaseRaceMode::createBurnByPlayer()
{
    // The sound plays even when mCheats is absent.
    if(mCheats)
        mCheats->createBurnByPlayer(mModeContext.getGameState().getPlayerCar().getPhysicsVehicle());
    mModeContext.getSoundsProcesser().playCheatBurn();
}

void BaseRaceMode::createBombByPlayer()
{
    if(mCheats)
        mCheats->createBombByPlayer(mModeContext.getGameState().getPlayerCar().getPhysicsVehicle());
    mModeContext.getSoundsProcesser().playCheatBomb();
}

void BaseRaceMode::nitroByPlayer()
{
}

void BaseRaceMode::cheatByPlayer(bool on, InputKeyMapping cheat)
{
    mUIRace->setVisibleCheat(on, cheat);
}

// Adds each frame's time until the total reaches mStatisticsInterval seconds, then logs the
// averages and the player's position and starts over; an interval of zero or less, or no camera,
// turns it off.
void BaseRaceMode::logFrameStatistics(float seconds)
{
    if(mStatisticsInterval <= 0.0f || !mCamera)
        return;
    // The first frame of the race on screen waited for the whole loading.
    if(mStatisticsSkipFrame)
    {
        mStatisticsSkipFrame = false;
        return;
    }
    // Frames are counted only after the skipped first frame.
    ++mStatisticsFrames;
    mStatisticsSeconds += seconds;
    mStatisticsWorst = std::max(mStatisticsWorst, seconds);
    if(mStatisticsSeconds < mStatisticsInterval)
        return;
    // For example, 120 frames over 2.0 s give an average of 0.0167 s, logged as 16.7 ms and 60.0
    // frames per second.
    const float average = mStatisticsSeconds / static_cast<float>(mStatisticsFrames);
    std::ostringstream line;
    line.setf(std::ios::fixed);
    line.precision(1);
    line << "[BaseRaceMode::frameStatistics]: average frame " << average * 1000.0f << " ms ("
         << 1.0f / average << " frames per second), worst frame " << mStatisticsWorst * 1000.0f << " ms, physics "
         << static_cast<float>(mStepsSinceStatistics) / mStatisticsSeconds << " steps per second, "
         << mLapController.getCarCount() << " cars";
    Ogre::LogManager::getSingleton().logMessage(line.str());
    // Where the player's car is, so that a run can tell the car was driven.
    const KWPlayerCar& player = mModeContext.getGameState().getPlayerCar();
    Ogre::Vector3 position, up, forward;
    carAxes(player, position, up, forward);
    std::ostringstream where;
    where.setf(std::ios::fixed);
    where.precision(1);
    where << "[BaseRaceMode::frameStatistics]: player's car at " << position.x << " " << position.y << " "
          << position.z << ", speed " << speedometer(player.getPhysicsVehicle());
    Ogre::LogManager::getSingleton().logMessage(where.str());
    customLogFrameStatistics();
    resetFrameStatistics();
}

// mStatisticsSkipFrame is not touched here, so only the very first frame is ever skipped.
void BaseRaceMode::resetFrameStatistics()
{
    mStatisticsFrames = 0;
    mStatisticsSeconds = 0.0f;
    mStatisticsWorst = 0.0f;
    mStepsSinceStatistics = 0;
}
