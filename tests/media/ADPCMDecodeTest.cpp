// Microsoft ADPCM blocks against samples computed by hand (prediction truncated
// toward zero, clamping, delta adaptation and its cap, stereo nibble order), the
// sizes of a chunk's output, and formats or blocks that must give silence.
#include "media/ADPCMDecode.h"

#include "writers/ADPCMWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    using ADPCMWriter::ChannelHeader;

    ChannelHeader header(uint8_t predictor, int16_t delta, int16_t sample1, int16_t sample2)
    {
        ChannelHeader h;
        h.predictor = predictor;
        h.delta = delta;
        h.sample1 = sample1;
        h.sample2 = sample2;
        return h;
    }

    // The block size given is the whole string's length, so the input decodes as exactly one
    // block; 22050 is the sample rate.
    std::vector<short> decodeOne(const std::string& block, uint16_t channels)
    {
        std::vector<short> samples;
        const std::vector<unsigned char> bytes(block.begin(), block.end());
        EXPECT_TRUE(ADPCMDecode(true, static_cast<uint32_t>(bytes.size()), channels, 22050).decode(bytes, samples));
        return samples;
    }
}

TEST(ADPCMDecodeTest, MonoBlocksByHand)
{
    struct Case
    {
        const char* name;
        ChannelHeader h;
        std::vector<uint8_t> codes;
        std::vector<short> expected;
    };
    // Each expected list starts with the header's two samples, sample2 before sample1, then holds
    // one sample per code.
    for(const Case& c : {
            // predictor 0 (256, 0): 100 + 16 = 116; delta 230 x 16 / 256 = 14 -> at least 16;
            // 116 - 16 = 100; 100 + 7 x 16 = 212, delta 614 x 16 / 256 = 38; 212 - 8 x 38 = -92.
            Case{"adaptation", header(0, 16, 100, 50), {1, 15, 7, 8}, {50, 100, 116, 100, 212, -92}},
            // predictor 3 (192, 64): (-1 x 192 + 0) / 256 = -0.75 truncates to 0, not -1.
            Case{"toward zero", header(3, 16, -1, 0), {0, 0}, {0, -1, 0, 0}},
            // predictor 1 (512, -256): 2 x 300 - 200 = 400, + 2 x 20.
            Case{"second coefficient", header(1, 20, 300, 200), {2, 0}, {200, 300, 440, 580}},
            // Clamped at both ends; delta 614 x 32767 exceeds 8,388,607: it becomes 32,767.
            Case{"clamp and delta cap", header(0, 32767, 32000, 0), {7, 8, 0}, {0, 32000, 32767, -32768, -32768}},
        })
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> codes = c.codes;
        // A byte carries two codes, so an odd count gets a padding code, and the resize below cuts
        // off the extra sample it makes.
        if(codes.size() % 2)
            codes.push_back(0);
        std::vector<short> samples = decodeOne(ADPCMWriter::block({c.h}, codes), 1);
        samples.resize(c.expected.size());
        EXPECT_EQ(c.expected, samples);
    }
}

TEST(ADPCMDecodeTest, StereoTakesTheHighNibbleForTheLeftChannel)
{
    // Left: predictor 0, delta 16, samples 10 then 20; right: predictor 2 (0, 0), delta 32.
    const std::string block = ADPCMWriter::block({header(0, 16, 20, 10), header(2, 32, -5, 7)}, {1, 2, 15, 3});
    // Trace: left 20 + 1 x 16 = 36; right 0 + 2 x 32 = 64; then the left delta stays 16 (230 x 16
    // / 256 = 14, raised to 16) and code 15 is -1, giving 20; the right delta becomes 32 x 230 /
    // 256 = 28, and 3 x 28 = 84.
    EXPECT_EQ((std::vector<short>{10, 7, 20, -5, 36, 64, 20, 84}), decodeOne(block, 2));
}

