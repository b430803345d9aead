// The edit box: which keys and characters each filter takes, the length limit,
// Backspace, the caret's blinking on a driven clock, click focus, and the caption
// that shows the end of a text too wide for the box (glyphs 10 pixels wide).
#include "support/FakeClock.h"
#include "support/OverlayFixture.h"
#include "ui/UIEditBox.h"

#include <OgrePanelOverlayElement.h>
#include <OgreTextAreaOverlayElement.h>

#include <gtest/gtest.h>

#include <string>

using namespace OverlayFixture;
using Key = MyGUI::KeyCode;

namespace
{
    // 100 x 18 pixels at (20, 200); text size 20 leaves 4.6875 pixels free at the
    // right end, so at most nine glyphs show.
    const Ogre::Vector4 BoxPlace(20.0f, 200.0f, 100.0f, 18.0f);
    // The box spans x 20 to 120 and y 200 to 218, so (60, 210) is on it and (300, 50) is off it.
    const Ogre::Vector2 OnBox(60.0f, 210.0f), OffBox(300.0f, 50.0f);

    class UIEditBoxTest : public ::testing::Test
    {
    protected:
        // screen and clock are declared before box, so they are built first and their addresses
        // are valid when box is constructed. Reordering the members would hand box objects that
        // are not yet built.
        explicit UIEditBoxTest(unsigned int maxLength = 20) : box(maxLength, &screen.metrics, &clock)
        {
            box.setBackgroundMaterial("BaseWhite");
            box.init(screen.matrix, screen.parent(), BoxPlace, 20.0f, true);
        }
        ~UIEditBoxTest() override { box.destroy(nullptr); }

        void type(const std::string& text)
        {
            // Each character goes in as a key-up of Key::A carrying that character, because the
            // filters judge mostly by the character typed.
            for(char c : text)
                box.keyUp(Key::A, wchar_t(c));
        }
        std::string text() const { return box.mText.asUTF8(); }
        std::string caption() const { return box.getCaption().asUTF8(); }
        // The text area's caption is what gets drawn: the fitted caption, plus the caret while it
        // is on.
        std::string shown() const { return box.getTextArea()->getCaption().asUTF8(); }
        // An empty frame event is enough, because the blinking is timed from the fake clock, which
        // moves only when the test advances it.
        void frame() { box.frameStarted(Ogre::FrameEvent()); }

        Screen screen;
        FakeClock clock;
        UIEditBox box;
    };
}

TEST_F(UIEditBoxTest, FiltersTakeKeysByTheCharacterTheyType)
{
    struct Case
    {
        unsigned int filter;
        Key::Enum key;
        wchar_t character;
        bool taken;
    };
    // Notable rows: FilterDigits takes '.' but refuses '7' from the numeric keypad and '!' from
    // Shift+1. FilterName takes accented letters yet refuses brackets, braces, comma, equals,
    // semicolon and control characters. A filter value with no meaning refuses everything.
    const Case cases[] = {
        {UIEditBox::FilterText, Key::A, L'a', true},
        {UIEditBox::FilterText, Key::Space, L' ', true},
        {UIEditBox::FilterText, Key::Numpad7, L'7', true},
        {UIEditBox::FilterText, Key::LeftBracket, L'[', true},
        {UIEditBox::FilterText, Key::Return, L'\r', false},
        {UIEditBox::FilterText, Key::Tab, L'\t', false},
        {UIEditBox::FilterText, Key::F1, 0, false},
        {UIEditBox::FilterText, Key::ArrowLeft, 0, false},
        {UIEditBox::FilterText, Key::LeftWindows, 0, false},   // types nothing: never a NUL
        {UIEditBox::FilterText, Key::A, L'\x01', false},
        {UIEditBox::FilterDigits, Key::One, L'1', true},
        {UIEditBox::FilterDigits, Key::Zero, L'0', true},
        {UIEditBox::FilterDigits, Key::Period, L'.', true},
        {UIEditBox::FilterDigits, Key::One, L'!', false},   // with Shift
        {UIEditBox::FilterDigits, Key::A, L'a', false},
        {UIEditBox::FilterDigits, Key::Space, L' ', false},
        {UIEditBox::FilterDigits, Key::Numpad7, L'7', false},
        {UIEditBox::FilterName, Key::A, L'a', true},
        {UIEditBox::FilterName, Key::Space, L' ', true},
        {UIEditBox::FilterName, Key::E, L'\xE9', true},
        {UIEditBox::FilterName, Key::LeftBracket, L'[', false},
        {UIEditBox::FilterName, Key::RightBracket, L']', false},
        {UIEditBox::FilterName, Key::LeftBracket, L'{', false},
        {UIEditBox::FilterName, Key::RightBracket, L'}', false},
        {UIEditBox::FilterName, Key::Comma, L',', false},
        {UIEditBox::FilterName, Key::Equals, L'=', false},
        {UIEditBox::FilterName, Key::Semicolon, L';', false},
        {UIEditBox::FilterName, Key::A, L'\x7F', false},
        {UIEditBox::FilterName, Key::A, L'\x85', false},
        {UIEditBox::FilterName, Key::Return, L'\r', false},
        {7, Key::A, L'a', false},   // no such filter: nothing is legal
    };
    for(const Case& c : cases)
    {
        // Clearing first makes the size exactly 1 when this one key was taken.
        box.mText.clear();
        box.mKeyFilter = c.filter;
        box.keyUp(c.key, c.character);
        EXPECT_EQ(c.taken ? 1u : 0u, box.mText.size())
            << "filter " << c.filter << ", key " << int(c.key) << ", character " << int(c.character);
    }
}

