// Linear curves, and sound sources made from ".its" samples of an archive, played
// on the audio library's silent output.
#include "media/LinearController.h"
#include "media/SoundSource.h"
#include "state/PFLoader.h"
#include "support/ArchiveDir.h"
#include "support/LogCapture.h"
#include "support/SilentAudio.h"
#include "writers/ITSWriter.h"
#include "writers/PFWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    // Builds a float curve by appending the points as keys in the order given.
    LinearController<float> curve(std::initializer_list<std::pair<float, float>> points)
    {
        LinearController<float> c;
        for(const auto& p : points)
            c.appendKey(p.first, p.second);
        return c;
    }


    // Each test gets an archive holding data/sfx/misc/tone.its, a 3-second 440 Hz tone, and
    // nothing.its, a header followed by four bytes, opened into mData.
    class SoundSourceTest : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { SilentAudio::use(); }

        SoundSourceTest()
        {
            PFWriter archive;
            archive.addFile("data/sfx/misc", "tone.its", ITSWriter::build(ITSWriter::tone(440.0f, 3.0f)));
            archive.addFile("data/sfx/misc", "nothing.its", ITSWriter::header(0, 4) + "\x01\x02\x03\x04");
            EXPECT_TRUE(mDir.open(mData, "data.pf", archive));
        }

        ArchiveDir mDir;
        PFLoader mData;
        LogCapture mLog;
    };
}

TEST(LinearControllerTest, ValueAtFollowsThePoints)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* name;
        LinearController<float> c;
        float x;
        float value;
    } cases[] = {
        {"below the first key", curve({{0, 0}, {100, 1}}), -5, 0},
        {"at the first key", curve({{0, 0}, {100, 1}}), 0, 0},
        {"between", curve({{0, 0}, {100, 1}}), 25, 0.25f},
        {"at the last key", curve({{0, 0}, {100, 1}}), 100, 1},
        {"beyond the last key", curve({{0, 0}, {100, 1}}), 250, 1},
        {"the rolling pitch", curve({{0, 0}, {200, 0.5f}}), 50, 0.125f},
        {"an empty curve", curve({}), 42, 0},
        {"one point, below it", curve({{10, 3}}), -100, 3},
        {"one point, above it", curve({{10, 3}}), 1e6f, 3},
        {"at an inner key", curve({{0, 0}, {10, 5}, {20, 0}}), 10, 5},
        {"past an inner key", curve({{0, 0}, {10, 5}, {20, 0}}), 15, 2.5f},
        {"eleven points", curve({{0, 0.2f}, {1000, 0.4f}, {2000, 0.6f}, {3000, 0.8f}, {4000, 1.0f}, {5000, 2.0f},
                                 {6000, 2.0f}, {7000, 2.0f}, {8000, 2.0f}, {9000, 2.0f}, {10000, 2.0f}}),
         4500, 1.5f},
        {"not a number", curve({{0, 1}, {100, 2}}), nan, 0},
    };
    // Below the first key the curve holds the first value, and past the last key it holds the
    // last. Between keys it interpolates: x 25 on (0, 0) to (100, 1) gives 0.25, x 15 between (10,
    // 5) and (20, 0) gives 2.5, and x 4500 between (4000, 1) and (5000, 2) gives 1.5. An empty
    // curve and a NaN position both give 0.
    for(const auto& c : cases)
        EXPECT_NEAR(c.value, c.c.valueAt(c.x), 1e-6f) << c.name;
}

