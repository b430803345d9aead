// Display names of keyboard keys and mouse buttons for the key-binding screen.
// Keys without a name here (punctuation, the keypad, Return, Escape, ...) and
// mouse buttons above 7 give the empty text.
#pragma once

#include <OISKeyboard.h>
#include <OISMouse.h>

#include <string>

std::string keyCodeToString(OIS::KeyCode key);
std::string keyCodeToString(OIS::MouseButtonID button);
