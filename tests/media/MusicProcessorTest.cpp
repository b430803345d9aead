/*
 * Tests MusicProcessor against real Ogg files. Before each test, a 2-second tune at 22050 Hz and a
 * text file posing as Ogg are written into a temporary directory, which is registered as the "PF"
 * location. That group is dropped again after each test. Playback runs on the audio library's
 * silent output, which is set up once for the whole suite. The tests check that volume alone
 * decides whether a loaded track plays, that pause and stop track the race, that shutdown blocks
 * all later music, and that an unplayable file leaves silence and one critical log entry naming
 * it.
 */
#include "media/MusicProcessor.h"

#include "writers/OggWriter.h"
#include "support/EngineRoot.h"
#include "support/LogCapture.h"
#include "support/SilentAudio.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>


namespace
{
    // Music files in a "PF" location, played on the audio library's silent output.
    class MusicProcessorTest : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { SilentAudio::use(); }

        void SetUp() override
        {
            ASSERT_TRUE(OggWriter::writeFile(mDir.file("track_0.ogg"), OggWriter::makeTune(0, 2.0f, 22050), 22050));
            mDir.write("noise.ogg", "not an ogg file at all");
            EngineRoot::addLocation(mDir.path(), "PF");
        }
        void TearDown() override { EngineRoot::dropGroup("PF"); }

        // Returns Stopped when no music object exists, so every check can compare a status without
        // first testing for null.
        static sf::SoundSource::Status status(const MusicProcessor& music)
        {
            return music.getMusic() ? music.getMusic()->getStatus() : sf::SoundSource::Stopped;
        }

        TempDir mDir;
        LogCapture mLog;
    };
}

TEST_F(MusicProcessorTest, VolumeDecidesWhetherMusicPlays)
{
    MusicProcessor music;
    music.setVolume(0.5f);                     // before any music: only stored
    EXPECT_EQ(music.getMusic(), nullptr);

    music.initTrack("track_0.ogg", true);
    ASSERT_NE(music.getMusic(), nullptr);
    // The stored 0.5 is applied on the library's 0 to 100 scale as 50.
    EXPECT_FLOAT_EQ(music.getMusic()->getVolume(), 50.0f);
    EXPECT_TRUE(music.getMusic()->getLoop());
    EXPECT_EQ(status(music), sf::SoundSource::Stopped);   // initTrack does not start it

    music.setVolume(0.0f);
    music.play();
    EXPECT_EQ(status(music), sf::SoundSource::Stopped);   // volume 0: no music at all
    music.setVolume(0.3f);
    EXPECT_EQ(status(music), sf::SoundSource::Playing);   // raising the volume starts it
    EXPECT_FLOAT_EQ(music.getMusic()->getVolume(), 30.0f);
    music.setVolume(0.0f);
    EXPECT_EQ(status(music), sf::SoundSource::Stopped);
    music.setVolume(0.7f);
    EXPECT_EQ(status(music), sf::SoundSource::Playing);

    music.initTrack("track_0.ogg", false);                // the old music stops at once
    EXPECT_EQ(status(music), sf::SoundSource::Stopped);
    EXPECT_FALSE(music.getMusic()->getLoop());
    music.play();
    EXPECT_EQ(status(music), sf::SoundSource::Playing);

    // deinit drops the music; calling it again with none left must log no critical error.
    music.deinit();
    EXPECT_EQ(music.getMusic(), nullptr);
    music.deinit();
    EXPECT_EQ(mLog.criticalCount(), 0u);
}

TEST_F(MusicProcessorTest, PauseAndStopFollowTheRace)
{
    MusicProcessor music;
    music.pause();   // no music yet: nothing to do
    music.stop();
    EXPECT_FALSE(music.isPaused());
    music.setVolume(0.5f);
    music.initTrack("track_0.ogg", true);
    music.play();
    EXPECT_FALSE(music.isPaused());

    // Pausing a playing track pauses the library's music and also sets isPaused.
    music.pause();
    EXPECT_TRUE(music.isPaused());
    EXPECT_EQ(status(music), sf::SoundSource::Paused);
    music.setVolume(0.7f);                                // a paused music stays paused
    EXPECT_TRUE(music.isPaused());
    EXPECT_FLOAT_EQ(music.getMusic()->getVolume(), 70.0f);
    music.play();                                         // the race goes on
    EXPECT_EQ(status(music), sf::SoundSource::Playing);

    // stop clears the paused flag and rewinds the track to offset zero.
    music.stop();
    EXPECT_FALSE(music.isPaused());
    EXPECT_EQ(status(music), sf::SoundSource::Stopped);
    EXPECT_EQ(music.getMusic()->getPlayingOffset(), sf::Time::Zero);
    music.pause();
    EXPECT_FALSE(music.isPaused()) << "a stopped music does not pause";
    // At volume 0, play on the stopped track still starts nothing.
    music.setVolume(0.0f);
    music.play();
    EXPECT_EQ(status(music), sf::SoundSource::Stopped);
}

TEST_F(MusicProcessorTest, OnceTheGameIsEndingNoMusicStartsAgain)
{
    MusicProcessor music;
    music.setVolume(0.5f);
    music.initTrack("track_0.ogg", true);
    music.play();
    ASSERT_EQ(status(music), sf::SoundSource::Playing);

    // shutdown stops the playing track and releases it.
    music.shutdown();
    EXPECT_EQ(music.getMusic(), nullptr) << "stopped, and its streaming thread ended";
    // A race taken down on the way out asks for the menu's music back.
    music.initTrack("track_0.ogg", true);
    music.play();
    music.setVolume(0.8f);
    // After shutdown, neither initTrack, play nor a volume change creates music, though the new
    // volume is still stored.
    EXPECT_EQ(music.getMusic(), nullptr);
    EXPECT_FLOAT_EQ(music.getVolume(), 0.8f);
    EXPECT_EQ(mLog.criticalCount(), 0u);
}

TEST_F(MusicProcessorTest, AFileThatCannotPlayLeavesSilence)
{
    // track_9.ogg is not in the location and noise.ogg is not Ogg data. Both must leave the status
    // Stopped and log exactly one critical entry naming the file.
    for(const char* name : {"track_9.ogg", "noise.ogg"})
    {
        SCOPED_TRACE(name);
        MusicProcessor music;
        music.setVolume(1.0f);
        // The log is cleared for each file so each count starts at zero.
        mLog.clear();
        music.initTrack(name, true);
        music.play();
        EXPECT_EQ(status(music), sf::SoundSource::Stopped);
        EXPECT_EQ(mLog.criticalCount(), 1u);
        EXPECT_TRUE(mLog.contains(name));
    }
}