TEST_F(UIEditBoxTest, LengthLimitBackspaceAndFocus)
{
    // Twenty characters fill the fixture's default maximum length of 20.
    type("abcdefghijklmnopqrst");
    type("u");
    EXPECT_EQ("abcdefghijklmnopqrst", text()) << "a 21st character is ignored";
    // Backspace carries character 0, as keys that type nothing do.
    box.keyUp(Key::Backspace, 0);
    EXPECT_EQ("abcdefghijklmnopqrs", text());

    // Focus is set directly. Without it, neither Backspace nor typed characters change the text.
    box.mFocused = false;
    box.keyUp(Key::Backspace, 0);
    type("x");
    EXPECT_EQ("abcdefghijklmnopqrs", text()) << "an unfocused box takes no key, not even Backspace";

    box.mFocused = true;
    box.mText.clear();
    box.keyUp(Key::Backspace, 0);
    EXPECT_EQ("", text()) << "Backspace on nothing";
    // U+1F600 lies beyond 16 bits and is stored as its four-byte UTF-8 form. One Backspace removes
    // all four bytes rather than leaving part of the character.
    box.keyUp(Key::A, wchar_t(0x1F600));
    ASSERT_EQ("\xF0\x9F\x98\x80", text());
    box.keyUp(Key::Backspace, 0);
    EXPECT_EQ("", text()) << "a character beyond 16 bits goes whole";
}

TEST_F(UIEditBoxTest, CaretBlinksEvery500MillisecondsWhileFocused)
{
    type("ab");
    box.show();
    // The box is shown at clock time 0, so the caret turns off at 500 ms and back on at 1000 ms.
    frame();
    EXPECT_EQ("ab|", shown()) << "after show the caret is on from the next frame";
    clock.advance(499);
    frame();
    EXPECT_EQ("ab|", shown());
    clock.advance(1);
    frame();
    EXPECT_EQ("ab", shown()) << "off for 500 ms";
    clock.advance(500);
    frame();
    EXPECT_EQ("ab|", shown());

    box.mouseReleased(OffBox);
    frame();
    EXPECT_FALSE(box.mFocused);
    EXPECT_EQ("ab", shown()) << "a click elsewhere takes the focus and the caret away";
    // Had the blink kept its old phase from 1000 ms, the caret would turn off 200 ms after this
    // click. The check 499 ms after the click shows it restarted the 500 ms period with the caret
    // on.
    clock.advance(300);
    box.mouseReleased(OnBox);
    frame();
    EXPECT_TRUE(box.mFocused);
    EXPECT_EQ("ab|", shown()) << "a click on the box restarts the caret";
    clock.advance(499);
    frame();
    EXPECT_EQ("ab|", shown());

    box.hide();
    box.mouseReleased(OnBox);
    // A release on a hidden box leaves focus as it was, here false from the earlier click
    // elsewhere.
    EXPECT_FALSE(box.mFocused) << "a hidden box takes no click";
    box.mFocused = true;
    type("c");
    EXPECT_EQ("abc", text()) << "but keeps taking keys while it has the focus";
}

TEST_F(UIEditBoxTest, CaptionShowsTheEndOfATextTooWideForTheBox)
{
    // The header leaves 95.3125 of the 100 pixels usable, so nine 10-pixel glyphs (90 pixels) fit
    // and ten (100 pixels) would not.
    type("abcdefghi");
    EXPECT_EQ("abcdefghi", caption()) << "nine glyphs fit";
    // With eleven characters, the first two drop out of the caption, leaving "cdefghijk".
    type("jk");
    EXPECT_EQ("cdefghijk", caption()) << "the first characters go as more are typed";
    box.keyUp(Key::Backspace, 0);
    box.keyUp(Key::Backspace, 0);
    EXPECT_EQ("abcdefghi", caption()) << "and come back with Backspace";

    // Twenty-five characters are set directly, past the limit of 20. The caption still shows the
    // last nine, while mText keeps all 25.
    box.setText(Ogre::UTFString("0123456789012345678901234"));
    EXPECT_EQ("678901234", caption()) << "a text beyond the maximum length is refitted too";
    EXPECT_EQ(25u, box.mText.size()) << "and kept whole";
}

TEST(UIEditBoxNarrow, ABoxNarrowerThanAGlyphShowsNothingAndStops)
{
    Screen screen;
    UIEditBox box(20, &screen.metrics);
    box.setBackgroundMaterial("BaseWhite");
    // A box 3 pixels wide cannot hold even one 10-pixel glyph.
    box.init(screen.matrix, screen.parent(), Ogre::Vector4(0, 0, 3, 18), 20.0f, true);
    box.setText(Ogre::UTFString("abc"));
    EXPECT_TRUE(box.getCaption().empty());
    // layOuts counts measurements: dropping "a", "b" and "c" one at a time takes three, and
    // measuring the final empty caption takes one more, giving 4.
    EXPECT_EQ(4u, screen.metrics.layOuts) << "one measure per dropped character and the empty caption";
    box.destroy(nullptr);
}
