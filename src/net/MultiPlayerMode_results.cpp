// The networked race's results and events: the local player's laps and finish,
// the computer cars' finishes on the host, the finish of the race on this
// client, the lobby messages of the race (chat, finishes, weapons), players who
// leave the session and the room's events on the message panel. Every peer
// message is checked here against the race it claims to be part of.
#include "net/MultiPlayerMode.h"

#include "net/MultiplayerController.h"
#include "race/UIRace.h"
#include "state/GameLog.h"
#include "state/GameState.h"
#include "state/PlayerNames.h"
#include "state/Tools.h"
#include "vehicles/KWAICar.h"
#include "vehicles/KWMultiplayerCar.h"
#include "vehicles/KWPlayerCar.h"

#include <OgreLogManager.h>

#include <algorithm>
#include <cmath>

namespace
{
    const Ogre::ColourValue Red(1.0f, 0.0f, 0.0f, 1.0f);
    const Ogre::ColourValue Green(0.0f, 1.0f, 0.0f, 1.0f);
    const Ogre::ColourValue Blue(0.0f, 0.0f, 1.0f, 1.0f);
    const Ogre::ColourValue White(1.0f, 1.0f, 1.0f, 1.0f);

    void logLine(const std::string& text)
    {
        Ogre::LogManager::getSingleton().logMessage(text);
    }
}

void MultiPlayerMode::addMessage(const std::string& text, const Ogre::ColourValue& colour)
{
    mUIRace->addMiscPanelText(text, colour);
}

void MultiPlayerMode::addPeerMessage(const std::string& sender, const std::string& text,
                                     const Ogre::ColourValue& colour, const char* topic)
{
    mUIRace->addMiscPanelText(text, colour, !mController);
    if(mController)
        mController->logPeerLine("UIRace::addMiscPanelText", sender, text, topic);
}

Ogre::ColourValue MultiPlayerMode::trackColour() const
{
    const GameState& state = mModeContext.getGameState();
    return state.getSTRKartwell().getTrackTimeTrialColor(state.mTrackName);
}

bool MultiPlayerMode::isRemoteRacer(const std::string& name) const
{
    const std::vector<std::string>& names = mSessionStartInfo.humanNames;
    const auto found = std::find(names.begin(), names.end(), name);
    return found != names.end() && static_cast<unsigned>(found - names.begin()) != mSessionStartInfo.localGridIndex;
}

void MultiPlayerMode::onLapFinished()
{
    GameState& state = mModeContext.getGameState();
    const KWPlayerCar& player = state.getPlayerCar();
    const LapUtils& laps = player.getLapUtils();
    if(laps.getCurrentLap() == 0)
        return;
    const unsigned lap = laps.getCurrentLap() - 1;
    // Laps driven after the finish are not reported.
    if(lap > state.mLapsCount)
        return;
    addMessage("Lap finished " + std::to_string(lap) + ": [" + Tools::SecondsToString(laps.getLastLapTime()) + "]",
               trackColour());
    logLine("[MultiPlayerMode::onLapFinished]: lap " + std::to_string(lap) + " in " +
            Tools::SecondsToString(laps.getLastLapTime()));
    if(lap != state.mLapsCount)
        return;

    const float best = laps.getBestLapTime();
    if(state.updateHiscores(player.getCharacterName(), state.mPlayerName, best))
        addMessage("Track record updated: [" + Tools::SecondsToString(best) + "]", Red);
    const float total = laps.getTotalTime();
    MultiplayerLobbyData message;
    message.type = MultiplayerLobbyData::PlayerFinished;
    message.characterName = player.getCharacterName();
    message.bestTime = best;
    message.totalTime = total;
    // Alone (no controller) there is nobody to tell.
    if(mController && (mRoomLost || !sendLobbyMessage(message, false, MessageTries)))
    {
        // Out of the room (or the connection to the lobby gone) the finish
        // reaches nobody, and the player is told so. The race then waits for
        // nobody and ends with the player's finish; in the room it cannot end
        // by itself, as the others never hear of it, until the room is lost.
        addMessage("Error sending finish data!!!", Red);
        mUnsentFinish = total;
        if(mRoomLost)
            finishUnsent();
        else
            checkRoomLost();
        if(!mRoomLost)
            logCritical("MultiPlayerMode::onLapFinished", "the finish could not be sent; the race does not end by itself");
        return;
    }
    addMessage("Final lap finished: [" + Tools::SecondsToString(total) + "]", trackColour());
    logLine("[MultiPlayerMode::onLapFinished]: finished in " + Tools::SecondsToString(total));
    mResults.localFinished(total);
    checkRaceFinished();
}

