// The AVI walk: the layouts the reader meets (the older game's 64-byte audio
// header, today's 56 bytes, INFO and JUNK, AVIX), what it refuses and says, and
// hostile sizes that must end the walk without reading on or repeating itself.
#include "media/AVIReadContainer.h"

#include "support/VideoFixtures.h"
#include "writers/AVIWriter.h"
#include "writers/BinaryWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace
{
    // One parse's outcome: the result of parseRiff, the two frame lists and whatever the container
    // wrote to its two diagnostic streams; the container is shared, so a copied or reassigned
    // Parsed still reads frames from it.
    struct Parsed
    {
        bool ok = false;
        AVIReadContainer::FrameList video, audio;
        std::string out, err;
        std::shared_ptr<AVIReadContainer> container = std::make_shared<AVIReadContainer>();
    };

    // A size of 0 gives initStream no end for the file, while a nonzero size bounds the walk, as
    // ArchiveBytesAfterTheFileAreNotRead shows.
    Parsed parse(const std::string& bytes, uint64_t size = 0)
    {
        Parsed p;
        std::ostringstream out, err;
        p.container->setDiagnostics(out, err);
        p.container->initStream(VideoFixtures::stream(bytes), size);
        p.ok = p.container->parseRiff(p.video, p.audio);
        p.out = out.str();
        p.err = err.str();
        return p;
    }

    // Counts the occurrences of what, resuming one byte past each hit; given a newline, it counts
    // diagnostic lines.
    size_t lines(const std::string& text, const std::string& what)
    {
        size_t count = 0;
        for(size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++count;
        return count;
    }

    // Writes value little-endian over the four bytes starting at offset at, the way RIFF stores
    // its sizes.
    void put32(std::string& bytes, size_t at, uint32_t value)
    {
        for(int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    }

    // Where a fourcc first stands in the file.
    size_t find(const std::string& bytes, const char* fourcc, size_t from = 0)
    {
        const size_t at = bytes.find(std::string(fourcc, 4), from);
        // A missing fourcc fails the test here and hands npos back to the caller.
        EXPECT_NE(at, std::string::npos) << fourcc;
        return at;
    }
}

TEST(AVIReadContainerTest, LayoutsTheReaderAccepts)
{
    struct Case
    {
        const char* name;
        AVIWriter::Layout layout;
    };
    // A default Layout has the older 64-byte audio header and no INFO, JUNK or AVIX; each case
    // changes one or two fields.
    AVIWriter::Layout today, info, junk, both, avix;
    today.olderAudioHeader = false;
    info.info = true;
    junk.junk = true;
    both.info = both.junk = true;
    avix.avixFrom = 1;
    const AVIWriter::Movie movie = VideoFixtures::tinyMovie();

    for(const Case& c : {Case{"older 64-byte audio header", {}}, Case{"56-byte audio header", today},
                         Case{"INFO", info}, Case{"JUNK", junk}, Case{"INFO then JUNK", both}, Case{"AVIX", avix}})
    {
        SCOPED_TRACE(c.name);
        // Every layout is built from the same movie and must parse with no diagnostic at all.
        Parsed p = parse(AVIWriter::build(movie, c.layout));
        ASSERT_TRUE(p.ok) << p.out << p.err;
        EXPECT_EQ("", p.out + p.err);
        // tinyMovie holds three video frames and two audio chunks, and every layout must give back
        // the same bytes.
        ASSERT_EQ(3u, p.video.size());
        ASSERT_EQ(2u, p.audio.size());
        for(size_t i = 0; i < 3; ++i)
        {
            // readFrame takes an iterator into a frame list and returns that chunk's bytes.
            const std::vector<unsigned char> frame = p.container->readFrame(p.video.begin() + static_cast<long>(i));
            EXPECT_EQ(movie.videoFrames[i], std::string(frame.begin(), frame.end())) << "frame " << i;
        }
        EXPECT_EQ(movie.audioChunks[1].size(), p.container->readFrame(p.audio.begin() + 1).size());

        const AVIReadContainer& avi = *p.container;
        EXPECT_EQ(AVIReadContainer::VIDEOFRAME_CC, avi.getVideoChunkId());
        // These are the fixture's stream settings; 500 samples per block follows from a 256-byte
        // mono block: (256 - 7) x 2 codes + 2 header samples.
        EXPECT_EQ(64u, avi.getWidth());
        EXPECT_EQ(48u, avi.getHeight());
        EXPECT_DOUBLE_EQ(15.0, avi.getFramesPerSecond());
        EXPECT_TRUE(avi.hasIndex());
        EXPECT_TRUE(avi.isAudioADPCM());
        EXPECT_EQ(256u, avi.getAudioBlockSize());
        EXPECT_EQ(1, avi.getAudioFormat().channels);
        EXPECT_EQ(22050u, avi.getAudioFormat().samplesPerSec);
        EXPECT_EQ(256, avi.getAudioFormat().blockAlign);
        EXPECT_EQ(500, avi.getAudioFormat().samplesPerBlock);
        // Stream 1 is the audio stream, and its header size shows which of the two header layouts
        // was read.
        EXPECT_EQ(c.layout.olderAudioHeader ? 64u : 56u, avi.getStreams().at(1).headerSize);
    }
}

TEST(AVIReadContainerTest, AvixFramesFollowTheFirstListsFrames)
{
    AVIWriter::Layout layout;
    // Frames from index 2 on go into the AVIX list, so the third frame's offset lies past the AVIX
    // fourcc and the first two lie before it.
    layout.avixFrom = 2;
    const std::string bytes = AVIWriter::build(VideoFixtures::tinyMovie(), layout);
    Parsed p = parse(bytes);
    ASSERT_TRUE(p.ok);
    const size_t avix = find(bytes, "AVIX");
    ASSERT_EQ(3u, p.video.size());
    EXPECT_LT(p.video[1].first, avix);
    EXPECT_GT(p.video[2].first, avix);
    EXPECT_LT(p.video[0].first, p.video[1].first);
    // The AVIX list repeats the first stream's header: not another stream.
    EXPECT_EQ(0u, lines(p.err, "More than one video stream"));
}

TEST(AVIReadContainerTest, JunkBeforeInfoLeavesInfoWhereMoviIsExpected)
{
    AVIWriter::Layout layout;
    // With JUNK written before INFO, the reader stops with the exact message below and lists no
    // frame.
    layout.info = layout.junk = layout.junkBeforeInfo = true;
    Parsed p = parse(AVIWriter::build(VideoFixtures::tinyMovie(), layout));
    EXPECT_FALSE(p.ok);
    EXPECT_EQ("Unexpected list type. Expected: movi. Got: INFO.\n", p.out);
    EXPECT_TRUE(p.video.empty());
}

TEST(AVIReadContainerTest, IndexEntryOutsideMoviIsDroppedOnce)
{
    AVIWriter::Layout layout;
    layout.indexOutsideMovi = true;
    std::string bytes = AVIWriter::build(VideoFixtures::tinyMovie(), layout);
    // A second such entry, for the audio stream: said once per stream.
    const size_t idx1 = find(bytes, "idx1");
    // Each idx1 entry is id, flags, offset and size, four bytes each; +8 is the offset field of
    // the first audio entry, pushed far past movi.
    const size_t audioEntry = find(bytes, "01wb", idx1);
    put32(bytes, audioEntry + 8, 0x7FFFFFF0);
    Parsed p = parse(bytes);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(3u, p.video.size());
    EXPECT_EQ(1u, p.audio.size());
    EXPECT_EQ(2u, lines(p.err, "Frame offset points outside movi section.\n"));
    // Each video frame that is kept lies before the end of movi.
    for(const auto& frame : p.video)
        EXPECT_LT(frame.first, p.container->getMoviEnd());
}

TEST(AVIReadContainerTest, SecondCinepakStreamIsReportedAndIgnored)
{
    AVIWriter::Layout layout;
    layout.secondCinepakStream = true;
    AVIWriter::Movie movie = VideoFixtures::tinyMovie();
    Parsed p = parse(AVIWriter::build(movie, layout));
    ASSERT_TRUE(p.ok);
    // The first video stream's chunk id and rate stay in force.
    EXPECT_EQ("More than one video stream found within AVI/AVIX list. Stream 02dc would be ignored\n", p.err);
    EXPECT_EQ(AVIReadContainer::VIDEOFRAME_CC, p.container->getVideoChunkId());
    EXPECT_DOUBLE_EQ(15.0, p.container->getFramesPerSecond());
}

TEST(AVIReadContainerTest, MissingIndexYieldsNoFrames)
{
    // Two ways to lose the index: the main header's index flag cleared, or no idx1 chunk at all;
    // only the second also reports running off the end of the file.
    AVIWriter::Layout noFlag, noChunk;
    noFlag.indexFlag = false;
    noChunk.index = false;
    Parsed p = parse(AVIWriter::build(VideoFixtures::tinyMovie(), noFlag));
    EXPECT_FALSE(p.ok);
    EXPECT_EQ("Failed to parse avi: index was not found\n", p.err);

    p = parse(AVIWriter::build(VideoFixtures::tinyMovie(), noChunk));
    EXPECT_FALSE(p.ok);
    EXPECT_EQ("Unexpected end of file while searching for idx1 chunk\n", p.out);
    EXPECT_EQ("Failed to parse avi: index was not found\n", p.err);
    EXPECT_TRUE(p.video.empty() && p.audio.empty());
}

TEST(AVIReadContainerTest, TruncatedIndexIsAFailureThatKeepsTheEntriesItHeld)
{
    const std::string whole = AVIWriter::build(VideoFixtures::tinyMovie());
    const size_t idx1 = find(whole, "idx1");
    // Cut after the first three entries (video 0, audio 0, video 1) and half of the fourth.
    const std::string cut = whole.substr(0, idx1 + 8 + 3 * 16 + 8);
    AVIReadContainer container;
    std::ostringstream out, err;
    container.setDiagnostics(out, err);
    container.initStream(VideoFixtures::stream(cut));
    AVIReadContainer::FrameList video, audio;
    // Its result is not checked here; what matters is that the entries read before the cut stay in
    // the lists.
    container.parseRiff(video, audio);
    EXPECT_EQ(2u, video.size());
    EXPECT_EQ(1u, audio.size());
    EXPECT_EQ("Failed to parse avi: index was not found\n", err.str());
}

TEST(AVIReadContainerTest, ArchiveBytesAfterTheFileAreNotRead)
{
    // A stream out of an archive runs on into the next file; here another video.
    const std::string one = AVIWriter::build(VideoFixtures::tinyMovie());
    // Passing one file's size bounds the walk to the first of two back-to-back copies.
    Parsed p = parse(one + one, one.size());
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(3u, p.video.size());
    // Without the bound, the next file's RIFF list would count too.
    EXPECT_EQ(6u, parse(one + one).video.size());
}

TEST(AVIReadContainerTest, HostileSizesEndTheWalkQuietly)
{
    const std::string good = AVIWriter::build(VideoFixtures::tinyMovie());
    // A list's fourcc (hdrl, strl, movi) follows its LIST id and size, so subtracting 8 reaches
    // the list's start and adding 4 to that reaches its size field.
    const size_t hdrl = find(good, "hdrl") - 8;
    const size_t avih = find(good, "avih");
    const size_t strl = find(good, "strl") - 8;
    const size_t movi = find(good, "movi") - 8;
    const size_t idx1 = find(good, "idx1");
    const size_t firstFrame = find(good, "00dc", movi);
    struct Case
    {
        const char* name;
        size_t at;
        uint32_t value;
        bool usable;
    };
    // avih + 8 + 24 is the main header's stream count; usable is what parseRiff must return after
    // that one patch.
    for(const Case& c : {Case{"RIFF size 0", 4, 0, false}, Case{"RIFF size past the file", 4, 0xFFFFFFF0, true},
                         Case{"header list size 0", hdrl + 4, 0, false},
                         Case{"header list past the file", hdrl + 4, 0xFFFFFFF0, false},
                         Case{"main header size 0", avih + 4, 0, false},
                         Case{"a billion streams", avih + 8 + 24, 1000000000, true},
                         Case{"stream list size 0", strl + 4, 0, false},
                         Case{"movi size 0", movi + 4, 0, false},
                         Case{"movi past the file", movi + 4, 0xFFFFFFF0, false},
                         Case{"index past the file", idx1 + 4, 0xFFFFFFF0, true},
                         Case{"index size 7", idx1 + 4, 7, false},
                         Case{"frame chunk bigger than its entry", firstFrame + 4, 0xFFFFFFF0, true}})
    {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        put32(bytes, c.at, c.value);
        Parsed p = parse(bytes);
        EXPECT_EQ(c.usable, p.ok) << p.out << p.err;
        // Every diagnostic at most once: a walk that repeats itself would say more.
        EXPECT_LE(lines(p.out + p.err, "\n"), 2u) << p.out << p.err;
        for(const auto& frame : p.video)
            EXPECT_LE(frame.first + 8 + frame.second, bytes.size());
        if(!p.video.empty())
        {
            const std::vector<unsigned char> first = p.container->readFrame(p.video.begin());
            // readFrame gives no more than the index entry's size, even when the chunk claims
            // nearly 4 GB.
            EXPECT_LE(first.size(), p.video.front().second);
        }
    }
}

TEST(AVIReadContainerTest, BrokenStreamListIsReportedOnce)
{
    std::string bytes = AVIWriter::build(VideoFixtures::tinyMovie());
    // The audio stream's list is not a list, and the header claims five streams:
    // one report, not one per stream left.
    const size_t second = find(bytes, "strl", find(bytes, "strl") + 4) - 8;
    std::memcpy(&bytes[second], "JUNK", 4);
    put32(bytes, find(bytes, "avih") + 8 + 24, 5);
    Parsed p = parse(bytes);
    // The broken stream list stops the header walk with one message, whatever stream count the
    // header claims.
    EXPECT_EQ("Unexpected element. Expected: LIST. Got: JUNK.\n", p.out);
    // The index still lists the sound's chunks; without a format they cannot be decoded.
    EXPECT_FALSE(p.container->isAudioADPCM());
}

TEST(AVIReadContainerTest, FrameRateOfZeroReadsAsZero)
{
    // A rate of 0 and a scale of 0 each give 0 frames per second.
    for(auto [rate, scale] : {std::pair{0u, 1u}, std::pair{15u, 0u}})
    {
        AVIWriter::Movie movie = VideoFixtures::tinyMovie();
        movie.rate = rate;
        movie.scale = scale;
        Parsed p = parse(AVIWriter::build(movie));
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(0.0, p.container->getFramesPerSecond());
    }
}

TEST(AVIReadContainerTest, AudioOtherThanADPCMIsStillListed)
{
    AVIWriter::Movie movie = VideoFixtures::tinyMovie();
    // Format tag 1 (PCM) is not ADPCM, yet both audio chunks are still listed.
    movie.formatTag = 1;
    Parsed p = parse(AVIWriter::build(movie));
    ASSERT_TRUE(p.ok);
    EXPECT_FALSE(p.container->isAudioADPCM());
    EXPECT_EQ(2u, p.audio.size());
}

TEST(AVIReadContainerTest, FourccText)
{
    // Fourcc bytes are read from the low byte up and stop at the first zero byte: 0x00006261 gives
    // a then b, and 0 gives nothing.
    EXPECT_EQ("cvid", fourccToString(CINEPAK_CC));
    EXPECT_EQ("01wb", fourccToString(AVIReadContainer::AUDIOFRAME_CC));
    EXPECT_EQ("", fourccToString(0));
    EXPECT_EQ("ab", fourccToString(0x00006261));
}
