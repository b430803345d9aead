/*
 * Checks that KeyText keeps, for each key code, the character of its latest press and hands it
 * back through translate. A press that typed nothing, a value that is no Unicode character, a code
 * outside the scan codes and a key never pressed all translate to 0.
 */
#include "platform/KeyText.h"

#include <gtest/gtest.h>

TEST(KeyTextTest, TheTextOfTheLastPressOfEachKey)
{
    platform::KeyText text;
    text.keyPressed(MyGUI::KeyCode::A, 'a');
    text.keyPressed(MyGUI::KeyCode::Two, '"');          // a layout's shifted 2
    text.keyPressed(MyGUI::KeyCode::E, 0x00EA);         // a precomposed letter the layout gives
    text.keyPressed(MyGUI::KeyCode::Grave, 0);          // a dead key types nothing
    text.keyPressed(MyGUI::KeyCode::S, 0xD800);         // not a character
    // 0x110000 is one past the last Unicode code point.
    text.keyPressed(MyGUI::KeyCode::D, 0x110000);
    text.keyPressed(300, 'x');                          // beyond the scan codes
    text.keyPressed(-1, 'x');

    const struct
    {
        MyGUI::KeyCode key;
        wchar_t text;
    } cases[] = {
        {MyGUI::KeyCode::A, L'a'},
        {MyGUI::KeyCode::Two, L'"'},
        {MyGUI::KeyCode::E, wchar_t(0x00EA)},
        {MyGUI::KeyCode::Grave, 0},
        {MyGUI::KeyCode::S, 0},
        {MyGUI::KeyCode::D, 0},
        {MyGUI::KeyCode::B, 0},                      // never pressed
        {MyGUI::KeyCode::fromValue(300), 0},
        {MyGUI::KeyCode::fromValue(-1), 0},
    };
    for(const auto& c : cases)
        EXPECT_EQ(text.translate(c.key), c.text) << c.key.getValue();

    // A later press of the same key replaces the text kept for it.
    text.keyPressed(MyGUI::KeyCode::A, 'A');
    EXPECT_EQ(text.translate(MyGUI::KeyCode::A), L'A');
}
