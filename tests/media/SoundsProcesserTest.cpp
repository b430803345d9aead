// The effects player on the audio library's silent output: which sample goes to
// which slot with which settings, beeps once per race, surface and rolling loops
// with their gains, weapons, volume, and the listener.
#include "media/SoundSource.h"
#include "media/SoundsProcesser.h"
#include "state/PFLoader.h"
#include "support/ArchiveDir.h"
#include "support/EveryEffect.h"
#include "support/LogCapture.h"
#include "support/SilentAudio.h"
#include "support/SampleData.h"
#include "writers/ITSWriter.h"
#include "writers/PFWriter.h"

#include <SFML/Audio/Listener.hpp>

#include <gtest/gtest.h>

#include <functional>

namespace
{
    using Slot = std::function<const std::shared_ptr<SoundSource>&(const SoundsProcesser&)>;

    // Every effect file, in the order of its length: file k holds 3 s + k samples,
    // so a slot's buffer tells which file it was loaded from.
    const struct
    {
        const char* folder;
        const char* file;
    } Files[] = {
        {"data/sfx/beeps", "8bst1.its"},     {"data/sfx/beeps", "8bst2.its"},     {"data/sfx/beeps", "8bst3.its"},
        {"data/sfx/surfaces", "8bsurf0.its"}, {"data/sfx/surfaces", "8bsurf1.its"}, {"data/sfx/surfaces", "8bsurf2.its"},
        {"data/sfx/surfaces", "8bsurf3.its"}, {"data/sfx/surfaces", "8bsurf4.its"}, {"data/sfx/surfaces", "8bsurf5.its"},
        {"data/sfx/surfaces", "8bsurf6.its"}, {"data/sfx/surfaces", "8broll0.its"}, {"data/sfx/misc", "gun.its"},
        {"data/sfx/misc", "grenade.its"},     {"data/sfx/misc", "esh.its"},        {"data/gameshell", "over.its"},
        {"data/gameshell", "down.its"},
    };
    constexpr size_t Length = 3 * 22050;

    // True only for a non-null sound whose source state is 2, so a slot left empty counts as not
    // playing instead of crashing the check.
    bool playing(const std::shared_ptr<SoundSource>& sound)
    {
        return sound && sound->getSourceState() == 2;
    }

    // Reads the voice's volume on the audio library's 0 to 100 scale and brings it back to the 0
    // to 1 scale of setVolume: a volume of 80 reads as 0.8.
    float gain(const std::shared_ptr<SoundSource>& sound)
    {
        return sound->getVoice()->getVolume() / 100.0f;
    }


    // In the tests below, a record with flag 0 makes playSurface use the rolling loop, and one
    // with flag 1 the surface loop whose number is in sound.
    TerrainData surface(uint8_t flag, uint8_t sound)
    {
        TerrainData record;
        record.mSurfaceSoundFlag = flag;
        record.mSurfaceSound = sound;
        return record;
    }

    class SoundsProcesserTest : public ::testing::Test
    {
    protected:
        // Runs once for the whole suite, before any fixture is built, so every SoundsProcesser
        // here plays on the silent output.
        static void SetUpTestSuite() { SilentAudio::use(); }

        // Builds three archives: one for the data/gameshell files, one for all the others, and one
        // with no files, which the missing-sample test loads from.
        SoundsProcesserTest()
        {
            PFWriter data, gameshell;
            for(size_t k = 0; k < sizeof Files / sizeof Files[0]; ++k)
            {
                std::vector<int8_t> samples = ITSWriter::tone(300.0f, 3.0f);
                // The padding value 10 only lengthens the buffer; what matters is the count, so
                // surface 6 (k = 9) ends with Length + 9 samples.
                samples.resize(Length + k, 10);
                (std::string(Files[k].folder) == "data/gameshell" ? gameshell : data)
                    .addFile(Files[k].folder, Files[k].file, ITSWriter::build(samples));
            }
            EXPECT_TRUE(mDir.open(mData, "data.pf", data));
            EXPECT_TRUE(mDir.open(mGameshell, "gameshell.pf", gameshell));
            EXPECT_TRUE(mDir.open(mEmpty, "empty.pf", PFWriter()));
        }