void MultiPlayerMode::finishUnsent()
{
    if(!mUnsentFinish)
        return;
    logLine("[MultiPlayerMode::onLapFinished]: finished in " + Tools::SecondsToString(*mUnsentFinish) +
            ", out of the room: nobody was told");
    mResults.localFinished(*mUnsentFinish);
    mUnsentFinish.reset();
    checkRaceFinished();
}

void MultiPlayerMode::onRaceFinishedByAI(KWAICar& car)
{
    MultiplayerLobbyData message;
    message.type = MultiplayerLobbyData::AIFinished;
    message.totalTime = car.getLapUtils().getTotalTime();
    message.bestTime = 0.0f;
    // A computer car's finish names no character: only a player's enters the hiscores.
    message.characterName.clear();
    logLine("[MultiPlayerMode::onRaceFinishedByAI]: a computer car finished in " +
            Tools::SecondsToString(message.totalTime));
    // The host hears its own message back, as every guest does; alone it keeps it.
    if(mController)
        sendLobbyMessage(message, true, MessageTries);
    else
        recordAIFinish(message.totalTime);
}

void MultiPlayerMode::recordAIFinish(float totalTime)
{
    addMessage("Race finished by AI: " + Tools::SecondsToString(totalTime), trackColour());
    logLine("[MultiPlayerMode::recordAIFinish]: a computer car finished in " + Tools::SecondsToString(totalTime));
    // The race is not decided again: the computer cars' finishes only place the player.
    mResults.aiFinished(totalTime);
}

void MultiPlayerMode::checkRaceFinished()
{
    GameState& state = mModeContext.getGameState();
    if(!mResults.isOver() || state.mRaceFinished)
        return;
    const unsigned position = mResults.localPosition();
    logLine("[MultiPlayerMode::checkRaceFinished]: the race is over, finished " + UIRace::ordinal(position) +
            ", race time " + Tools::SecondsToString(mResults.shownRaceTime()));
    finishRace(mResults.shownRaceTime(), position);
}

void MultiPlayerMode::checkRoomLost()
{
    if(mRoomLost || !mController || mController->isInLobbyRoom())
        return;
    mRoomLost = true;
    logLine("[MultiPlayerMode::checkRoomLost]: out of the room: no finish arrives any more, the race waits for "
            "nobody but the player");
    const std::vector<std::string>& names = mSessionStartInfo.humanNames;
    for(size_t k = 0; k < names.size(); ++k)
    {
        if(k != mSessionStartInfo.localGridIndex && mResults.isWaitingFor(names[k]))
            mResults.playerQuit(names[k]);
    }
    finishUnsent();
    checkRaceFinished();
}

void MultiPlayerMode::stopWaitingFor(const std::string& name)
{
    if(!isRemoteRacer(name) || !mResults.isWaitingFor(name))
        return;
    logLine("[MultiPlayerMode::stopWaitingFor]: [" + sanitizePlayerName(name) +
            "] is out of the room: its finish cannot arrive, the race no longer waits for it");
    mResults.playerQuit(name);
    checkRaceFinished();
}

void MultiPlayerMode::onLobbyMessage(const std::string& sender, const MultiplayerLobbyData& data)
{
    switch(data.type)
    {
    case MultiplayerLobbyData::RoomState:
        // Room state without text (a player's readiness) means nothing in a race.
        if(!data.playerMessage.empty())
            addPeerMessage(sender, sender + ": " + data.playerMessage, Green, "chat lines");
        return;
    case MultiplayerLobbyData::PlayerFinished:
        onPlayerFinishedMessage(sender, data);
        return;
    case MultiplayerLobbyData::AIFinished:
        // Only the host drives computer cars, and the race has so many of them.
        if(mRaceHostName.empty() || sender != mRaceHostName || !std::isfinite(data.totalTime) ||
           data.totalTime < 0.0f || mResults.getAIFinishCount() >= mSessionStartInfo.aiCharacters.size())
        {
            noteRefusal("MultiPlayerMode::onLobbyMessage", sanitizePlayerName(sender), "a computer car's finish ignored",
                        "a computer car's finish from [" + sanitizePlayerName(sender) + "] ignored");
            return;
        }
        recordAIFinish(data.totalTime);
        return;
    case MultiplayerLobbyData::RemoteCheat:
        if(!isRemoteRacer(sender))
            return;
        if(data.totalTime == BurnCode)
            mBurnPlayers.insert(sender);
        else if(data.totalTime == BombCode)
            mBombPlayers.insert(sender);
        else if(data.totalTime == NitroCode)
            mNitroPlayers.insert(sender);
        return;
    default:
        return;
    }
}

