// Race-time texts, path splitting, replacement and the sphere-triangle test.
#include "state/Tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(ToolsTest, SecondsToStringTruncatesAndDropsHours)
{
    const struct
    {
        float seconds;
        const char* text;
    } cases[] = {
        {0.0f, "00:00.00"},
        {-5.0f, "00:00.00"},
        {std::numeric_limits<float>::quiet_NaN(), "00:00.00"},
        {std::numeric_limits<float>::infinity(), "00:00.00"},
        {61.5f, "01:01.50"},
        {59.999f, "00:59.99"},     // no carry into the minute
        {0.29f, "00:00.28"},       // the float nearest 0.29 lies below it
        {3600.0f, "00:00.00"},     // hours are dropped
        {3725.25f, "02:05.25"},
        {1.0e12f, "38:24.00"},     // far beyond 32 bits of hundredths: still a defined text
        {5.0e17f, "00:00.00"},     // hundredths beyond 64 bits: read as zero, never converted
    };
    for(const auto& c : cases)
        EXPECT_EQ(c.text, Tools::SecondsToString(c.seconds)) << c.seconds;
}

TEST(ToolsTest, SplitpathKeepsOrDropsEmptyParts)
{
    using Parts = std::vector<std::string>;
    const struct
    {
        const char* text;
        bool keepEmpty;
        Parts parts;
    } cases[] = {
        {"data/misc", true, {"data", "misc"}},
        {"data\\misc/x", true, {"data", "misc", "x"}},
        {"a//b", true, {"a", "", "b"}},
        {"a//b", false, {"a", "b"}},
        {"/a/", true, {"", "a", ""}},
        {"/a/", false, {"a"}},
        {"", true, {""}},
        {"", false, {}},
        {"whole", false, {"whole"}},
    };
    for(const auto& c : cases)
        EXPECT_EQ(c.parts, Tools::splitpath(c.text, "/\\", c.keepEmpty)) << c.text;
}

TEST(ToolsTest, ReplaceChangesOnlyTheFirstOccurrence)
{
    std::string text = "%carname% and %carname%";
    EXPECT_TRUE(Tools::replace(text, "%carname%", "Orc"));
    EXPECT_EQ("Orc and %carname%", text);

    std::string unchanged = "no placeholder";
    EXPECT_FALSE(Tools::replace(unchanged, "%trackname%", "x"));
    EXPECT_EQ("no placeholder", unchanged);

    std::string empty = "abc";
    EXPECT_TRUE(Tools::replace(empty, "", ">"));
    EXPECT_EQ(">abc", empty);
}

TEST(ToolsTest, SphereAgainstTriangle)
{
    const OgreTriangle triangle{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    const struct
    {
        Ogre::Vector3 centre;
        float radius;
        bool touches;
    } cases[] = {
        {{2, 2, 0}, 1.0f, true},        // centre in the triangle
        {{2, 2, 1}, 1.0f, true},        // just touches the plane inside
        {{2, 2, 1.01f}, 1.0f, false},   // above the plane
        {{-2, -2, 0}, 1.0f, false},     // beyond the corner
        {{-0.5f, -0.5f, 0}, 1.0f, true},// overlaps the corner
        {{5, -1.5f, 0}, 1.0f, false},   // beside an edge
        {{5, -0.5f, 0}, 1.0f, true},    // over an edge
        {{20, 20, 0}, 1.0f, false},
    };
    for(const auto& c : cases)
        EXPECT_EQ(c.touches, Tools::CheckSphereIntersectionWithTriangle(c.centre, c.radius, triangle))
            << c.centre << " r " << c.radius;
}
