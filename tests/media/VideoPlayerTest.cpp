// The video player's pacing, flags and sound on a texture that records what is
// written into it (no render system), with the sound on the silent output: the
// first picture at once, one picture per frame time, finishing, rewinding, a
// video without frame rate, and the sound chunk by chunk as stereo.
#include "media/VideoPlayer.h"

#include "media/SoundSource.h"
#include "state/PFLoader.h"
#include "support/ArchiveDir.h"
#include "support/LogCapture.h"
#include "support/RecordingTexture.h"
#include "support/SilentAudio.h"
#include "support/VideoFixtures.h"
#include "writers/AVIWriter.h"
#include "writers/PFWriter.h"

#include <gtest/gtest.h>

namespace
{
    Ogre::FrameEvent frame(float seconds)
    {
        Ogre::FrameEvent event;
        event.timeSinceLastEvent = event.timeSinceLastFrame = seconds;
        return event;
    }

    class VideoPlayerTest : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { SilentAudio::use(); }

        VideoPlayerTest()
        {
            mTexture = RecordingTexture::makeVideoTexture("VideoTexture");

            // Sound chunks of 40 blocks (0.9 s): one lasts well beyond the calls of a test.
            AVIWriter::Movie tiny = VideoFixtures::tinyMovie();
            for(std::string& chunk : tiny.audioChunks)
            {
                const std::string block = chunk;
                for(int i = 1; i < 40; ++i)
                    chunk += block;
            }
            AVIWriter::Movie still = tiny;
            still.rate = 0;
            AVIWriter::Movie stereo = tiny;
            stereo.channels = 2;
            PFWriter archive;
            archive.addFile("data/gameshell", "tiny.avi", AVIWriter::build(tiny));
            archive.addFile("data/gameshell", "still.avi", AVIWriter::build(still));
            archive.addFile("data/gameshell", "stereo.avi", AVIWriter::build(stereo));
            archive.addFile("data/gameshell", "broken.avi", "RIFF and nothing else");
            EXPECT_TRUE(mDir.open(mStore, "gameshell.pf", archive));
        }

        ~VideoPlayerTest() override
        {
            mTexture.reset();
            RecordingTexture::dropVideoTextures();
        }

        RecordingPixelBuffer& recorder() { return static_cast<RecordingTexture&>(*mTexture).recorder(); }
        size_t shown() const { return mPlayer.getDecoder()->getNextVideoFrame(); }

        void open(const std::string& file) { mPlayer.init(mStore, "data/gameshell", file, "VideoTexture"); }

        LogCapture mLog;
        ArchiveDir mDir;
        PFLoader mStore;
        Ogre::TexturePtr mTexture;
        VideoPlayer mPlayer;
    };
}

TEST_F(VideoPlayerTest, FirstPictureAtOnceThenOnePerFrameTime)
{
    open("tiny.avi");
    ASSERT_TRUE(mPlayer.isInitialised());
    EXPECT_FLOAT_EQ(1.0f / 15.0f, mPlayer.getFrameTime());
    EXPECT_FALSE(mPlayer.isPlaying());

    mPlayer.start(0.0f);
    mPlayer.frameStarted(frame(0.05f));
    EXPECT_EQ(1u, shown());
    EXPECT_EQ(1, recorder().mBlits);
    // The whole picture into the whole texture; the engine scales it.
    EXPECT_EQ(64u, recorder().mWidth);
    EXPECT_EQ(48u, recorder().mHeight);
    EXPECT_EQ(640u, recorder().mBox.getWidth());
    EXPECT_EQ(480u, recorder().mBox.getHeight());
    EXPECT_EQ(VideoFixtures::tinyPicture(0), recorder().mPicture);

    // 15 pictures a second at 0.05 s a frame: one picture every second frame.
    mPlayer.frameStarted(frame(0.05f));
    EXPECT_EQ(1u, shown());
    mPlayer.frameStarted(frame(0.05f));
    EXPECT_EQ(2u, shown());
    EXPECT_EQ(VideoFixtures::tinyPicture(1), recorder().mPicture);
    mPlayer.frameStarted(frame(0.05f));
    EXPECT_EQ(2u, shown());
    // A long frame shows one picture, not the ones it skipped over.
    mPlayer.frameStarted(frame(1.0f));
    EXPECT_EQ(3u, shown());
    EXPECT_FALSE(mPlayer.isFinished());
}

TEST_F(VideoPlayerTest, FinishesOnTheLastPictureAndRestartsFromTheFirst)
{
    open("tiny.avi");
    mPlayer.start(0.0f);
    for(int i = 0; i < 4; ++i)
        mPlayer.frameStarted(frame(0.1f));
    EXPECT_TRUE(mPlayer.isFinished());
    EXPECT_TRUE(mPlayer.isPlaying());
    EXPECT_EQ(3, recorder().mBlits);
    EXPECT_EQ(VideoFixtures::tinyPicture(2), recorder().mPicture);   // the last picture stays

    // start does not rewind: the video stays at its end.
    mPlayer.start(0.0f);
    mPlayer.frameStarted(frame(0.1f));
    EXPECT_TRUE(mPlayer.isFinished());
    EXPECT_EQ(3, recorder().mBlits);

    mPlayer.restart(0.0f);
    EXPECT_FALSE(mPlayer.isFinished());
    mPlayer.frameStarted(frame(0.1f));
    EXPECT_EQ(1u, shown());
    EXPECT_EQ(VideoFixtures::tinyPicture(0), recorder().mPicture);
}

