// The networked race's work every physics step and every frame: the remote
// cars' own step, the exchange of car states and weapon messages with the
// controller, received states applied to the remote cars, the start hold and
// the ping, the start of the remote cars and their dashboard icons.
#include "net/MultiPlayerMode.h"

#include "net/MultiplayerController.h"
#include "net/MultiplayerRaceRules.h"
#include "race/UIRace.h"
#include "state/Conversions.h"
#include "state/GameState.h"
#include "state/PlayerNames.h"
#include "vehicles/Cheats.h"
#include "vehicles/KWAICar.h"
#include "vehicles/KWMultiplayerCar.h"
#include "vehicles/KWPlayerCar.h"
#include "vehicles/PhysicsVehicle.h"

#include <OgreLogManager.h>

#include <iomanip>
#include <sstream>

// A packet the controller takes is a state the car takes, laps and all.
static_assert(KWMultiplayerCar::MaxLap == MultiplayerController::MaxLap, "one bound for the laps a car reports");

namespace
{
    // A car's state as this client sends it: the controller stamps it.
    MultiplayerSessionData stateOf(const KWControllableCar& car)
    {
        MultiplayerSessionData data;
        data.position = car.getSetup().mPosition;
        data.rotation = car.getSetup().mOrientation;
        data.velocity = car.getLinearImpulse();
        data.angularVelocity = car.getAngularImpulse();
        data.isAcc = car.mIsAcc;
        data.isBrake = car.mIsBrake;
        data.steering = car.getPhysicsVehicle() ? car.getPhysicsVehicle()->getSteering() : 0.0f;
        data.timestamp = 0;
        data.lap = car.getLapUtils().getCurrentLap();
        data.lapPosition = car.getLapUtils().getLapPosition();
        return data;
    }

    KWMultiplayerCar::NetworkState networkState(const MultiplayerSessionData& record)
    {
        KWMultiplayerCar::NetworkState state;
        state.timestamp = record.timestamp;
        state.position = record.position;
        state.rotation = record.rotation;
        state.velocity = record.velocity;
        state.angularVelocity = record.angularVelocity;
        state.steering = record.steering;
        state.lap = record.lap;
        state.lapPosition = record.lapPosition;
        return state;
    }

    bool takeMark(std::set<std::string>& marks, const std::string* player)
    {
        return player && marks.erase(*player) > 0;
    }
}

void MultiPlayerMode::customFrameStartedDoProcessFrameBeforePhysics()
{
    if(!mIsSessionPrepared)
        return;
    GameState& state = mModeContext.getGameState();
    const auto checkLaps = [&state](KWMultiplayerCar& car) {
        // Remote cars count their laps here from where the network puts them.
        if(state.mRaceFinished)
            return;
        Ogre::Vector3 position, up, forward;
        carAxes(car, position, up, forward);
        car.getLapUtils().checkCheckPoints(position, false);
    };
    for(KWMultiplayerCar* car : networkAICars())
    {
        car->processFrameBeforePhysics(mStaticMeshProcesser, state.mRaceStarted);
        checkLaps(*car);
    }
    for(KWMultiplayerCar* car : remoteHumanCars())
    {
        checkLaps(*car);
        car->processFrameBeforePhysics(mStaticMeshProcesser, state.mRaceStarted);
    }
}

void MultiPlayerMode::customFrameStartedDoProcessFrameAfterPhysics()
{
    if(!mController)
        return;
    const std::pair<bool*, float> pending[] = {
        {&mIsBurnPending, BurnCode}, {&mIsBombPending, BombCode}, {&mIsNitroPending, NitroCode}};
    for(const auto& [flag, code] : pending)
    {
        if(!*flag)
            continue;
        *flag = false;
        MultiplayerLobbyData message;
        message.type = MultiplayerLobbyData::RemoteCheat;
        message.totalTime = code;
        message.bestTime = 0.0f;
        // Lost when every try fails: the others then never see that weapon.
        sendLobbyMessage(message, false, MessageTries);
    }

    // Every event of the network runs inside this call, between two physics steps.
    mController->receiveData();

    if(!mIsSessionPrepared)
        return;
    checkRoomLost();
    GameState& state = mModeContext.getGameState();
    std::vector<MultiplayerSessionData> aiCars;
    for(KWAICar* car : mRacingAICars)
        aiCars.push_back(stateOf(*car));
    mController->updateSessionData(stateOf(state.getPlayerCar()), aiCars);
}

void MultiPlayerMode::onSessionUpdate(const std::map<std::string, MultiplayerSessionData>& players,
                                      const std::vector<MultiplayerSessionData>& aiCars, bool localIsHost)
{
    if(!mIsSessionPrepared)
        return;
    GameState& state = mModeContext.getGameState();
    const unsigned count = state.getMultiplayerCountAI();
    // The host's records belong to the cars only when there is one for each.
    if(!localIsHost && count != 0 && aiCars.size() == count)
    {
        for(unsigned i = 0; i < count; ++i)
        {
            KWMultiplayerCar& car = state.getMultiplayerCarAI(i);
            if(car.getPhysicsVehicle())
                applyState(car, aiCars[i], nullptr);
        }
    }
    for(const auto& [name, record] : players)
    {
        KWMultiplayerCar* car = state.getMultiplayerCarHuman(name);
        if(car && car->getPhysicsVehicle())
            applyState(*car, record, &name);
    }
}

