// The settings-file writer composes INI text as the game's writer does and
// scrambles it with a one-byte key.
#include "writers/STRWriter.h"

#include <gtest/gtest.h>

TEST(STRWriterTest, ScrambleIsItsOwnInverseAndKeepsLength)
{
    // The length is given so the embedded NUL and "tail" are kept. From the literal alone the
    // string would stop at the NUL.
    const std::string text("[a]\r\nkey = value\r\n\0tail", 24);
    for(unsigned char key : {0x00, 0x5D, 0xFF})
    {
        const std::string scrambled = STRWriter::scramble(text, key);
        EXPECT_EQ(text.size(), scrambled.size());
        EXPECT_EQ(text, STRWriter::scramble(scrambled, key));
        if(key != 0)
        {
            // The check is skipped for key 0, so that key may leave the text unchanged.
            EXPECT_NE(text, scrambled);
        }
    }
}

TEST(STRWriterTest, IniTextPutsGlobalKeysFirstAndKeepsSectionOrder)
{
    IniText ini;
    ini.section("b parameters").set("x", "1");
    ini.section("").set("available tracks", "{one,two}");
    ini.section("a parameters").set("y", "2");
    // Setting x again replaces 1 with 3 in place. Its section keeps its first position, while the
    // global keys print first though added second.
    ini.section("b parameters").set("x", "3").set("z", "4");

    EXPECT_EQ("available tracks = {one,two}\r\n"
              "\r\n[b parameters]\r\nx = 3\r\nz = 4\r\n"
              "\r\n[a parameters]\r\ny = 2\r\n",
              ini.str());
}

TEST(STRWriterTest, ListJoinsItemsInBraces)
{
    EXPECT_EQ("{}", STRWriter::list({}));
    EXPECT_EQ("{a}", STRWriter::list({"a"}));
    // Items are joined by commas exactly as given: the space comes from " b", and the empty item
    // leaves a trailing comma.
    EXPECT_EQ("{a, b,}", STRWriter::list({"a", " b", ""}));
}