TEST_F(VideoPlayerTest, StopThenStartResumesWhereItStood)
{
    open("tiny.avi");
    mPlayer.start(0.0f);
    mPlayer.frameStarted(frame(0.1f));
    mPlayer.stop();
    for(int i = 0; i < 3; ++i)
        mPlayer.frameStarted(frame(0.1f));
    EXPECT_EQ(1u, shown());
    mPlayer.start(0.0f);
    mPlayer.frameStarted(frame(0.1f));
    EXPECT_EQ(2u, shown());
}

TEST_F(VideoPlayerTest, SoundPlaysChunkByChunkAsStereo)
{
    open("tiny.avi");
    mPlayer.start(0.0f);
    mPlayer.frameStarted(frame(0.05f));
    EXPECT_EQ(0u, mPlayer.getDecoder()->getNextAudioFrame());   // volume 0: no sound decoded at all
    EXPECT_EQ(nullptr, mPlayer.getSound());

    mPlayer.restart(0.8f);
    mPlayer.frameStarted(frame(0.05f));
    EXPECT_EQ(1u, mPlayer.getDecoder()->getNextAudioFrame());
    ASSERT_NE(nullptr, mPlayer.getSound());
    const SoundSource& sound = *mPlayer.getSound();
    EXPECT_EQ(2, sound.getSourceState());
    EXPECT_FLOAT_EQ(80.0f, sound.getVoice()->getVolume());
    // Mono: every sample twice, left then right.
    const std::vector<short>& mono = mPlayer.getDecoder()->getAudioSamples();
    ASSERT_EQ(2u, sound.getBuffer()->getChannelCount());
    ASSERT_EQ(2 * mono.size(), sound.getBuffer()->getSampleCount());
    const sf::Int16* stereo = sound.getBuffer()->getSamples();
    for(size_t i = 0; i < mono.size(); i += 37)
        EXPECT_TRUE(stereo[2 * i] == mono[i] && stereo[2 * i + 1] == mono[i]) << i;

    // The next chunk waits for this one to end.
    mPlayer.frameStarted(frame(0.005f));
    EXPECT_EQ(1u, mPlayer.getDecoder()->getNextAudioFrame());

    // stop stops the sound; restart plays it again from the first chunk.
    mPlayer.stop();
    EXPECT_EQ(0, sound.getSourceState());
    mPlayer.restart(0.5f);
    mPlayer.frameStarted(frame(0.05f));
    EXPECT_EQ(1u, mPlayer.getDecoder()->getNextAudioFrame());
    EXPECT_EQ(2, sound.getSourceState());
}

TEST_F(VideoPlayerTest, StereoSoundIsPlayedAsItStands)
{
    open("stereo.avi");
    mPlayer.start(1.0f);
    mPlayer.frameStarted(frame(0.05f));
    ASSERT_NE(nullptr, mPlayer.getSound());
    EXPECT_EQ(mPlayer.getDecoder()->getAudioSamples().size(), mPlayer.getSound()->getBuffer()->getSampleCount());
    EXPECT_EQ(2u, mPlayer.getSound()->getBuffer()->getChannelCount());
}

TEST_F(VideoPlayerTest, VideoWithoutFrameRateFinishesAtOnce)
{
    open("still.avi");
    ASSERT_TRUE(mPlayer.isInitialised());
    mPlayer.start(1.0f);
    mPlayer.frameStarted(frame(0.05f));
    EXPECT_TRUE(mPlayer.isFinished());
    EXPECT_EQ(0u, shown());
    EXPECT_EQ(0u, mPlayer.getDecoder()->getNextAudioFrame());
    EXPECT_EQ(0, recorder().mBlits);
}

TEST_F(VideoPlayerTest, WhatCannotPlayLeavesThePlayerUninitialised)
{
    for(const char* file : {"missing.avi", "broken.avi"})
    {
        SCOPED_TRACE(file);
        open(file);
        EXPECT_FALSE(mPlayer.isInitialised());
    }
    mPlayer.init(mStore, "data/gameshell", "tiny.avi", "NoSuchTexture");
    EXPECT_FALSE(mPlayer.isInitialised());
    EXPECT_EQ(3u, mLog.criticalCount());

    // Only time is kept; nothing is shown or heard, nothing fails.
    mPlayer.start(1.0f);
    for(int i = 0; i < 5; ++i)
        mPlayer.frameStarted(frame(0.1f));
    mPlayer.restart(1.0f);
    mPlayer.stop();
    EXPECT_FALSE(mPlayer.isFinished());
    EXPECT_EQ(0, recorder().mBlits);
    EXPECT_EQ(nullptr, mPlayer.getSound());

    // A later video plays as usual.
    open("tiny.avi");
    mPlayer.start(0.0f);
    mPlayer.frameStarted(frame(0.05f));
    EXPECT_EQ(1, recorder().mBlits);
}

TEST(VideoPlayerPictureTest, PowerOf2PathScalesTo512)
{
    // Two columns, red and blue: the scaled picture keeps them at its sides.
    const std::vector<unsigned char> rgb = {255, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 255};
    std::vector<unsigned char> scaled;
    VideoPlayer::scaleToPowerOf2(rgb, 2, 2, scaled);
    ASSERT_EQ(512u * 512u * 3u, scaled.size());
    const auto at = [&](size_t x, size_t y) {
        const unsigned char* p = &scaled[(y * 512 + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ((std::vector<int>{255, 0, 0}), at(0, 0));
    EXPECT_EQ((std::vector<int>{0, 0, 255}), at(511, 511));
    const std::vector<int> middle = at(256, 100);
    EXPECT_GT(middle[0], 0);
    EXPECT_GT(middle[2], 0);
}
