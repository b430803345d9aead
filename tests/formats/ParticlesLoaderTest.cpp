// The particle table: colours and picture, blocks of 15 lines or 16 after a W
// line, the emits rule of the named line, and files that end before the 16th
// block or hold a name longer than 255 characters (the previous list stays).
#include "formats/ParticlesLoader.h"
#include "state/FileView.h"
#include "support/LogCapture.h"
#include "support/TrackFixture.h"
#include "writers/TrackFilesWriter.h"

#include <gtest/gtest.h>

namespace
{
    using TrackFilesWriter::ParticleBlock;

    bool read(const std::vector<ParticleBlock>& blocks, std::vector<Particle>& particles)
    {
        FileView view(TrackFilesWriter::particleText(blocks), "partgraph.txt");
        return ParticlesLoader::read(view, particles);
    }

    void expectColour(const Ogre::ColourValue& c, float r, float g, float b)
    {
        EXPECT_FLOAT_EQ(c.r, r);
        EXPECT_FLOAT_EQ(c.g, g);
        EXPECT_FLOAT_EQ(c.b, b);
        EXPECT_FLOAT_EQ(c.a, 1.0f);
    }
}

TEST(ParticlesLoaderTest, BlocksWithAndWithoutTheWLine)
{
    std::vector<ParticleBlock> blocks(16);
    blocks[0].colour = {255, 128, 0};
    blocks[0].secondColour = {0, 0, 0};
    blocks[0].picture = 2;
    // A lower-case w line makes the block one line longer; the next block is still found.
    blocks[1].lineElevenStart = 'w';
    blocks[2].lineElevenStart = 'W';
    blocks[2].colour = {10, 20, 30};
    blocks[2].secondColour = {51, 102, 255};
    blocks[2].picture = 3;
    blocks[15].picture = 1;
    std::vector<Particle> particles;
    ASSERT_TRUE(read(blocks, particles));
    ASSERT_EQ(particles.size(), 16u);
    expectColour(particles[0].mColour, 1.0f, 128.0f / 255.0f, 0.0f);
    expectColour(particles[0].mSecondColour, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(particles[0].mPicture, 2);
    expectColour(particles[2].mColour, 10.0f / 255.0f, 20.0f / 255.0f, 30.0f / 255.0f);
    expectColour(particles[2].mSecondColour, 0.2f, 0.4f, 1.0f);
    EXPECT_EQ(particles[2].mPicture, 3);
    EXPECT_EQ(particles[15].mPicture, 1);
}

TEST(ParticlesLoaderTest, EmitsWhenANumberAfterTheFirstIsNotZero)
{
    struct Case
    {
        const char* name;
        std::string line;  // the named line
        bool emits;
    } cases[] = {
        {"all zero", "dust 0 0 0 0 0 0 0 0 0 0 0", false},
        {"only number 1", "dust 5 0 0 0 0 0 0 0 0 0 0", false},
        {"number 11", "dust 0 0 0 0 0 0 0 0 0 0 0.5", true},
        {"number 2 negative", "dust 0 -1 0 0 0 0 0 0 0 0 0", true},
        {"numbers missing", "dust 0 0 0", true},
        {"not a number", "dust 0 0 0 x 0 0 0 0 0 0 0", true},
        {"empty line", "", true},
        {"a name of 255 characters", std::string(255, 'n') + " 0 0 0 0 0 0 0 0 0 0 0", false},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string text = TrackFilesWriter::particleText(std::vector<ParticleBlock>(16));
        // The named line of block 1 is its 13th line.
        size_t at = 0;
        for(int line = 0; line < 12; ++line)
            at = text.find('\n', at) + 1;
        text.replace(at, text.find('\r', at) - at, c.line);
        FileView view(text, "partgraph.txt");
        std::vector<Particle> particles;
        ASSERT_TRUE(ParticlesLoader::read(view, particles));
        ASSERT_EQ(particles.size(), 16u);
        EXPECT_EQ(particles[0].mEmits, c.emits);
        EXPECT_FALSE(particles[1].mEmits);
    }
}

TEST(ParticlesLoaderTest, ShortFileOrLongNameKeepsThePreviousList)
{
    const std::string whole = TrackFilesWriter::particleText(std::vector<ParticleBlock>(16));
    // A name longer than the older game's buffer of 256 (block 3).
    std::vector<ParticleBlock> longName(16);
    longName[2].name = std::string(256, 'n');
    const struct
    {
        const char* name;
        std::string text;
        const char* logged;
    } cases[] = {
        {"empty", "", "ends inside block 1 of 16"},
        {"cut in the middle", whole.substr(0, whole.size() / 2), "ends inside block"},
        {"cut in the last block", whole.substr(0, whole.rfind("0 0 0")), "ends inside block 16 of 16"},
        {"a name of 256 characters", TrackFilesWriter::particleText(longName),
         "holds a name of 256 characters in block 3"},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TrackFixture track;
        track.addFile("desert track", "graphst", "partgraph.txt", c.text);
        GameState& state = track.open();
        state.mParticles.resize(3);
        track.log.clear();
        ParticlesLoader().load(state);
        EXPECT_EQ(state.mParticles.size(), 3u);
        EXPECT_EQ(track.log.criticalCount(), 1u);
        EXPECT_TRUE(track.log.contains(c.logged));
    }

    // The whole file replaces the list; a track without one keeps it.
    TrackFixture track;
    track.addFile("desert track", "graphst", "partgraph.txt", whole);
    GameState& state = track.open();
    state.mParticles.resize(3);
    ParticlesLoader().load(state);
    EXPECT_EQ(state.mParticles.size(), 16u);
    state.setRaceParameters("dam", Novice);
    ParticlesLoader().load(state);
    EXPECT_EQ(state.mParticles.size(), 16u);
}