TEST(ADPCMDecodeTest, ChunkSizes)
{
    std::vector<short> samples;
    const std::vector<unsigned char> two(2048, 0);
    ASSERT_TRUE(ADPCMDecode(true, 1024, 1, 22050).decode(two, samples));
    // Two 1024-byte blocks; a mono block is 7 header bytes and 1017 code bytes, so 2034 codes plus
    // 2 header samples make 2036.
    EXPECT_EQ(2u * 2036u, samples.size());
    ASSERT_TRUE(ADPCMDecode(true, 1024, 2, 22050).decode(two, samples));
    // In stereo, 14 header bytes leave 1010 bytes, 2020 codes shared by two channels, so each
    // block gives 1010 + 2 = 1012 samples per channel.
    EXPECT_EQ(2u * 2u * 1012u, samples.size());
    // Bytes after the last whole block are not sound; less than a block is none.
    ASSERT_TRUE(ADPCMDecode(true, 1024, 1, 22050).decode(std::vector<unsigned char>(1500, 0), samples));
    EXPECT_EQ(2036u, samples.size());
    ASSERT_TRUE(ADPCMDecode(true, 1024, 1, 22050).decode(std::vector<unsigned char>(1000, 0), samples));
    EXPECT_TRUE(samples.empty());
}

TEST(ADPCMDecodeTest, UndecodableFormatsGiveNoSound)
{
    std::vector<short> samples = {1, 2, 3};
    const std::vector<unsigned char> bytes(64, 0);
    // With the first argument false, decode refuses at once and leaves samples as they were; the
    // failures below empty them instead.
    EXPECT_FALSE(ADPCMDecode(false, 32, 1, 22050).decode(bytes, samples));
    EXPECT_EQ((std::vector<short>{1, 2, 3}), samples);   // not ADPCM: not touched

    struct Case
    {
        const char* name;
        uint32_t blockSize;
        uint16_t channels;
    };
    // A mono header takes 7 bytes and a stereo one 14, so blocks of 6 and 13 cannot hold a header.
    for(const Case& c : {Case{"block size 0", 0, 1}, Case{"no channel", 32, 0}, Case{"three channels", 64, 3},
                         Case{"block smaller than its header", 6, 1}, Case{"stereo block of 13", 13, 2}})
    {
        SCOPED_TRACE(c.name);
        samples = {1, 2, 3};
        EXPECT_FALSE(ADPCMDecode(true, c.blockSize, c.channels, 22050).decode(bytes, samples));
        EXPECT_TRUE(samples.empty());
    }
}

TEST(ADPCMDecodeTest, BadPredictorEndsTheChunkInSilence)
{
    const std::string good = ADPCMWriter::block({header(0, 16, 300, 200)}, {1, 1});
    std::string bad = good;
    // Predictor 7 lies past the seven coefficient pairs, 0 to 6.
    bad[0] = 7;
    const std::string chunk = good + bad + good;
    std::vector<short> samples(12, 1234);   // what a previous chunk left
    ASSERT_TRUE(ADPCMDecode(true, static_cast<uint32_t>(good.size()), 1, 22050)
                    .decode(std::vector<unsigned char>(chunk.begin(), chunk.end()), samples));
    // Three blocks of four samples keep the output at 12; the first block gives 200, 300, 300 + 16
    // and 316 + 16, and none of the previous 1234s remain.
    EXPECT_EQ((std::vector<short>{200, 300, 316, 332, 0, 0, 0, 0, 0, 0, 0, 0}), samples)
        << "the good block after the bad one is not decoded either";
}

TEST(ADPCMDecodeTest, WriterEncodesCloseToItsSource)
{
    for(uint16_t channels : {1, 2})
    {
        SCOPED_TRACE(channels);
        const std::vector<int16_t> source = ADPCMWriter::tone(700.0f, 0.2f, 22050, channels);
        std::string chunk;
        for(const std::string& block : ADPCMWriter::encode(source, channels, 512))
            chunk += block;
        std::vector<short> decoded;
        ASSERT_TRUE(ADPCMDecode(true, 512, channels, 22050).decode(std::vector<unsigned char>(chunk.begin(), chunk.end()), decoded));
        // Only the first source.size() samples are compared, since the decode may be longer when
        // the last block holds more codes than the source.
        ASSERT_GE(decoded.size(), source.size());
        double signal = 0.0, noise = 0.0;
        for(size_t i = 0; i < source.size(); ++i)
        {
            signal += double(source[i]) * source[i];
            noise += double(decoded[i] - source[i]) * (decoded[i] - source[i]);
        }
        // Above 20 dB, the error's energy is under a hundredth of the signal's.
        EXPECT_GT(10.0 * std::log10(signal / noise), 20.0);
    }
}
