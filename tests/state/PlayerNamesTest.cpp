// Names and chat lines from players and peers: a name loses what would break a
// settings file or a list, a chat line only what cannot stand on one line of
// UTF-8 text, and is cut after 50 characters.
#include "state/PlayerNames.h"

#include <gtest/gtest.h>

TEST(PlayerNamesTest, ChatKeepsWhatWasTypedButControlsAndBrokenBytes)
{
    // Sixty two-byte "é" sequences make 120 bytes and 60 characters. Cutting after 50 characters
    // keeps the first 100 bytes.
    std::string fiftyAccents;
    for(int i = 0; i < 60; ++i)
        fiftyAccents += "\xC3\xA9";
    // Each case gives the raw text and what must remain. Invalid UTF-8 bytes are dropped one by
    // one, so an ASCII byte after a broken lead byte, as in "\xC3" "A", is kept.
    const struct
    {
        const char* what;
        std::string text;
        std::string kept;
    } cases[] = {
        {"commas, brackets, = and quotes", "hello, host [1] {2} a=b \"q\" 'x'", "hello, host [1] {2} a=b \"q\" 'x'"},
        {"blanks around it", "  hi  ", "  hi  "},
        {"line breaks and tabs", "a\r\nb\tc\n", "abc"},
        {"DEL and C1 controls (NEL among them)", "a\x7F" "b\xC2\x85" "c\xC2\x9F" "d", "abcd"},
        {"line and paragraph separators", "a\xE2\x80\xA8" "b\xE2\x80\xA9" "c", "abc"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8F\x81", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8F\x81"},
        {"a Latin-1 letter", "Jos\xE9 ok", "Jos ok"},
        {"a lone continuation byte", "a\x80" "b", "ab"},
        {"overlong forms", "\xC0\xAF" "a\xE0\x80\xAF" "b\xF0\x80\x80\xAF", "ab"},
        {"a surrogate", "a\xED\xA0\x80" "b", "ab"},
        {"past the last code point", "a\xF4\x90\x80\x80" "b\xF5\x80\x80\x80", "ab"},
        {"a sequence cut at the end", "ab\xE2\x82", "ab"},
        {"a lead followed by ASCII", "\xC3" "A", "A"},
        {"fifty characters and more", std::string(50, 'x') + "yyy", std::string(50, 'x')},
        {"cut by characters, not bytes", fiftyAccents, fiftyAccents.substr(0, 100)},
        {"dropped characters do not count", std::string(10, '\n') + std::string(50, 'x'), std::string(50, 'x')},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.kept, sanitizeChatText(c.text));
        // Sanitizing the kept text again must change nothing, so the output is already in its
        // final form.
        EXPECT_EQ(c.kept, sanitizeChatText(c.kept)) << "a clean line stays as it is";
    }
}

TEST(PlayerNamesTest, NamesLoseWhatBreaksSettingsAndLists)
{
    // Brackets, braces, commas, "=", line breaks and outer blanks are removed, while the inner
    // blank in "ann lee" stays. A name made only of such characters becomes empty.
    EXPECT_EQ("bob", sanitizePlayerName(" b[o]b{},=\n "));
    EXPECT_EQ("", sanitizePlayerName(" , "));
    EXPECT_EQ("ann lee", sanitizePlayerName("ann lee"));
}