void MultiPlayerMode::onPlayerFinishedMessage(const std::string& sender, const MultiplayerLobbyData& data)
{
    // A finish counts from the humans of this race alone, with a time a race can take.
    if(!isRemoteRacer(sender) || !std::isfinite(data.totalTime) || data.totalTime < 0.0f)
    {
        noteRefusal("MultiPlayerMode::onLobbyMessage", sanitizePlayerName(sender), "a finish ignored",
                    "a finish from [" + sanitizePlayerName(sender) + "] ignored");
        return;
    }
    addPeerMessage(sender, "Race finished by [" + sender + "]: " + Tools::SecondsToString(data.totalTime),
                   trackColour(), "finishes");
    // The hiscore table keeps names and times as its lists can hold them.
    GameState& state = mModeContext.getGameState();
    const bool storable = std::isfinite(data.bestTime) && data.bestTime > 0.0f && !sender.empty() &&
                          sanitizePlayerName(sender) == sender;
    if(storable && state.updateHiscores(data.characterName, sender, data.bestTime))
        addPeerMessage(sender, "Track record updated: [" + Tools::SecondsToString(data.bestTime) + "] by " + sender,
                       Red, "records");
    mResults.playerFinished(sender, data.totalTime);
    checkRaceFinished();
}

void MultiPlayerMode::removeCar(KWMultiplayerCar& car)
{
    GameState& state = mModeContext.getGameState();
    // The chase camera goes back to the player when the car it followed leaves.
    if(car.mCameraMan)
    {
        state.getPlayerCar().mCameraMan = car.mCameraMan;
        car.mCameraMan = nullptr;
    }
    mLapController.removeCar(&car);
    if(mSceneMgr)
        car.removeFromScene(mSceneMgr, mCheats.get());
    car.deinitSounds();
}

void MultiPlayerMode::removeRemoteHuman(const std::string& name)
{
    GameState& state = mModeContext.getGameState();
    KWMultiplayerCar* car = state.getMultiplayerCarHuman(name);
    if(!car)
        return;
    if(car->getPhysicsVehicle())
        removeCar(*car);
    state.removeMultiplayerCarHuman(name);
    mBurnPlayers.erase(name);
    mBombPlayers.erase(name);
    mNitroPlayers.erase(name);
}

void MultiPlayerMode::removeNetworkAICars()
{
    GameState& state = mModeContext.getGameState();
    for(KWMultiplayerCar* car : networkAICars())
        removeCar(*car);
    state.setMultiplayerCountAI(0);
}

void MultiPlayerMode::onPlayerQuitSession(const std::string& name, bool quitterIsHost)
{
    addMessage((quitterIsHost ? "Host player quit session: [" : "Player quit session: [") + name + "]", Red);
    logLine("[MultiPlayerMode::onPlayerQuitSession]: [" + sanitizePlayerName(name) + "]" +
            (quitterIsHost ? ", the host" : ""));

    const std::vector<std::string>& names = mSessionStartInfo.humanNames;
    const bool self =
        mSessionStartInfo.localGridIndex < names.size() && names[mSessionStartInfo.localGridIndex] == name;
    // Our own session ended (lost, or ended by the host): nobody's car will
    // move again, and the race waits for nobody.
    const std::vector<std::string> leaving = self ? mModeContext.getGameState().getMultiplayerCarHumanNames()
                                                  : std::vector<std::string>{name};
    for(const std::string& player : leaving)
        removeRemoteHuman(player);
    if(quitterIsHost || self)
        removeNetworkAICars();
    if(self)
    {
        for(size_t k = 0; k < names.size(); ++k)
        {
            if(k != mSessionStartInfo.localGridIndex)
                mResults.playerQuit(names[k]);
        }
    }
    else
        mResults.playerQuit(name);
    checkRaceFinished();
}

void MultiPlayerMode::onError(const std::string& text)
{
    addMessage("Error: [" + text + "]", White);
}

void MultiPlayerMode::onRoomClosed(const std::string& name)
{
    addMessage("Room closed: [" + name + "]", Red);
}

void MultiPlayerMode::onPlayerEjected(const std::string& name)
{
    addMessage("Player ejected: [" + name + "]", Red);
    stopWaitingFor(name);
}

void MultiPlayerMode::onNewHost(const std::string& name)
{
    addMessage("New host: [" + name + "]", Red);
}

void MultiPlayerMode::onPlayerLeft(const std::string& name)
{
    addMessage("Player left lobby: [" + name + "]", Red);
    // Its car stays on the track as the session moves it.
    stopWaitingFor(name);
}

void MultiPlayerMode::onPlayerAddedToSession(const std::string& name)
{
    addMessage("Player added to session: [" + name + "]", White);
}

void MultiPlayerMode::onPlayerJoined(const std::string& name)
{
    addMessage("Player joined lobby: [" + name + "]", Blue);
}
