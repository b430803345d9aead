/*
 * Loads the race and menu effect samples into shared SoundSource slots and drives them from calls
 * made on every frame. playSurface picks either one looping surface sound or the rolling loop, and
 * shapes its gain and pitch through two linear curves; the one-shot calls start or restart their
 * own slot. Every play and stop helper checks the slot first, so the whole class keeps working
 * with empty slots when there is no device. initSounds and deinitSounds bracket a race and
 * initSoundsUI and deinitSoundsUI bracket a menu; playSurface finds no surface until
 * setTerrainData has given it a table.
 */
#include "media/SoundsProcesser.h"

#include "media/SoundDevice.h"
#include "media/SoundSource.h"
#include "state/GameLog.h"

#include <SFML/Audio/Listener.hpp>

namespace
{
    const char* const BeepsFolder = "data/sfx/beeps";
    const char* const SurfacesFolder = "data/sfx/surfaces";
    const char* const MiscFolder = "data/sfx/misc";
    const char* const MenuFolder = "data/gameshell";

    // The sample is read from the given folder of the store when the SoundSource is built.
    std::shared_ptr<SoundSource> load(const PFLoader& store, const char* folder, const std::string& file)
    {
        return std::make_shared<SoundSource>(folder, file, store);
    }

    bool isPlaying(const std::shared_ptr<SoundSource>& sound)
    {
        // An empty slot never counts as playing; a source state of 2 is what counts as playing
        // here.
        return sound && sound->getSourceState() == 2;
    }

    void stopIfPlaying(const std::shared_ptr<SoundSource>& sound)
    {
        if(isPlaying(sound))
            sound->stopPlaying();
    }

    void startIfNotPlaying(const std::shared_ptr<SoundSource>& sound)
    {
        // Starts only a sound that is not playing, so calling it on every frame lets a loop or
        // click run on instead of starting over.
        if(sound && !isPlaying(sound))
            sound->startPlaying();
    }

    void restart(const std::shared_ptr<SoundSource>& sound)
    {
        // Unlike startIfNotPlaying, this starts the sound even while it plays, so each call is
        // heard from its beginning.
        if(sound)
            sound->startPlaying();
    }
}

SoundsProcesser::SoundsProcesser()
{
    // Silent while the wheel turns exactly with the car, full at a difference of 100.
    mSurfaceGain.appendKey(0.0f, 0.0f);
    mSurfaceGain.appendKey(100.0f, 1.0f);
    // The rolling sound rises from nothing at standstill to half pitch at 200.
    mRollingPitch.appendKey(0.0f, 0.0f);
    mRollingPitch.appendKey(200.0f, 0.5f);
}

// The application has called deinitSounds before; what is left goes with its slots.
SoundsProcesser::~SoundsProcesser() = default;

void SoundsProcesser::initSounds(const PFLoader& store)
{
    // Stops the sounds of an earlier load before their slots are replaced below.
    stopSounds();
    // No effect could be heard: nothing is decoded, every slot stays empty.
    if(!SoundDevice::isAvailable())
        return;

    // File numbers count from 1 while slots count from 0, so slots 0, 1 and 2 take the files
    // numbered 1, 2 and 3.
    for(size_t i = 0; i < StartBeepCount; ++i)
        mStartBeeps[i] = load(store, BeepsFolder, "8bst" + std::to_string(i + 1) + ".its");
    for(const auto& beep : mStartBeeps)
        beep->setRelativeToListener(true);
    for(const auto& beep : mStartBeeps)
        beep->setPitch(2.0f);

    for(size_t i = 0; i < SurfaceSoundCount; ++i)
    {
        // Surface file numbers count from 0 like the slots, so slot 6 takes the file numbered 6.
        mSurfaceSounds[i] = load(store, SurfacesFolder, "8bsurf" + std::to_string(i) + ".its");
        mSurfaceSounds[i]->setLooping(true);
        mSurfaceSounds[i]->setRelativeToListener(true);
    }

    // This starting pitch of 0.5 is overwritten by playRoll on every step, from the speed curve.
    mRollingSound = load(store, SurfacesFolder, "8broll0.its");
    mRollingSound->setLooping(true);
    mRollingSound->setPitch(0.5f);
    mRollingSound->setRelativeToListener(true);

    mBurnSound = load(store, MiscFolder, "gun.its");
    mBurnSound->setRelativeToListener(true);
    mBurnSound->setPitch(0.5f);

    mBombSound = load(store, MiscFolder, "grenade.its");
    mBombSound->setRelativeToListener(true);
    mBombSound->setPitch(0.5f);

    // The one sound heard where it happens.
    mExplosionSound = load(store, MiscFolder, "esh.its");
    mExplosionSound->setPitch(0.5f);
    // Unlike the other race sounds, this one is not relative to the listener, so the setPosition
    // call in playExplosion places it in the world; a low attenuation makes its loudness fall off
    // slowly beyond the reference distance of 30.
    mExplosionSound->setAttenuation(0.05f);
    mExplosionSound->setReferenceDistance(30.0f);
}