        // Race sounds, then menu sounds, then volume 0.8, the gain that every expected value in
        // these tests is scaled by.
        void loadAll()
        {
            mSounds.initSounds(mData);
            mSounds.initSoundsUI(mGameshell);
            mSounds.setVolume(0.8f);
        }

        // Members are built in this order and destroyed in reverse, so mSounds goes first, while
        // the loaders and the log capture are still alive.
        ArchiveDir mDir;
        PFLoader mData, mGameshell, mEmpty;
        LogCapture mLog;
        SoundsProcesser mSounds;
    };
}

TEST_F(SoundsProcesserTest, EveryEffectComesFromItsFileWithItsSettings)
{
    loadAll();
    const struct
    {
        const char* name;
        Slot slot;
        size_t file;
        bool looping, relative;
        float pitch, referenceDistance, attenuation;
    } cases[] = {
        {"beep 1", [](const SoundsProcesser& s) -> const auto& { return s.getStartBeep(0); }, 0, false, true, 2, 1, 1},
        {"beep 3", [](const SoundsProcesser& s) -> const auto& { return s.getStartBeep(2); }, 2, false, true, 2, 1, 1},
        {"surface 0", [](const SoundsProcesser& s) -> const auto& { return s.getSurfaceSound(0); }, 3, true, true, 1, 1, 1},
        {"surface 6", [](const SoundsProcesser& s) -> const auto& { return s.getSurfaceSound(6); }, 9, true, true, 1, 1, 1},
        {"rolling", [](const SoundsProcesser& s) -> const auto& { return s.getRollingSound(); }, 10, true, true, 0.5f, 1, 1},
        {"burn", [](const SoundsProcesser& s) -> const auto& { return s.getBurnSound(); }, 11, false, true, 0.5f, 1, 1},
        {"bomb", [](const SoundsProcesser& s) -> const auto& { return s.getBombSound(); }, 12, false, true, 0.5f, 1, 1},
        {"explosion", [](const SoundsProcesser& s) -> const auto& { return s.getExplosionSound(); }, 13, false, false, 0.5f, 30, 0.05f},
        {"menu over", [](const SoundsProcesser& s) -> const auto& { return s.getUIOverSound(); }, 14, false, true, 2, 1, 1},
        {"menu down", [](const SoundsProcesser& s) -> const auto& { return s.getUIDownSound(); }, 15, false, true, 2, 1, 1},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<SoundSource>& sound = c.slot(mSounds);
        // Stops this test on a null slot, because the next line dereferences it.
        ASSERT_TRUE(sound);
        const sf::Sound& voice = *sound->getVoice();
        // Ties the slot to its file by length: "rolling" expects Length + 10, the length of
        // 8broll0.its.
        EXPECT_EQ(Length + c.file, sound->getBuffer()->getSampleCount());
        EXPECT_EQ(c.looping, voice.getLoop());
        EXPECT_EQ(c.relative, voice.isRelativeToListener());
        EXPECT_FLOAT_EQ(c.pitch, voice.getPitch());
        EXPECT_FLOAT_EQ(c.referenceDistance, voice.getMinDistance());
        EXPECT_FLOAT_EQ(c.attenuation, voice.getAttenuation());
        EXPECT_FLOAT_EQ(0.8f, gain(sound));
    }

    // A new race replaces the sounds; the end of the run releases the race's only.
    const std::shared_ptr<SoundSource> first = mSounds.getBurnSound();
    // Loading the race sounds again makes new objects, so the shared pointer taken before differs
    // from the new one even though the file is the same.
    mSounds.initSounds(mData);
    EXPECT_NE(first, mSounds.getBurnSound());
    mSounds.deinitSounds();
    for(const auto& c : cases)
        EXPECT_EQ(c.file >= 14, c.slot(mSounds) != nullptr) << c.name;
    mSounds.deinitSoundsUI();
    EXPECT_FALSE(mSounds.getUIOverSound());
    EXPECT_EQ(0u, mLog.criticalCount());
}

