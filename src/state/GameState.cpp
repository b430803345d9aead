/*
 * Builds every car through the factory, keeps counts and options inside their ranges, derives the
 * sky colour from the track and gamma, pauses the race and gives remote players cars. Pausing and
 * resuming act on the engine controllers' time factor, the race clock, the player's lap clock and
 * the lap clocks of the first mAICountInRace computer cars, so that count should not change
 * between the two calls. mMultiplayerHumanSlots maps each remote name to an index into the human
 * multiplayer cars until the name is removed or the table is cleared.
 */
#include "state/GameState.h"

#include "state/CarFactory.h"
#include "state/Conversions.h"
// The cars' lap clocks are reached through inline accessors; no car code is linked.
#include "vehicles/InitialVehicleSetup.h"
#include "vehicles/KWAICar.h"
#include "vehicles/KWMultiplayerCar.h"
#include "vehicles/KWPlayerCar.h"

#include <OgreControllerManager.h>
#include <OgreLogManager.h>

#include <algorithm>
#include <cmath>

// mNickName copies mPlayerName, which is declared earlier and so already holds its default; each
// of the eleven slots gets one computer car and two multiplayer cars.
GameState::GameState(const CarFactory& cars) : mNickName(mPlayerName), mPlayerCar(cars.createPlayerCar())
{
    for(unsigned int i = 0; i < AICarCount; ++i)
    {
        mAICars[i] = cars.createAICar();
        mMultiplayerCarsAI[i] = cars.createMultiplayerCar();
        mMultiplayerCarsHuman[i] = cars.createMultiplayerCar();
    }
    mPlayerData.mFruit.assign(TrophyCount, false);
    setDefaultKeyCodeMappers();
}

GameState::~GameState() = default;

void GameState::setAICount(unsigned int count)
{
    // Between three and eleven opponents: 0 becomes 3 and 20 becomes 11.
    mAICount = std::clamp(count, 3u, AICarCount);
}

void GameState::setAICountInRace(unsigned int count)
{
    mAICountInRace = std::min(count, AICarCount);
}

void GameState::setMultiplayerCountAI(unsigned int count)
{
    mMultiplayerCountAI = std::min(count, AICarCount);
}

namespace
{
    float volumeInRange(float volume)
    {
        // NaN or infinity resets to full volume; 1.5 becomes 1 and -0.2 becomes 0.
        return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    }

    // Pauses also happen in tests that run without the engine's log.
    void log(const std::string& line)
    {
        if(Ogre::LogManager* manager = Ogre::LogManager::getSingletonPtr())
            manager->logMessage(line);
    }
}

void GameState::setFXVolume(float volume)
{
    mFXVolume = volumeInRange(volume);
}

void GameState::setMusicVolume(float volume)
{
    mMusicVolume = volumeInRange(volume);
}

void GameState::setGamma(float gamma)
{
    // The sky colour and every texture are raised to 1 / gamma: keep it a sane positive number.
    mGamma = std::isfinite(gamma) ? std::clamp(gamma, 0.1f, 10.0f) : 1.0f;
    applySkyColour();
}

float GameState::getGamma() const
{
    float rounded = mGamma;
    // Formats gamma as the options screen text and parses it back, so callers see the shown value
    // while mGamma keeps full precision.
    Conversions::JxFromString(Conversions::JxToString(mGamma, 1, 3), rounded);
    return rounded;
}

void GameState::applySkyColour()
{
    mSkyColour = mSTRKartwell.getTrackSkyColor(mTrackName);
    // Each channel c becomes c to the power 1/gamma, computed in double: with gamma 2, a channel
    // of 0.25 becomes 0.5. The base colour is looked up from mTrackName, so the result follows the
    // track named when this runs.
    const double exponent = 1.0 / static_cast<double>(mGamma);
    mSkyColour.r = static_cast<float>(std::pow(static_cast<double>(mSkyColour.r), exponent));
    mSkyColour.g = static_cast<float>(std::pow(static_cast<double>(mSkyColour.g), exponent));
    mSkyColour.b = static_cast<float>(std::pow(static_cast<double>(mSkyColour.b), exponent));
}

void GameState::setGamePaused()
{
    // A second pause returns here without logging or touching the clocks; resume has no such check
    // and always resets the time factor and resumes the clocks.
    if(mGamePaused)
        return;
    mGamePaused = true;
    log("[GameState::setGamePaused]: paused");
    if(Ogre::ControllerManager* controllers = Ogre::ControllerManager::getSingletonPtr())
        controllers->setTimeFactor(0.0f);
    mRaceTimer.pause();
    mPlayerCar->getLapUtils().getLapTimer().pause();
    for(unsigned int i = 0; i < mAICountInRace; ++i)
        mAICars[i]->getLapUtils().getLapTimer().pause();
}

void GameState::resetGamePaused()
{
    if(mGamePaused)
        log("[GameState::resetGamePaused]: running again");
    mGamePaused = false;
    if(Ogre::ControllerManager* controllers = Ogre::ControllerManager::getSingletonPtr())
        controllers->setTimeFactor(1.0f);
    mRaceTimer.resume();
    mPlayerCar->getLapUtils().getLapTimer().resume();
    for(unsigned int i = 0; i < mAICountInRace; ++i)
        mAICars[i]->getLapUtils().getLapTimer().resume();
}

bool GameState::addMultiplayerCarHuman(const std::string& name)
{
    // A name already present keeps its car and counts as success.
    if(mMultiplayerHumanSlots.count(name))
        return true;
    // The lowest car no other name holds: after a removal a new name must not
    // share a car with one still racing.
    for(unsigned int slot = 0; slot < AICarCount; ++slot)
    {
        // A linear scan over at most eleven entries for a name that already holds this slot.
        const bool taken = std::any_of(mMultiplayerHumanSlots.begin(), mMultiplayerHumanSlots.end(),
                                       [slot](const auto& entry) { return entry.second == slot; });
        if(!taken)
        {
            mMultiplayerHumanSlots[name] = slot;
            return true;
        }
    }
    // All eleven human multiplayer cars are held.
    return false;
}

void GameState::removeMultiplayerCarHuman(const std::string& name)
{
    mMultiplayerHumanSlots.erase(name);
}

KWMultiplayerCar* GameState::getMultiplayerCarHuman(const std::string& name)
{
    const auto found = mMultiplayerHumanSlots.find(name);
    return found == mMultiplayerHumanSlots.end() ? nullptr : mMultiplayerCarsHuman[found->second].get();
}

std::vector<std::string> GameState::getMultiplayerCarHumanNames() const
{
    std::vector<std::string> names;
    for(const auto& entry : mMultiplayerHumanSlots)
        names.push_back(entry.first);
    return names;
}
