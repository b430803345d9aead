// Text from files and peers on its way to a caption: valid UTF-8 passes whole,
// every byte that breaks the encoding becomes '?', nothing is read past the end.
#include "state/DisplayText.h"

#include <gtest/gtest.h>

TEST(DisplayTextTest, MarksEveryBrokenByte)
{
    const struct
    {
        const char* name;
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain", "Ada", "Ada"},
        {"empty", "", ""},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8F\x81", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8F\x81"},
        {"a Latin-1 letter", "Jos\xE9", "Jos?"},
        {"a lone continuation byte", "a\x80" "b", "a?b"},
        {"an overlong lead", "\xC0\xAF", "??"},
        {"beyond the last code point", "\xF5\x80\x80\x80", "????"},
        {"cut at the end", "ab\xE2\x82", "ab??"},
        {"a lead followed by ASCII", "\xC3" "A", "?A"},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toDisplayText(c.text), c.shown);
    }
}
