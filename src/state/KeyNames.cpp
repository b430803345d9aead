/*
 * Turns OIS key and mouse button codes into the names the binding screen shows. Ranges cover the
 * digits 1 to 9, F1 to F9 and the three letter rows. A switch covers the other named keys, and
 * everything else gives an empty string.
 */
#include "state/KeyNames.h"

std::string keyCodeToString(OIS::KeyCode key)
{
    const int code = static_cast<int>(key);
    // KC_1 to KC_9 are consecutive, so the offset picks the digit. KC_0 is handled in the switch.
    if(code >= OIS::KC_1 && code <= OIS::KC_9)
        return std::string(1, static_cast<char>('1' + code - OIS::KC_1));
    if(code >= OIS::KC_F1 && code <= OIS::KC_F9)
        return "F" + std::to_string(code - OIS::KC_F1 + 1);

    static const char* const topRow = "QWERTYUIOP";
    static const char* const middleRow = "ASDFGHJKL";
    static const char* const bottomRow = "ZXCVBNM";
    // Letter codes run along the keyboard rows, not the alphabet, so each row string is indexed by
    // offset. KC_W, one past KC_Q, gives "W".
    if(code >= OIS::KC_Q && code <= OIS::KC_P)
        return std::string(1, topRow[code - OIS::KC_Q]);
    if(code >= OIS::KC_A && code <= OIS::KC_L)
        return std::string(1, middleRow[code - OIS::KC_A]);
    if(code >= OIS::KC_Z && code <= OIS::KC_M)
        return std::string(1, bottomRow[code - OIS::KC_Z]);

    switch(key)
    {
    case OIS::KC_0: return "0";
    case OIS::KC_LCONTROL: return "Left Control";
    case OIS::KC_LSHIFT: return "Left Shift";
    case OIS::KC_RSHIFT: return "Right Shift";
    case OIS::KC_LMENU: return "Left Alt";
    case OIS::KC_SPACE: return "Space";
    case OIS::KC_F10: return "F10";
    case OIS::KC_F11: return "F11";
    case OIS::KC_F12: return "F12";
    case OIS::KC_RCONTROL: return "Right Control";
    case OIS::KC_RMENU: return "Right Alt";
    case OIS::KC_UP: return "Up";
    case OIS::KC_LEFT: return "Left";
    case OIS::KC_RIGHT: return "Right";
    case OIS::KC_DOWN: return "Down";
    default: return std::string();
    }
}

std::string keyCodeToString(OIS::MouseButtonID button)
{
    switch(static_cast<int>(button))
    {
    case 0: return "Left Mouse Button";
    case 1: return "Right Mouse Button";
    case 2: return "Middle Mouse Button";
    // Buttons 3 to 7 are named by number, so 4 gives "Mouse Button 4".
    case 3: case 4: case 5: case 6: case 7:
        return "Mouse Button " + std::to_string(static_cast<int>(button));
    default: return std::string();
    }
}
