/*
 * Drives the effects player through its effect calls once and lists its sound slots, so tests can
 * go over all of them. play first sets a two-entry surface table: entry 0 keeps its defaults, and
 * entry 1 has mSurfaceSoundFlag 1 and mSurfaceSound 3. slots gathers the named sounds, then the
 * start beeps and surface sounds by index up to the class's counts.
 */
#include "support/EveryEffect.h"

#include "media/SoundsProcesser.h"

namespace EveryEffect
{
    void play(SoundsProcesser& sounds)
    {
        TerrainData rolling, loud;
        loud.mSurfaceSoundFlag = 1;
        loud.mSurfaceSound = 3;
        sounds.setTerrainData({rolling, loud});
        sounds.playBeforeStart1();
        sounds.playBeforeStart2();
        sounds.playBeforeStart3();
        // Each surface index is played with the same two values, so the surfaces differ only in
        // their table entries.
        sounds.playSurface(0, 50.0f, 10.0f);
        sounds.playSurface(1, 50.0f, 10.0f);
        sounds.playCheatBurn();
        sounds.playCheatBomb();
        sounds.playExplosion(Ogre::Vector3::ZERO);
        sounds.playUIOver();
        sounds.playUIDown();
    }

    std::vector<std::shared_ptr<SoundSource>> slots(const SoundsProcesser& sounds)
    {
        std::vector<std::shared_ptr<SoundSource>> all = {sounds.getRollingSound(), sounds.getBurnSound(),
                                                         sounds.getBombSound(), sounds.getExplosionSound(),
                                                         sounds.getUIOverSound(), sounds.getUIDownSound()};
        for(size_t i = 0; i < SoundsProcesser::StartBeepCount; ++i)
            all.push_back(sounds.getStartBeep(i));
        for(size_t i = 0; i < SoundsProcesser::SurfaceSoundCount; ++i)
            all.push_back(sounds.getSurfaceSound(i));
        return all;
    }
}
