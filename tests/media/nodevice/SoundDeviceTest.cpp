// The sound and music players on a machine without a sound device (OpenAL Soft
// with no output driver), in a test program of their own: a process asks for
// its device once. The device is looked for once and its absence said once;
// then nothing of the audio library is made, so nothing fails call after call
// on standard error and no music streams, while volumes are still kept.
#include "media/MusicProcessor.h"
#include "media/SoundDevice.h"
#include "media/SoundSource.h"
#include "media/SoundsProcesser.h"
#include "media/VideoPlayer.h"
#include "state/PFLoader.h"
#include "support/ArchiveDir.h"
#include "support/EveryEffect.h"
#include "support/LogCapture.h"
#include "support/RecordingTexture.h"
#include "support/SampleData.h"
#include "support/SilentAudio.h"
#include "support/VideoFixtures.h"
#include "writers/PFWriter.h"

#include <gtest/gtest.h>

namespace
{
    const char* const NoDeviceLine =
        "[SoundDevice]: no sound device could be opened: the game plays without sound and music";

    size_t occurrences(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        for(size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    // Standard error while a test runs: the audio library writes its failures there.
    class NoSoundDeviceTest : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { SilentAudio::useNoDevice(); }
        void SetUp() override { ::testing::internal::CaptureStderr(); }
        std::string stderrText() { return ::testing::internal::GetCapturedStderr(); }

        LogCapture mLog;
    };
}

// The first question of the test process (ctest runs each test in a process of its own).
TEST_F(NoSoundDeviceTest, TheMissingDeviceIsSaidOnce)
{
    EXPECT_FALSE(SoundDevice::isAvailable());
    EXPECT_FALSE(SoundDevice::isAvailable());
    SoundSource voiceless;
    EXPECT_FALSE(SoundDevice::isAvailable());
    const std::string said = stderrText();
    EXPECT_EQ(1u, mLog.count(NoDeviceLine));
    EXPECT_EQ(1u, occurrences(said, NoDeviceLine)) << said;
    // The library tried its device once, for the question, and never again.
    EXPECT_LE(occurrences(said, "Failed to open the audio device"), 1u) << said;
}

TEST_F(NoSoundDeviceTest, EffectsLoadNothingAndTakeEveryCall)
{
    PFLoader data, gameshell;
    ASSERT_TRUE(data.init("data.pf", sampleDataDir().path()));
    ASSERT_TRUE(gameshell.init("gameshell.pf", sampleDataDir().path()));

    SoundSource sound("data/sfx/misc", "gun.its", data);
    sound.setLooping(true);
    sound.setGain(0.5f);
    sound.startPlaying();
    EXPECT_EQ(nullptr, sound.getVoice());
    EXPECT_EQ(nullptr, sound.getBuffer());
    EXPECT_EQ(0, sound.getSourceState());
    SoundSource empty;
    empty.updateSamples(std::vector<short>(400, 100), 400, 2, 22050);
    empty.startPlaying();
    EXPECT_EQ(0, empty.getSourceState());

    SoundsProcesser sounds;
    sounds.initSounds(data);
    sounds.initSoundsUI(gameshell);
    EveryEffect::play(sounds);
    sounds.setVolume(0.4f);
    // The race mutes its pause through the listener: the value is kept.
    SoundsProcesser::setListenerPos(Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_Y, Ogre::Vector3::NEGATIVE_UNIT_Z);
    SoundsProcesser::setListenerGain(0.0f);
    EXPECT_FLOAT_EQ(0.0f, SoundsProcesser::getListenerGain());
    SoundsProcesser::setListenerGain(1.0f);
    EXPECT_FLOAT_EQ(0.4f, sounds.getVolume());
    const std::vector<std::shared_ptr<SoundSource>> slots = EveryEffect::slots(sounds);
    for(size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(nullptr, slots[i]) << i;
    sounds.stopSounds();
    sounds.deinitSoundsUI();
    sounds.deinitSounds();
    const std::string said = stderrText();
    EXPECT_EQ(0u, occurrences(said, "OpenAL")) << said;
    EXPECT_EQ(0u, mLog.criticalCount());
}

TEST_F(NoSoundDeviceTest, MusicKeepsItsVolumeAndStreamsNothing)
{
    MusicProcessor music;
    music.setUserDir(sampleDataDir().path());
    music.setVolume(0.5f);
    music.initTrack("track_0.ogg", true);
    music.play();
    EXPECT_EQ(nullptr, music.getMusic());
    EXPECT_FALSE(music.isPaused());
    music.setVolume(0.0f);
    music.setVolume(0.7f);
    music.pause();
    music.play();
    music.stop();
    EXPECT_EQ(nullptr, music.getMusic());
    EXPECT_FLOAT_EQ(0.7f, music.getVolume());
    music.deinit();
    const std::string said = stderrText();
    EXPECT_EQ(0u, occurrences(said, "OpenAL")) << said;
    EXPECT_EQ(0u, mLog.criticalCount());
}

TEST_F(NoSoundDeviceTest, VideosShowTheirPicturesAndDecodeNoSound)
{
    Ogre::TexturePtr texture = RecordingTexture::makeVideoTexture("VideoTexture");
    ArchiveDir dir;
    PFLoader store;
    PFWriter archive;
    archive.addFile("data/gameshell", "tiny.avi", AVIWriter::build(VideoFixtures::tinyMovie()));
    ASSERT_TRUE(dir.open(store, "gameshell.pf", archive));
    {
        VideoPlayer player;
        player.init(store, "data/gameshell", "tiny.avi", "VideoTexture");
        ASSERT_TRUE(player.isInitialised());
        player.start(1.0f);
        Ogre::FrameEvent frame;
        frame.timeSinceLastEvent = frame.timeSinceLastFrame = 0.1f;
        for(int i = 0; i < 3; ++i)
            player.frameStarted(frame);
        EXPECT_EQ(3u, player.getDecoder()->getNextVideoFrame());
        EXPECT_EQ(0u, player.getDecoder()->getNextAudioFrame());
        EXPECT_EQ(nullptr, player.getSound());
    }
    texture.reset();
    RecordingTexture::dropVideoTextures();
    const std::string said = stderrText();
    EXPECT_EQ(0u, occurrences(said, "OpenAL")) << said;
}