void MultiPlayerMode::applyState(KWMultiplayerCar& car, const MultiplayerSessionData& record,
                                 const std::string* player)
{
    GameState& state = mModeContext.getGameState();
    // Judged by the car: a state no game could send, or one not newer than the
    // last applied (late or repeated on the way), changes nothing at all.
    const unsigned dropped = car.getDroppedStates();
    if(!car.acceptState(networkState(record), &mStaticMeshProcesser, state.mLapsCount))
    {
        // Bounded: a peer that sends broken states with every update fills no log.
        if(car.getDroppedStates() != dropped)
            noteRefusal("MultiPlayerMode::onSessionUpdate", player ? sanitizePlayerName(*player) : car.getLogName(),
                        car.getLastRefusal().kind,
                        car.getLastRefusal().line);
        return;
    }
    const bool burn = takeMark(mBurnPlayers, player);
    const bool bomb = takeMark(mBombPlayers, player);
    const bool nitro = takeMark(mNitroPlayers, player);

    PhysicsVehicle* vehicle = car.getPhysicsVehicle();
    const Ogre::Vector3 live = car.getSetup().mPosition;
    if(MultiplayerRaceRules::movesAtOnce(live, record.position) || burn || bomb || nitro)
    {
        // The weapon leaves from where the sender fired it.
        car.repositionVehicle(record.position, record.rotation);
        car.setModelImpulse(record.velocity, record.angularVelocity);
        if(burn && mCheats)
            mCheats->createBurnByPlayer(vehicle);
        if(bomb && mCheats)
            mCheats->createBombByPlayer(vehicle);
        if(nitro)
            vehicle->mNitro = true;
    }
    else
    {
        const MultiplayerRaceRules::Momentum momentum = MultiplayerRaceRules::correction(
            record, live, car.getSetup().mOrientation, car.getSetup().mMass, state.mSendInterval);
        car.setModelImpulse(momentum.linear, momentum.angular);
    }
    car.mIsAcc = record.isAcc;
    car.mIsBrake = record.isBrake;
    vehicle->setSteering(record.steering);
}

void MultiPlayerMode::customFrameRenderingQueuedDoBegining()
{
    if(!mController)
        return;
    GameState& state = mModeContext.getGameState();
    // The start lights run against the race timer: held at 0 until the session's start delay.
    if(!mController->isStartDelayPassed())
        state.mRaceTimer.reset();
    const unsigned sessionPing = mController->getSessionPing();
    mUIRace->setShowMiscText(true);
    mUIRace->setMiscText(Conversions::JxToString(mController->getLobbyPing()) + "/" +
                             Conversions::JxToString(sessionPing),
                         pingToColor(sessionPing));
}

void MultiPlayerMode::customFrameRenderingQueuedDoRaceStarted()
{
    for(KWMultiplayerCar* car : networkAICars())
        car->raceStarted();
    for(KWMultiplayerCar* car : remoteHumanCars())
        car->raceStarted();
}

void MultiPlayerMode::customFrameRenderingQueuedDo2DUI()
{
    GameState& state = mModeContext.getGameState();
    const KWPlayerCar& player = state.getPlayerCar();
    const uint32_t lap = player.getLapUtils().getCurrentLap();
    const float lapPosition = player.getLapUtils().getLapPosition();
    const auto place = [&](unsigned index, const KWMultiplayerCar& car) {
        if(index >= GameState::AICarCount)
            return;
        mUIRace->setAIDashBoardSkin(state, index, car.getCharacterName());
        mUIRace->setDashCarPos(index, lap, lapPosition, car.getCurrentLap(), car.getLapUtils().getLapPosition());
    };
    const unsigned local = aiCountInRace();
    const unsigned networked = state.getMultiplayerCountAI();
    for(unsigned i = 0; i < networked; ++i)
    {
        const KWMultiplayerCar& car = state.getMultiplayerCarAI(i);
        if(car.getPhysicsVehicle())
            place(local + i, car);
    }
    unsigned k = 0;
    for(const KWMultiplayerCar* car : remoteHumanCars())
        place(local + networked + k++, *car);
}

void MultiPlayerMode::customLogFrameStatistics()
{
    // Where every other car is, so that a run can tell the network moved them.
    GameState& state = mModeContext.getGameState();
    std::ostringstream line;
    line << std::fixed << std::setprecision(1) << "[MultiPlayerMode::frameStatistics]:";
    for(const std::string& name : state.getMultiplayerCarHumanNames())
    {
        const KWMultiplayerCar* car = state.getMultiplayerCarHuman(name);
        if(!car || !car->getPhysicsVehicle())
            continue;
        const Ogre::Vector3& p = car->getSetup().mPosition;
        line << " player " << sanitizePlayerName(name) << " at " << p.x << " " << p.y << " " << p.z << " lap "
             << car->getCurrentLap() << ";";
    }
    // The computer cars, networked on a guest and driven here on the host, with
    // their laps: they drive on past the race's last lap while others race.
    std::vector<const KWBaseCar*> computers;
    for(const KWMultiplayerCar* car : networkAICars())
        computers.push_back(car);
    for(const KWAICar* car : mRacingAICars)
        computers.push_back(car);
    for(size_t i = 0; i < computers.size(); ++i)
    {
        const Ogre::Vector3& p = computers[i]->getSetup().mPosition;
        line << " computer car " << i << " at " << p.x << " " << p.y << " " << p.z << " lap "
             << computers[i]->getCurrentLap() << ";";
    }
    if(mController)
        line << " ping " << mController->getLobbyPing() << "/" << mController->getSessionPing() << " ms";
    Ogre::LogManager::getSingleton().logMessage(line.str());
}