TEST_F(SoundSourceTest, PlaysTheSampleOfTheArchive)
{
    SoundSource sound("data/sfx/misc", "tone.its", mData);
    // The silent output is a device: the source has its buffer and voice.
    ASSERT_NE(nullptr, sound.getBuffer());
    ASSERT_NE(nullptr, sound.getVoice());
    // 3 seconds at 22050 samples per second in one channel is 66150 samples.
    EXPECT_EQ(3u * 22050u, sound.getBuffer()->getSampleCount());
    EXPECT_EQ(1u, sound.getBuffer()->getChannelCount());
    EXPECT_EQ(22050u, sound.getBuffer()->getSampleRate());
    EXPECT_EQ(0, sound.getSourceState());

    // Each setter reaches the voice: gain 0.5 shows as volume 50, and the reference distance shows
    // as the minimum distance.
    sound.setGain(0.5f);
    sound.setPitch(2.0f);
    sound.setLooping(true);
    sound.setRelativeToListener(true);
    sound.setPosition(1, 2, 3);
    sound.setReferenceDistance(30);
    sound.setAttenuation(0.05f);
    const sf::Sound& voice = *sound.getVoice();
    EXPECT_FLOAT_EQ(50.0f, voice.getVolume());
    EXPECT_FLOAT_EQ(2.0f, voice.getPitch());
    EXPECT_TRUE(voice.getLoop());
    EXPECT_TRUE(voice.isRelativeToListener());
    EXPECT_EQ(sf::Vector3f(1, 2, 3), voice.getPosition());
    EXPECT_FLOAT_EQ(30.0f, voice.getMinDistance());
    EXPECT_FLOAT_EQ(0.05f, voice.getAttenuation());

    // The source state is 0 before playing and after stopping, and 2 while playing.
    sound.startPlaying();
    EXPECT_EQ(2, sound.getSourceState());
    // A playing voice starts again from the beginning.
    EXPECT_TRUE(SilentAudio::startsAgain(*sound.getVoice(), [&] { sound.startPlaying(); }));
    EXPECT_EQ(2, sound.getSourceState());
    sound.stopPlaying();
    EXPECT_EQ(0, sound.getSourceState());
    // Playing the tone must log no critical error.
    EXPECT_EQ(0u, mLog.criticalCount());
}

TEST_F(SoundSourceTest, MissingOrRefusedSamplesGiveSilentSources)
{
    // absent.its must log no critical entry and nothing.its exactly one; both must still mention
    // the file name in the log.
    const struct
    {
        const char* file;
        size_t critical;
    } cases[] = {{"absent.its", 0}, {"nothing.its", 1}};
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        mLog.clear();
        // Either way the source has a buffer with no samples, and every setter and play call must
        // work on it while leaving state 0.
        SoundSource sound("data/sfx/misc", c.file, mData);
        EXPECT_EQ(0u, sound.getBuffer()->getSampleCount());
        EXPECT_TRUE(sound.getSamples().empty());
        sound.setGain(1.0f);
        sound.setPitch(0.5f);
        sound.setPosition(4, 5, 6);
        sound.startPlaying();
        sound.stopPlaying();
        EXPECT_EQ(0, sound.getSourceState());
        EXPECT_EQ(c.critical, mLog.criticalCount());
        EXPECT_TRUE(mLog.contains(c.file));
    }
}

TEST_F(SoundSourceTest, UpdateSamplesRefillsTheBufferOfTheVoice)
{
    // A default source already has an empty buffer.
    SoundSource sound;
    EXPECT_EQ(0u, sound.getBuffer()->getSampleCount());
    const std::vector<short> stereo(1000, 1200);
    const struct
    {
        unsigned int count, channels, rate;
        size_t expected;
    } cases[] = {
        {1000, 2, 22050, 1000},
        {600, 1, 11025, 600},
        {5000, 1, 22050, 1000},   // never past the list
        {999, 2, 22050, 998},     // whole frames only
    };
    for(const auto& c : cases)
    {
        // updateSamples takes at most the list's 1000 values and only whole frames, so 999 stereo
        // values become 998, which is 499 frames of two.
        sound.updateSamples(stereo, c.count, c.channels, c.rate);
        EXPECT_EQ(c.expected, sound.getBuffer()->getSampleCount()) << c.count;
        EXPECT_EQ(c.channels, sound.getBuffer()->getChannelCount());
        EXPECT_EQ(c.rate, sound.getBuffer()->getSampleRate());
        // After every refill the voice still plays from the source's own buffer.
        EXPECT_EQ(sound.getBuffer(), sound.getVoice()->getBuffer());
    }
    // After the last refill, 998 stereo samples, the source plays.
    sound.startPlaying();
    EXPECT_EQ(2, sound.getSourceState());
}