TEST_F(SoundsProcesserTest, StartBeepsPlayOncePerRace)
{
    mSounds.playBeforeStart1();   // nothing loaded yet: nothing happens
    loadAll();
    const std::function<void()> calls[] = {[&] { mSounds.playBeforeStart1(); }, [&] { mSounds.playBeforeStart2(); },
                                           [&] { mSounds.playBeforeStart3(); }};
    for(size_t beep = 0; beep < 3; ++beep)
    {
        SCOPED_TRACE(beep);
        const std::shared_ptr<SoundSource>& sound = mSounds.getStartBeep(beep);
        calls[beep]();
        EXPECT_TRUE(playing(sound));
        // Records how far the beep has played, so the next check can tell a continuing sound from
        // a restarted one, whose offset would fall back.
        const float offset = SilentAudio::playedOffset(*sound->getVoice());
        calls[beep]();   // every frame of the start sequence asks again
        EXPECT_GE(sound->getVoice()->getPlayingOffset().asSeconds(), offset) << "not restarted";
        // Stopping by hand stands for the beep having ended; a further call for it must not play
        // it again in the same race.
        sound->stopPlaying();   // as if it had ended
        calls[beep]();
        EXPECT_FALSE(playing(sound)) << "once per race";
    }
    // A new terrain table marks a new race, and after it each of the three beeps plays again.
    mSounds.setTerrainData({});   // the next race's table
    for(size_t beep = 0; beep < 3; ++beep)
    {
        calls[beep]();
        EXPECT_TRUE(playing(mSounds.getStartBeep(beep))) << beep;
    }
}

TEST_F(SoundsProcesserTest, SurfaceAndRollingLoopsFollowTheWheel)
{
    loadAll();
    // Index 0 is the rolling surface, 1 and 2 use surface loops 2 and 5, and 3 names sound 9, past
    // the seven surface loops 0 to 6.
    mSounds.setTerrainData({surface(0, 0), surface(1, 2), surface(1, 5), surface(1, 9)});
    const auto& rolling = mSounds.getRollingSound();
    const auto& two = mSounds.getSurfaceSound(2);
    const auto& five = mSounds.getSurfaceSound(5);

    mSounds.playSurface(1, 50.0f, 100.0f);
    EXPECT_TRUE(playing(two));
    // The expected gains fit the first argument over 100, capped at 1, times the volume 0.8: 50
    // gives 0.4, 400 gives 0.8 and 0 gives 0.
    EXPECT_FLOAT_EQ(0.5f * 0.8f, gain(two));
    EXPECT_FLOAT_EQ(1.0f, two->getVoice()->getPitch());

    mSounds.playSurface(2, 400.0f, 100.0f);
    // Moving to another surface stops the loop of the old one before the new one starts.
    EXPECT_FALSE(playing(two));
    EXPECT_TRUE(playing(five));
    EXPECT_FLOAT_EQ(0.8f, gain(five));
    EXPECT_EQ(5, mSounds.getCurrentSurface());
    const float offset = SilentAudio::playedOffset(*five->getVoice());
    mSounds.playSurface(2, 0.0f, 100.0f);
    EXPECT_GE(five->getVoice()->getPlayingOffset().asSeconds(), offset) << "staying on 5 does not restart it";
    EXPECT_FLOAT_EQ(0.0f, gain(five));

    // A sound number past the loops plays nothing new; the current loop goes on.
    mSounds.playSurface(3, 50.0f, 100.0f);
    EXPECT_TRUE(playing(five));
    EXPECT_FALSE(playing(rolling));

    // A rolling surface: one continuous rolling loop, pitch by speed, no surface loop.
    mSounds.playSurface(0, 50.0f, 100.0f);
    EXPECT_FALSE(playing(five));
    EXPECT_TRUE(playing(rolling));
    // At 50 the rolling pitch is expected to be 0.25, and at 100 it is 0.5; the gain follows the
    // same cap as the surface loops.
    EXPECT_FLOAT_EQ(0.25f, rolling->getVoice()->getPitch());
    EXPECT_FLOAT_EQ(0.4f, gain(rolling));
    const float rolled = SilentAudio::playedOffset(*rolling->getVoice());
    mSounds.playSurface(0, 100.0f, 300.0f);
    // A second call on the rolling surface keeps the loop going; the offset does not fall back,
    // while pitch and gain follow the new arguments.
    EXPECT_GE(rolling->getVoice()->getPlayingOffset().asSeconds(), rolled);
    EXPECT_FLOAT_EQ(0.5f, rolling->getVoice()->getPitch());
    EXPECT_FLOAT_EQ(0.8f, gain(rolling));
    mSounds.playSurface(1, 50.0f, 100.0f);
    EXPECT_FALSE(playing(rolling));
    EXPECT_TRUE(playing(two));

    // Volume 0 keeps every later surface gain at 0.
    mSounds.setVolume(0.0f);
    // Even an argument that would cap the gain at 1 gives 0 once the volume is 0.
    mSounds.playSurface(1, 400.0f, 100.0f);
    EXPECT_FLOAT_EQ(0.0f, gain(two));
    EXPECT_EQ(0u, mLog.criticalCount());

    // No record for the index (a track without its table): silence, told once.
    mSounds.playSurface(4, 50.0f, 100.0f);
    // A second missing index in the same table does not log again, so the count stays at 1.
    mSounds.playSurface(15, 50.0f, 100.0f);
    EXPECT_FALSE(playing(two));
    EXPECT_FALSE(playing(rolling));
    EXPECT_EQ(1u, mLog.criticalCount());
    // A new table clears the told-once state, so the next missing record is logged again and the
    // count reaches 2.
    mSounds.setTerrainData({});
    mSounds.playSurface(0, 50.0f, 100.0f);
    EXPECT_EQ(2u, mLog.criticalCount());

    mSounds.setTerrainData({surface(1, 2)});
    mSounds.playSurface(0, 50.0f, 100.0f);
    // stopSoundSurfaces stops the surface loop that index 0 started from a table whose only record
    // names sound 2.
    mSounds.stopSoundSurfaces();
    EXPECT_FALSE(playing(two));
}

