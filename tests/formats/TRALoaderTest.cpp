// Terrain surface maps: the low-nibble cell decoding with its shared bytes, the
// header limits, and short or odd-sized maps that must not read past their cells.
#include "formats/TRALoader.h"
#include "state/FileView.h"
#include "support/LogCapture.h"
#include "writers/TRAWriter.h"

#include <gtest/gtest.h>

namespace
{
    class TRALoaderTest : public ::testing::Test
    {
    protected:
        // Loads into the shared image member.
        bool load(const std::string& bytes)
        {
            FileView view(bytes, "test.tra");
            return TRALoader().load(view, image);
        }

        // Reads row r of the one-byte-per-pixel image as ints.
        std::vector<int> row(uint32_t r) const
        {
            std::vector<int> values;
            for(uint32_t c = 0; c < image->getWidth(); ++c)
                values.push_back(image->getData()[r * image->getWidth() + c]);
            return values;
        }

        LogCapture log;
        std::shared_ptr<Ogre::Image> image = std::make_shared<Ogre::Image>();
    };
}

TEST_F(TRALoaderTest, ColumnPairsShareTheLowBitsOfOneByte)
{
    // Cell (r, c) reads the low nibble of byte r × columns / 2 + c / 2, and high nibbles are
    // dropped. Bytes 0x21 and 0x43 give row 0 as {1, 1, 3, 3}.
    ASSERT_TRUE(load(TRAWriter::raw(0, 2, 4, "\x21\x43\x65\x87")));
    EXPECT_EQ(Ogre::PF_R8, image->getFormat());
    EXPECT_EQ(4u, image->getWidth());
    EXPECT_EQ(2u, image->getHeight());
    EXPECT_EQ((std::vector<int>{1, 1, 3, 3}), row(0));
    EXPECT_EQ((std::vector<int>{5, 5, 7, 7}), row(1));
    // The R8 value 7 reads back as red 7 / 255.
    EXPECT_FLOAT_EQ(7 / 255.0f, image->getColourAt(3, 1, 0).r);
    EXPECT_EQ(0u, log.criticalCount());
}

TEST_F(TRALoaderTest, OddColumnCountsShareBytesBetweenRows)
{
    // Three columns: row 1 starts at byte 3 / 2 = 1.
    ASSERT_TRUE(load(TRAWriter::raw(0, 2, 3, "\x01\x02\x03")));
    EXPECT_EQ((std::vector<int>{1, 1, 2}), row(0));
    EXPECT_EQ((std::vector<int>{2, 2, 3}), row(1));

    // The last cell of an odd map points past the cells: it reads 0, never beyond.
    ASSERT_TRUE(load(TRAWriter::raw(0, 1, 3, "\x05")));
    EXPECT_EQ((std::vector<int>{5, 5, 0}), row(0));
    // 3 × 3 expects 9 / 2 = 4 bytes. Row 2 starts at byte 3 and its last cell asks for byte 4,
    // which reads 0.
    ASSERT_TRUE(load(TRAWriter::raw(0, 3, 3, std::string("\x01\x02\x03\x04", 4))));
    EXPECT_EQ((std::vector<int>{4, 4, 0}), row(2));
    // A 1 × 1 map expects 0 bytes, so its cell is 0 and no message is logged.
    ASSERT_TRUE(load(TRAWriter::raw(0, 1, 1, "")));
    EXPECT_EQ((std::vector<int>{0}), row(0));
    EXPECT_EQ(0u, log.criticalCount());
}

TEST_F(TRALoaderTest, HeadersOutsideTheLimitsAreRefused)
{
    const struct
    {
        uint32_t marker, rows, columns;
        bool accepted;
    } cases[] = {{0, 512, 512, true}, {0, 513, 1, false}, {0, 1, 513, false}, {1, 4, 4, false},
                 {0, 0, 4, false},    {0, 4, 0, false},   {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, false}};
    for(const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.marker) + " " + std::to_string(c.rows) + " " + std::to_string(c.columns));
        // A 1 × 2 map holding 9 is loaded first, so a refusal is visible as width 2 and value 9.
        ASSERT_TRUE(load(TRAWriter::raw(0, 1, 2, "\x09")));
        log.clear();
        // The product is taken in size_t so the all-ones case cannot wrap. It is capped at 1 MiB
        // so that case allocates little.
        const std::string cells(std::min<size_t>(size_t(c.rows) * c.columns / 2, 1u << 20), '\x0F');
        EXPECT_EQ(c.accepted, load(TRAWriter::raw(c.marker, c.rows, c.columns, cells)));
        if(c.accepted)
        {
            EXPECT_EQ(c.columns, image->getWidth());
            EXPECT_EQ(15, image->getData()[image->getSize() - 1]);
            continue;
        }
        EXPECT_EQ(1u, log.criticalCount());
        EXPECT_EQ(2u, image->getWidth()) << "the image is left as it was";
        EXPECT_EQ(9, image->getData()[0]);
    }
    EXPECT_FALSE(load("\0\0\0\0\2\0\0"));
}

TEST_F(TRALoaderTest, AShortMapReadsItsMissingCellsAsZero)
{
    // Four bytes are expected and one is given. Missing cells read 0 and the load still succeeds,
    // with exactly one critical message.
    ASSERT_TRUE(load(TRAWriter::raw(0, 2, 4, "\x21")));
    EXPECT_EQ((std::vector<int>{1, 1, 0, 0}), row(0));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), row(1));
    EXPECT_EQ(1u, log.count("[CRITICAL]: [TRALoader::load]: test.tra ends before its cells"));
}

TEST_F(TRALoaderTest, StreamFormReadsFromItsPositionNoFurther)
{
    // The expected rows show each column pair carrying its even column's value.
    const std::string map = TRAWriter::build(2, 4, [](uint32_t r, uint32_t c) { return static_cast<uint8_t>(r * 4 + c); });
    Ogre::DataStreamPtr stream = FileView("junk" + map + "more junk", "archive").createStream();
    // Skips the 4-byte "junk" prefix. The loader must start from here.
    stream->seek(4);
    std::shared_ptr<Ogre::Image> made;
    ASSERT_TRUE(TRALoader().load(stream, made)) << "a null image is made";
    ASSERT_TRUE(made);
    image = made;
    EXPECT_EQ((std::vector<int>{0, 0, 2, 2}), row(0));
    EXPECT_EQ((std::vector<int>{4, 4, 6, 6}), row(1));
    // The trailing "more junk" is left unread.
    EXPECT_EQ(4 + map.size(), stream->tell());
    // A null stream is refused.
    EXPECT_FALSE(TRALoader().load(Ogre::DataStreamPtr(), made));
}
