// The game's one player of sound effects that are not engine sounds: start beeps,
// surface and rolling loops under the player's car, weapon sounds, the positional
// explosion and the menu clicks; it also sets the audio library's one listener.
// The application holds it for the whole run and lends it to the modes; main
// thread only. Every sample is decoded when its sound is loaded, never in play.
// Without a sound device nothing is loaded: every call is taken and plays nothing.
#pragma once

#include "formats/TerrainData.h"
#include "media/LinearController.h"

#include <OgreVector.h>

#include <array>
#include <memory>
#include <vector>

class PFLoader;
class SoundSource;

class SoundsProcesser
{
public:
    static constexpr size_t SurfaceSoundCount = 7;
    static constexpr size_t StartBeepCount = 3;

    SoundsProcesser();
    ~SoundsProcesser();
    SoundsProcesser(const SoundsProcesser&) = delete;
    SoundsProcesser& operator=(const SoundsProcesser&) = delete;

    // The race sounds from "data.pf" (each replacing the one before), after
    // stopping what plays; gains stay at the library's default until setVolume.
    void initSounds(const PFLoader& store);
    // The menu clicks from "gameshell.pf".
    void initSoundsUI(const PFLoader& store);
    void deinitSoundsUI();
    // Stops and releases every race sound; the menu clicks stay.
    void deinitSounds();

    // The track's surface table; a new table lets the start beeps play once more.
    void setTerrainData(const std::vector<TerrainData>& terrainData);

    // Each starts its beep once per race, however often it is called.
    void playBeforeStart1();
    void playBeforeStart2();
    void playBeforeStart3();

    // The loop of the surface under the player's car (or the rolling loop), its
    // gain from the spin (the wheel's speed against the car's) and the rolling
    // pitch from the speed. An index outside the table plays no surface sound.
    void playSurface(unsigned int terrainIndex, float spin, float speed);

    void playCheatBurn();
    void playCheatBomb();
    void playExplosion(const Ogre::Vector3& position);
    void playUIOver();
    void playUIDown();

    void stopSoundSurfaces();
    // Beeps, weapon and explosion sounds and the surface loops; not the menu clicks.
    void stopSounds();
    // 0 to 1, the gain of every loaded effect.
    void setVolume(float volume);
    float getVolume() const { return mVolume; }

    // The audio library's one listener, shared by every sound of the program.
    // Without a device the library only keeps the values (no call reaches OpenAL).
    static void setListenerPos(const Ogre::Vector3& position, const Ogre::Vector3& up,
                               const Ogre::Vector3& direction);
    static void setListenerGain(float gain);
    static float getListenerGain();

    // Slots, for the tests and the sound checks: empty until loaded (and without a sound device).
    const std::shared_ptr<SoundSource>& getSurfaceSound(size_t index) const { return mSurfaceSounds.at(index); }
    const std::shared_ptr<SoundSource>& getRollingSound() const { return mRollingSound; }
    const std::shared_ptr<SoundSource>& getStartBeep(size_t index) const { return mStartBeeps.at(index); }
    const std::shared_ptr<SoundSource>& getBurnSound() const { return mBurnSound; }
    const std::shared_ptr<SoundSource>& getBombSound() const { return mBombSound; }
    const std::shared_ptr<SoundSource>& getExplosionSound() const { return mExplosionSound; }
    const std::shared_ptr<SoundSource>& getUIOverSound() const { return mUIOverSound; }
    const std::shared_ptr<SoundSource>& getUIDownSound() const { return mUIDownSound; }
    int getCurrentSurface() const { return mCurrentSurface; }

private:
    void playBeforeStart(size_t beep);
    void playRoll(float spin, float speed);
    // Every loaded slot, race and menu, for the volume.
    std::vector<SoundSource*> loadedSounds() const;

    std::array<std::shared_ptr<SoundSource>, SurfaceSoundCount> mSurfaceSounds;
    std::shared_ptr<SoundSource> mRollingSound;
    std::vector<TerrainData> mTerrainData;
    int mCurrentSurface = 0;
    LinearController<float> mSurfaceGain;    // by spin
    LinearController<float> mRollingPitch;   // by speed
    std::array<std::shared_ptr<SoundSource>, StartBeepCount> mStartBeeps;
    std::array<bool, StartBeepCount> mBeepPlayed{};
    std::shared_ptr<SoundSource> mBurnSound;
    std::shared_ptr<SoundSource> mBombSound;
    std::shared_ptr<SoundSource> mExplosionSound;
    std::shared_ptr<SoundSource> mUIOverSound;
    std::shared_ptr<SoundSource> mUIDownSound;
    // No effect plays before a mode sets it; 1 matches the library's default gains.
    float mVolume = 1.0f;
    // An index past the table is told once per table, not once per step.
    bool mBadIndexLogged = false;
};