void SoundsProcesser::initSoundsUI(const PFLoader& store)
{
    // Clicks of an earlier menu are stopped before their slots are replaced.
    stopIfPlaying(mUIOverSound);
    stopIfPlaying(mUIDownSound);
    if(!SoundDevice::isAvailable())
        return;
    mUIOverSound = load(store, MenuFolder, "over.its");
    mUIDownSound = load(store, MenuFolder, "down.its");
    for(const auto& sound : {mUIOverSound, mUIDownSound})
    {
        // No gain is set here; the menu's call to setVolume, made after this, sets it.
        sound->setPitch(2.0f);
        sound->setRelativeToListener(true);
    }
}

void SoundsProcesser::deinitSoundsUI()
{
    stopIfPlaying(mUIOverSound);
    stopIfPlaying(mUIDownSound);
    // Emptying the slots keeps setVolume and the click calls away from these sounds until the next
    // initSoundsUI.
    mUIOverSound.reset();
    mUIDownSound.reset();
}

void SoundsProcesser::deinitSounds()
{
    // Stops first so that nothing is released while it is still heard; the menu click slots are
    // left as they are.
    stopSounds();
    for(auto& beep : mStartBeeps)
        beep.reset();
    for(auto& surface : mSurfaceSounds)
        surface.reset();
    mRollingSound.reset();
    mBurnSound.reset();
    mBombSound.reset();
    mExplosionSound.reset();
}

void SoundsProcesser::setTerrainData(const std::vector<TerrainData>& terrainData)
{
    mTerrainData = terrainData;
    // Re-arms the three start beeps and the once-only log of a bad surface index for the new
    // track.
    mBeepPlayed.fill(false);
    mBadIndexLogged = false;
}

void SoundsProcesser::playBeforeStart(size_t beep)
{
    const std::shared_ptr<SoundSource>& sound = mStartBeeps[beep];
    // Returns at once for a beep already played in this race, or for an empty slot when there is
    // no device.
    if(mBeepPlayed[beep] || !sound)
        return;
    startIfNotPlaying(sound);
    // Only a beep seen playing counts as played: the start sequence calls on
    // every frame, and this call may come before the library has started it.
    if(isPlaying(sound))
        mBeepPlayed[beep] = true;
}

void SoundsProcesser::playBeforeStart1()
{
    playBeforeStart(0);
}

void SoundsProcesser::playBeforeStart2()
{
    playBeforeStart(1);
}

void SoundsProcesser::playBeforeStart3()
{
    playBeforeStart(2);
}

void SoundsProcesser::playSurface(unsigned int terrainIndex, float spin, float speed)
{
    // The index is checked against the table, not against SurfaceSoundCount: with a table of 5
    // records, index 7 logs once, stops every loop and returns.
    if(terrainIndex >= mTerrainData.size())
    {
        // No record (a track without its surface table): no surface to hear.
        if(!mBadIndexLogged)
            logCritical("SoundsProcesser::playSurface", "surface " + std::to_string(terrainIndex) +
                                                            " is not in the table of " +
                                                            std::to_string(mTerrainData.size()));
        mBadIndexLogged = true;
        stopSoundSurfaces();
        return;
    }
    const TerrainData& record = mTerrainData[terrainIndex];
    // A record whose flag is 0 hands over to the rolling loop.
    if(record.mSurfaceSoundFlag == 0)
    {
        playRoll(spin, speed);
        return;
    }
    // The rolling loop and a surface loop never play together: each path stops the other.
    stopIfPlaying(mRollingSound);

    const unsigned int surface = record.mSurfaceSound;
    // A sound index past the seven slots plays nothing, and the surface loop already running keeps
    // playing.
    if(surface >= SurfaceSoundCount)
        return;
    // Switching surfaces stops the old loop first, so only the loop named by mCurrentSurface is
    // left running.
    if(static_cast<int>(surface) != mCurrentSurface)
        stopIfPlaying(mSurfaceSounds[mCurrentSurface]);
    mCurrentSurface = static_cast<int>(surface);
    const std::shared_ptr<SoundSource>& sound = mSurfaceSounds[surface];
    startIfNotPlaying(sound);
    if(sound)
        sound->setGain(mSurfaceGain.valueAt(spin) * mVolume);
}

