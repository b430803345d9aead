// Number conversions, the typed getters with their defaults, lists and vectors,
// and the scrambled file round trip.
#include "state/Conversions.h"
#include "state/STRLoader.h"
#include "state/STRSettings.h"
#include "support/SettingsFixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
    std::unique_ptr<STRSettings> parsed(const std::string& ini)
    {
        SettingsFixture fixture;
        fixture.pack("data/misc", "test.str", ini);
        auto settings = std::make_unique<STRSettings>();
        settings->parse(fixture.archive(), "data/misc", "test.str");
        return settings;
    }
}

TEST(ConversionsTest, FromStringReadsWhatItCanAndSaysWhetherTheTextWasANumber)
{
    const struct
    {
        const char* text;
        float value;
        bool ok;
    } floats[] = {
        {"12.5", 12.5f, true}, {"12abc", 12.0f, false}, {"12-", 12.0f, true}, {"-", 0.0f, false},
        {"--5", 0.0f, false}, {" 7", 7.0f, false},      {"1e2", 100.0f, false}, {"+3", 3.0f, true},
    };
    for(const auto& c : floats)
    {
        // -1 is a value none of the cases expects, so each check also proves the value was
        // written.
        float value = -1.0f;
        EXPECT_EQ(c.ok, Conversions::JxFromString(std::string(c.text), value)) << c.text;
        EXPECT_FLOAT_EQ(c.value, value) << c.text;
    }

    uint32_t whole = 99;
    // Reading "1.5" into an unsigned whole number keeps 1 and still counts as a number.
    EXPECT_TRUE(Conversions::JxFromString(std::string("1.5"), whole));
    EXPECT_EQ(1u, whole);
    EXPECT_FALSE(Conversions::JxFromString(std::string("99999999999"), whole));
    // The value is clamped to UINT32_MAX and the call returns false.
    EXPECT_EQ(UINT32_MAX, whole) << "overflow gives the type's limit";

    uint32_t untouched = 42;
    // Empty text leaves the value untouched and returns false.
    EXPECT_FALSE(Conversions::JxFromString(std::string(), untouched));
    EXPECT_EQ(42u, untouched);
}

TEST(ConversionsTest, ToStringWritesAsADefaultStreamDoes)
{
    // A bool is written as 1 or 0, and a char as the character itself.
    EXPECT_EQ("1", Conversions::JxToString(true));
    EXPECT_EQ("0", Conversions::JxToString(false));
    EXPECT_EQ("4294967295", Conversions::JxToString(4294967295u));
    EXPECT_EQ("-7", Conversions::JxToString(-7));
    EXPECT_EQ("x", Conversions::JxToString('x'));
    // With these arguments a whole float keeps one decimal place, giving 1.0 and 12.0.
    EXPECT_EQ("1.0", Conversions::JxToString(1.0f, 1, 3));
    EXPECT_EQ("0.5", Conversions::JxToString(0.5f, 1, 3));
    EXPECT_EQ("12.0", Conversions::JxToString(12.0f, 1, 3));
}

TEST(STRSettingsTest, GettersAnswerByCaseInsensitiveSectionAndKey)
{
    // Keys before the first header belong to the global section, which is named by the empty
    // string.
    const auto settings = parsed("global = top\r\n"
                                 "[Track Parameters]\r\n"
                                 "Num Laps = 3\r\n"
                                 "title = Mixed Case\r\n"
                                 "empty =\r\n"
                                 "trailing = 12a\r\n"
                                 "word = many\r\n"
                                 "fraction = 2.75\r\n"
                                 "twice = first\r\n"
                                 "TWICE = last\r\n");
    const STRSettings& s = *settings;
    ASSERT_TRUE(s.isLoaded());
    EXPECT_EQ("top", s.getValue("", "GLOBAL", "d"));
    EXPECT_EQ("Mixed Case", s.getValue("track parameters", "TITLE", "d"));
    EXPECT_EQ("", s.getValue("track parameters", "empty", "d")) << "an empty value is not missing";
    EXPECT_EQ("d", s.getValue("track parameters", "missing", "d"));
    EXPECT_EQ("d", s.getValue("no such section", "title", "d"));
    // A key given twice keeps its last value, even when the two spellings differ in case.
    EXPECT_EQ("last", s.getValue("track parameters", "twice", "d")) << "a key given twice keeps its last value";

    const struct
    {
        const char* key;
        int plain, withDefault;
        bool ok;
        float asFloat;
    } ints[] = {
        {"num laps", 3, 3, true, 3.0f},
        {"trailing", 12, -1, false, 12.0f},
        {"word", 0, -1, false, 0.0f},
        {"empty", 0, -1, false, 0.0f},
        {"missing", 0, -1, false, 0.0f},
        {"fraction", 2, 2, true, 2.75f},
    };
    for(const auto& c : ints)
    {
        SCOPED_TRACE(c.key);
        // ok starts at the opposite of the expected flag, so the check proves getIntValue wrote
        // it.
        bool ok = !c.ok;
        EXPECT_EQ(c.plain, s.getIntValue("track parameters", c.key, ok));
        EXPECT_EQ(c.ok, ok);
        EXPECT_EQ(c.plain, s.getIntValue("track parameters", c.key));
        EXPECT_EQ(c.withDefault, s.getIntValue("track parameters", c.key, -1));
        EXPECT_FLOAT_EQ(c.asFloat, s.getFloatValue("track parameters", c.key));
    }
}