TEST_F(SoundsProcesserTest, WeaponsRestartAndStoppingSparesTheMenu)
{
    loadAll();
    mSounds.playCheatBomb();
    // A second bomb call while the first is playing has to start the sound again from its
    // beginning.
    EXPECT_TRUE(SilentAudio::startsAgain(*mSounds.getBombSound()->getVoice(), [&] { mSounds.playCheatBomb(); }));

    mSounds.playCheatBurn();
    mSounds.playExplosion({10.0f, 2.0f, -30.0f});
    // The explosion is the one sound placed in the world and not relative to the listener, so its
    // position is the point given to playExplosion.
    EXPECT_EQ(sf::Vector3f(10.0f, 2.0f, -30.0f), mSounds.getExplosionSound()->getVoice()->getPosition());
    mSounds.playBeforeStart2();
    mSounds.setTerrainData({surface(1, 3)});
    mSounds.playSurface(0, 50.0f, 100.0f);
    mSounds.playUIOver();
    mSounds.playUIDown();
    for(const auto& sound : {mSounds.getBombSound(), mSounds.getBurnSound(), mSounds.getExplosionSound(),
                             mSounds.getStartBeep(1), mSounds.getSurfaceSound(3), mSounds.getUIOverSound(),
                             mSounds.getUIDownSound()})
        EXPECT_TRUE(playing(sound));

    mSounds.setVolume(0.3f);
    EXPECT_FLOAT_EQ(0.3f, gain(mSounds.getUIDownSound()));
    // setVolume also reaches loaded sounds that are not playing: surface 6 was never started and
    // still takes the new gain.
    EXPECT_FLOAT_EQ(0.3f, gain(mSounds.getSurfaceSound(6)));

    // stopSounds stops the race's sounds only; both menu clicks go on playing.
    mSounds.stopSounds();
    for(const auto& sound : {mSounds.getBombSound(), mSounds.getBurnSound(), mSounds.getExplosionSound(),
                             mSounds.getStartBeep(1), mSounds.getSurfaceSound(3)})
        EXPECT_FALSE(playing(sound));
    EXPECT_TRUE(playing(mSounds.getUIOverSound()));
    EXPECT_TRUE(playing(mSounds.getUIDownSound()));
    mSounds.initSoundsUI(mGameshell);   // a menu built again stops and replaces its clicks
    EXPECT_FALSE(playing(mSounds.getUIOverSound()));
}