void SoundsProcesser::playRoll(float spin, float speed)
{
    stopIfPlaying(mSurfaceSounds[mCurrentSurface]);
    startIfNotPlaying(mRollingSound);
    if(!mRollingSound)
        return;
    // The pitch follows the speed along the curve set in the constructor: a speed of 100 gives
    // 0.25 and 200 gives 0.5.
    mRollingSound->setPitch(mRollingPitch.valueAt(speed));
    mRollingSound->setGain(mSurfaceGain.valueAt(spin) * mVolume);
}

void SoundsProcesser::playCheatBurn()
{
    restart(mBurnSound);
}

void SoundsProcesser::playCheatBomb()
{
    restart(mBombSound);
}

void SoundsProcesser::playExplosion(const Ogre::Vector3& position)
{
    // When there is no device the slot is empty, and the explosion is dropped.
    if(!mExplosionSound)
        return;
    // The position is set before starting, so a running explosion is cut and begins again from the
    // new place.
    mExplosionSound->setPosition(position.x, position.y, position.z);
    mExplosionSound->startPlaying();
}

void SoundsProcesser::playUIOver()
{
    startIfNotPlaying(mUIOverSound);
}

void SoundsProcesser::playUIDown()
{
    startIfNotPlaying(mUIDownSound);
}

void SoundsProcesser::stopSoundSurfaces()
{
    // Stops all seven surface loops, not only the current one.
    for(const auto& surface : mSurfaceSounds)
        stopIfPlaying(surface);
    stopIfPlaying(mRollingSound);
}

void SoundsProcesser::stopSounds()
{
    for(const auto& beep : mStartBeeps)
        stopIfPlaying(beep);
    // The menu click slots are left out; deinitSoundsUI stops those.
    stopIfPlaying(mBurnSound);
    stopIfPlaying(mBombSound);
    stopIfPlaying(mExplosionSound);
    stopSoundSurfaces();
}

std::vector<SoundSource*> SoundsProcesser::loadedSounds() const
{
    std::vector<SoundSource*> sounds;
    // Empty slots are skipped; the raw pointers stay valid only while the slots still hold their
    // sounds.
    const auto add = [&sounds](const std::shared_ptr<SoundSource>& sound) {
        if(sound)
            sounds.push_back(sound.get());
    };
    for(const auto& beep : mStartBeeps)
        add(beep);
    for(const auto& surface : mSurfaceSounds)
        add(surface);
    for(const auto& sound : {mRollingSound, mBurnSound, mBombSound, mExplosionSound, mUIOverSound, mUIDownSound})
        add(sound);
    return sounds;
}

void SoundsProcesser::setVolume(float volume)
{
    mVolume = volume;
    // Sets the gain of every loaded sound, surface loops included; playSurface overrides the gain
    // of the loop it drives on its next call.
    for(SoundSource* sound : loadedSounds())
        sound->setGain(volume);
}

void SoundsProcesser::setListenerPos(const Ogre::Vector3& position, const Ogre::Vector3& up,
                                     const Ogre::Vector3& direction)
{
    // The listener belongs to the audio library as a whole, so this moves the hearing point for
    // every positional sound.
    sf::Listener::setPosition(position.x, position.y, position.z);
    sf::Listener::setDirection(direction.x, direction.y, direction.z);
    sf::Listener::setUpVector(up.x, up.y, up.z);
}

void SoundsProcesser::setListenerGain(float gain)
{
    // The library takes a global volume from 0 to 100 and the game a gain from 0 to 1, so a gain
    // of 0.5 becomes 50.
    sf::Listener::setGlobalVolume(gain * 100.0f);
}

float SoundsProcesser::getListenerGain()
{
    // The reverse of setListenerGain: a volume of 50 reads back as 0.5.
    return sf::Listener::getGlobalVolume() / 100.0f;
}