TEST(STRSettingsTest, ListsAndVectors)
{
    const auto settings = parsed("[s]\r\n"
                                 "none = {}\r\n"
                                 "short = ab\r\n"
                                 "one = {solo}\r\n"
                                 "bare = a,b\r\n"
                                 "commas = {,}\r\n"
                                 "blanks = { a , b }\r\n"
                                 "two = {1.5,2}\r\n"
                                 "noopen = 1,2,3}\r\n"
                                 "four = {1,2,3,4}\r\n");
    const STRSettings& s = *settings;
    using List = std::vector<std::string>;
    const struct
    {
        const char* key;
        List items;
        bool ok;
    } lists[] = {
        {"none", {}, false},         {"short", {}, false},          {"missing", {}, false},
        {"one", {"solo"}, true},     {"bare", {"a", "b"}, true},    {"commas", {"", ""}, true},
        {"blanks", {" a ", " b "}, true},
    };
    for(const auto& c : lists)
    {
        bool ok = !c.ok;
        EXPECT_EQ(c.items, s.getArrayValue("s", c.key, ok)) << c.key;
        EXPECT_EQ(c.ok, ok) << c.key;
    }

    bool ok = false;
    // Components beyond the listed items are 0, so {1.5,2} gives z = 0.
    EXPECT_EQ(Ogre::Vector3(1.5f, 2.0f, 0.0f), s.getArray3Value("s", "two", ok));
    EXPECT_TRUE(ok) << "ok means present, not matched";
    // "1,2,3}" gives the zero vector but ok stays true, because the key is present.
    EXPECT_EQ(Ogre::Vector3::ZERO, s.getArray3Value("s", "noopen", ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(Ogre::Vector3::ZERO, s.getArray3Value("s", "missing", ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(Ogre::Vector2(1.5f, 2.0f), s.getArray2Value("s", "two"));
    EXPECT_EQ(Ogre::Vector4(1, 2, 3, 4), s.getArray4Value("s", "four"));

    EXPECT_EQ("{}", s.arrayToString(List{}));
    // Empty items are written between their commas, and an empty list is written as "{}".
    EXPECT_EQ("{a,,b}", s.arrayToString(List{"a", "", "b"}));
    EXPECT_EQ("{1,0,1}", s.arrayToString(std::vector<int>{1, 0, 1}));
}

TEST(STRSettingsTest, MissingFileLoadsEmptyAndUnloadedGivesDefaults)
{
    SettingsFixture fixture;
    fixture.pack("", "other.str", "x = 1\r\n");
    STRSettings missing;
    missing.parse(fixture.archive(), "data/misc", "racecrud.str");
    // A file missing from the archive still counts as loaded, with no keys in it.
    EXPECT_TRUE(missing.isLoaded());
    EXPECT_EQ("d", missing.getValue("", "x", "d"));

    const STRSettings unloaded;
    EXPECT_FALSE(unloaded.isLoaded());
    EXPECT_EQ(7, unloaded.getIntValue("", "x", 7));
    bool ok = true;
    // An unloaded object returns defaults, and getArrayValue sets ok to false.
    EXPECT_TRUE(unloaded.getArrayValue("", "x", ok).empty());
    EXPECT_FALSE(ok);
}

TEST(STRLoaderTest, UnscramblesToExactlyTheFilesBytes)
{
    // The count of 15 keeps the two embedded NUL bytes, which a plain C string would cut off.
    const std::string text("a = 1\r\n\0\0b = 2", 15);
    SettingsFixture fixture;
    fixture.pack("", "nul.str", text);
    EXPECT_EQ(text, STRLoader().load(fixture.archive(), "", "nul.str"));
    EXPECT_EQ("", STRLoader().load(fixture.archive(), "", "absent.str"));

    const STRLoader loader;
    // Decoding twice gives the text back and decoding once changes it, so decode is its own
    // inverse.
    EXPECT_EQ(text, loader.decode(loader.decode(text)));
    EXPECT_NE(text, loader.decode(text));
}

TEST(STRLoaderTest, KeyCanBeChanged)
{
    const unsigned char original = STRLoader::getKey();
    // The key is shared by every STRLoader, so the file is packed and read with 0x21 here. Every
    // check is a non-fatal EXPECT, so the original key is always restored for later tests.
    STRLoader::setKey(0x21);
    const auto settings = parsed("[a]\r\nb = other key\r\n");
    const STRSettings& s = *settings;
    EXPECT_EQ("other key", s.getValue("a", "b", ""));
    STRLoader::setKey(original);
}