TEST_F(SoundsProcesserTest, MissingSamplesLeaveEveryOperationWorking)
{
    // The first pass runs every operation with nothing loaded, the second after loading from an
    // archive that holds no files.
    for(int loaded = 0; loaded < 2; ++loaded)
    {
        SCOPED_TRACE(loaded ? "loaded from an archive without samples" : "nothing loaded");
        if(loaded)
        {
            mSounds.initSounds(mEmpty);
            mSounds.initSoundsUI(mEmpty);
            // Loading from an empty archive still fills the slots with sound objects, so callers
            // never meet a null slot after loading.
            EXPECT_TRUE(mSounds.getSurfaceSound(3));
        }
        mSounds.setVolume(1.0f);
        EveryEffect::play(mSounds);
        mSounds.stopSounds();
        mSounds.deinitSoundsUI();
        mSounds.deinitSounds();
    }
    EXPECT_EQ(0u, mLog.criticalCount());
    // A missing sample is logged with its path, but not as a critical message.
    EXPECT_TRUE(mLog.contains("data/sfx/misc/esh.its"));
}

TEST_F(SoundsProcesserTest, ListenerIsTheLibrarysOne)
{
    loadAll();   // the listener of a device that plays
    // The second vector becomes the listener's up vector and the third its direction, as the next
    // two checks show.
    SoundsProcesser::setListenerPos({1.0f, 2.0f, 3.0f}, Ogre::Vector3::UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_Z);
    EXPECT_EQ(sf::Vector3f(1, 2, 3), sf::Listener::getPosition());
    EXPECT_EQ(sf::Vector3f(1, 0, 0), sf::Listener::getUpVector());
    EXPECT_EQ(sf::Vector3f(0, 0, -1), sf::Listener::getDirection());
    SoundsProcesser::setListenerGain(0.0f);
    EXPECT_FLOAT_EQ(0.0f, SoundsProcesser::getListenerGain());
    SoundsProcesser::setListenerGain(0.25f);
    // The listener gain is kept on the library's 0 to 100 scale, so 0.25 shows as 25 and reads
    // back as 0.25.
    EXPECT_FLOAT_EQ(25.0f, sf::Listener::getGlobalVolume());
    EXPECT_FLOAT_EQ(0.25f, SoundsProcesser::getListenerGain());
    // The listener belongs to the whole process, so its gain is put back to 1 for the tests that
    // follow.
    SoundsProcesser::setListenerGain(1.0f);
}

TEST(SoundsProcesserSampleDataTest, TheSampleDataGivesEverySlotASound)
{
    SilentAudio::use();
    PFLoader data, gameshell;
    ASSERT_TRUE(data.init("data.pf", sampleDataDir().path()));
    ASSERT_TRUE(gameshell.init("gameshell.pf", sampleDataDir().path()));
    LogCapture log;
    SoundsProcesser sounds;
    sounds.initSounds(data);
    sounds.initSoundsUI(gameshell);
    const std::vector<std::shared_ptr<SoundSource>> slots = EveryEffect::slots(sounds);
    for(size_t i = 0; i < slots.size(); ++i)
        EXPECT_GT(slots[i]->getBuffer()->getSampleCount(), 22050u / 20) << i;
    EXPECT_FALSE(log.contains("no sample")) << "every file is there";
    EXPECT_EQ(0u, log.criticalCount());
}
