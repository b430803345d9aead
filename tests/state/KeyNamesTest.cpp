// Names of keys and mouse buttons on the key-binding screen.
#include "state/KeyNames.h"

#include <gtest/gtest.h>

// Only some keys have names; others such as Return, Escape, numpad 5, comma and an unassigned key
// give an empty string, as does a mouse button ID past 7.
TEST(KeyNamesTest, KeysAndButtons)
{
    const struct
    {
        OIS::KeyCode key;
        const char* name;
    } keys[] = {
        {OIS::KC_1, "1"},         {OIS::KC_9, "9"},        {OIS::KC_0, "0"},          {OIS::KC_Q, "Q"},
        {OIS::KC_P, "P"},         {OIS::KC_A, "A"},        {OIS::KC_L, "L"},          {OIS::KC_Z, "Z"},
        {OIS::KC_M, "M"},         {OIS::KC_F1, "F1"},      {OIS::KC_F9, "F9"},        {OIS::KC_F10, "F10"},
        {OIS::KC_F11, "F11"},     {OIS::KC_F12, "F12"},    {OIS::KC_SPACE, "Space"},  {OIS::KC_LSHIFT, "Left Shift"},
        {OIS::KC_RMENU, "Right Alt"}, {OIS::KC_UP, "Up"},  {OIS::KC_DOWN, "Down"},    {OIS::KC_RETURN, ""},
        {OIS::KC_ESCAPE, ""},     {OIS::KC_UNASSIGNED, ""}, {OIS::KC_NUMPAD5, ""},    {OIS::KC_COMMA, ""},
    };
    for(const auto& k : keys)
        EXPECT_EQ(k.name, keyCodeToString(k.key)) << static_cast<int>(k.key);

    EXPECT_EQ("Left Mouse Button", keyCodeToString(OIS::MB_Left));
    EXPECT_EQ("Middle Mouse Button", keyCodeToString(OIS::MB_Middle));
    EXPECT_EQ("Mouse Button 7", keyCodeToString(OIS::MB_Button7));
    EXPECT_EQ("", keyCodeToString(static_cast<OIS::MouseButtonID>(8)));
}
