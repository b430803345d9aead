// The player's bindings: two keyboard sets (the input type picks one) and the mouse.
#include "state/GameState.h"

namespace
{
    struct DefaultBinding
    {
        int set1;
        int set2;
        int mouse;
    };

    const DefaultBinding Defaults[InputKeyMappingCount] = {
        {OIS::KC_LEFT, OIS::KC_LEFT, -1},             // TurnLeft
        {OIS::KC_RIGHT, OIS::KC_RIGHT, -1},           // TurnRight
        {OIS::KC_UP, OIS::KC_UNASSIGNED, OIS::MB_Left},     // Accelerate
        {OIS::KC_DOWN, OIS::KC_UNASSIGNED, OIS::MB_Right},  // Brake
        {OIS::KC_A, OIS::KC_A, -1},                   // GearUp
        {OIS::KC_Z, OIS::KC_Z, -1},                   // GearDown
        {OIS::KC_V, OIS::KC_V, -1},                   // ChangeView
        {OIS::KC_LCONTROL, OIS::KC_LCONTROL, -1},     // HandBrake
        {OIS::KC_F1, OIS::KC_F1, -1},                 // WeaponBurn
        {OIS::KC_F2, OIS::KC_F2, -1},                 // WeaponBomb
        {OIS::KC_F3, OIS::KC_F3, -1},                 // Nitro
        {OIS::KC_F4, OIS::KC_F4, -1},                 // DropCamera
        {OIS::KC_F5, OIS::KC_F5, -1},                 // CheatSticky
        {OIS::KC_F6, OIS::KC_F6, -1},                 // CheatSpider
        {OIS::KC_F7, OIS::KC_F7, -1},                 // CheatICBM
        {OIS::KC_F8, OIS::KC_F8, -1},                 // CheatApollo
        {OIS::KC_F9, OIS::KC_F9, -1},                 // CheatLunar
        {OIS::KC_F10, OIS::KC_F10, -1},               // CheatJump
        {OIS::KC_F11, OIS::KC_F11, -1},               // CheatHover
        {OIS::KC_F12, OIS::KC_F12, -1},               // CheatGlider
    };

    bool isAction(InputKeyMapping action)
    {
        return action >= 0 && action < InputKeyMappingCount;
    }
}

void GameState::setDefaultKeyCodeMappers()
{
    for(int i = 0; i < InputKeyMappingCount; ++i)
    {
        mKeyCodes1[i] = Defaults[i].set1;
        mKeyCodes2[i] = Defaults[i].set2;
        mMouseButtons[i] = Defaults[i].mouse;
    }
}

bool GameState::checkKeyCode(OIS::KeyCode key, InputKeyMapping action) const
{
    if(!isAction(action))
        return false;
    if(mInputType == 0)
        return mKeyCodes1[action] == key;
    if(mInputType == 1)
        return mKeyCodes2[action] == key;
    return false;
}

bool GameState::checkKeyCode(OIS::MouseButtonID button, InputKeyMapping action) const
{
    return isAction(action) && mMouseButtons[action] == static_cast<int>(button);
}

OIS::KeyCode GameState::getKeyCode(InputKeyMapping action) const
{
    if(!isAction(action) || (mInputType != 0 && mInputType != 1))
        return OIS::KC_UNASSIGNED;
    const int key = (mInputType == 0 ? mKeyCodes1 : mKeyCodes2)[action];
    // A stored number that is no key code at all binds nothing.
    return (key > 0 && key <= 0xFF) ? static_cast<OIS::KeyCode>(key) : OIS::KC_UNASSIGNED;
}

int GameState::getMouseID(InputKeyMapping action) const
{
    if(!isAction(action))
        return 0;
    // As with keys: a stored number that is no mouse button binds nothing, so
    // callers may turn the answer into a button without checking it.
    const int button = mMouseButtons[action];
    return (button >= OIS::MB_Left && button <= OIS::MB_Button7) ? button : -1;
}

void GameState::setKeyCode(OIS::KeyCode key, InputKeyMapping action)
{
    if(!isAction(action))
        return;
    if(mInputType == 0)
        mKeyCodes1[action] = key;
    else if(mInputType == 1)
        mKeyCodes2[action] = key;
}

void GameState::setKeyCode(OIS::MouseButtonID button, InputKeyMapping action)
{
    setMouseButton(static_cast<int>(button), action);
}

void GameState::setMouseButton(int button, InputKeyMapping action)
{
    if(isAction(action))
        mMouseButtons[action] = button;
}
