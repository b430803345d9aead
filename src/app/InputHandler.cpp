/*
 * Opens the window's keyboard and mouse through OIS, registers itself as their listener, and turns
 * each event into calls on the InputTarget. A key press updates the pressed-key table and the key
 * text. ESC and Enter then become shutdown requests. Any other key is matched against the
 * GameState bindings, first the rows shared with mouse buttons and then the key-only rows. A mouse
 * press goes through the shared rows and then the view change. detach() must run before
 * destruction, since the destructor releases nothing.
 */
#include "app/InputHandler.h"

#include "app/InputTarget.h"
#include "state/GameState.h"
#include "vehicles/CameraMan.h"
#include "platform/InputSystem.h"

#include <OgreRenderWindow.h>
#include <OISInputManager.h>

#include <string>

// mKeyDown{} value-initialises all 256 entries to false. The manager stays null, so detach() on a
// handler built this way returns at once.
InputHandler::InputHandler(InputTarget* app)
    : mApp(app), mInputManager(nullptr), mCameraMan(nullptr), mKeyDown{}
{
}

InputHandler::InputHandler(Ogre::RenderWindow* window, InputTarget* app)
    : InputHandler(app)
{
    // Ogre reports the native window handle as an integer, and OIS takes it back as decimal text
    // under the "WINDOW" key.
    size_t windowHandle = 0;
    window->getCustomAttribute("WINDOW", &windowHandle);

    OIS::ParamList params;
    params.insert({"WINDOW", std::to_string(windowHandle)});
    // The platform adds its own parameters before the input system is created, so they apply to
    // both devices.
    platform::addInputSystemParameters(params);
    mInputManager = OIS::InputManager::createInputSystem(params);

    // Both devices are buffered, so their events arrive through the callbacks during capture(),
    // not by polling.
    try
    {
        mInputContext.mKeyboard =
            static_cast<OIS::Keyboard*>(mInputManager->createInputObject(OIS::OISKeyboard, true));
        mInputContext.mKeyboard->setEventCallback(this);

        mInputContext.mMouse =
            static_cast<OIS::Mouse*>(mInputManager->createInputObject(OIS::OISMouse, true));
        mInputContext.mMouse->setEventCallback(this);
    }
    catch(...)
    {
        // A window without a keyboard or mouse: nothing half-open stays behind.
        detach();
        // detach() copes with a half-built state because it checks each device for null;
        // rethrowing lets the caller see that the window has no input.
        throw;
    }

    // The area the position is kept in follows the window (BaseApp::windowResized);
    // the library's state is only reachable as const.
    OIS::MouseState& state = const_cast<OIS::MouseState&>(mInputContext.mMouse->getMouseState());
    platform::placeMouseAtStart(state);
}

InputHandler::~InputHandler() = default;

void InputHandler::detach()
{
    // Null after a first detach() or in the device-less constructor, which makes repeated calls
    // harmless.
    if(!mInputManager)
        return;
    if(mInputContext.mKeyboard)
    {
        mInputContext.mKeyboard->setEventCallback(nullptr);
        mInputManager->destroyInputObject(mInputContext.mKeyboard);
        // Each pointer is reset so that capture() on the context, and the null checks in
        // noSpecialKey(), skip the closed device.
        mInputContext.mKeyboard = nullptr;
    }
    if(mInputContext.mMouse)
    {
        mInputContext.mMouse->setEventCallback(nullptr);
        mInputManager->destroyInputObject(mInputContext.mMouse);
        mInputContext.mMouse = nullptr;
    }
    OIS::InputManager::destroyInputSystem(mInputManager);
    mInputManager = nullptr;
}

bool InputHandler::noSpecialKey() const
{
    // The handler's own table comes first, so modifiers fed in through keyPressed count even
    // without a keyboard. The device's modifier state is checked only when a keyboard exists.
    for(OIS::KeyCode modifier : {OIS::KC_LSHIFT, OIS::KC_RSHIFT, OIS::KC_LCONTROL, OIS::KC_RCONTROL, OIS::KC_LMENU,
                                 OIS::KC_RMENU})
    {
        if(mKeyDown[modifier])
            return false;
    }
    const OIS::Keyboard* keyboard = mInputContext.mKeyboard;
    if(!keyboard)
        return true;
    return !keyboard->isModifierDown(OIS::Keyboard::Shift) && !keyboard->isModifierDown(OIS::Keyboard::Ctrl) &&
           !keyboard->isModifierDown(OIS::Keyboard::Alt);
}

// Bound maps an action to whether the event is bound to it. Nitro fires even while a modifier is
// held, and the other rows need free. A bound row still returns true when free blocks it, so the
// caller tries no further rows.
template <typename Bound>
bool InputHandler::weaponAndCameraActions(const Bound& bound, bool free)
{
    // The rows keys and mouse buttons share, in the order they are tried.
    if(bound(WeaponBurn))
    {
        if(free)
            mApp->createBurnByPlayer();
    }
    else if(bound(WeaponBomb))
    {
        if(free)
            mApp->createBombByPlayer();
    }
    else if(bound(Nitro))
        mApp->enableNitro();
    else if(bound(DropCamera))
    {
        if(free)
            mApp->dropCamera();
    }
    else
        return false;
    return true;
}

template <typename Bound>
void InputHandler::keyOnlyActions(OIS::KeyCode key, const Bound& bound, bool free)
{
    // Only the first matching row acts. A key bound both to a cheat and to ChangeView enables the
    // cheat, and F5, grave and Tab are fixed keys checked between the binding rows. Grave and the
    // view need a race camera.
    if(bound(CheatSticky))
        mApp->enableSticky();
    else if(bound(CheatSpider))
        mApp->enableSpider();
    else if(bound(CheatICBM))
        mApp->enableICBM();
    else if(bound(CheatApollo))
        mApp->enableApollo();
    else if(bound(CheatLunar))
        mApp->enableLunar();
    else if(bound(CheatJump))
        mApp->enableJump();
    else if(bound(CheatHover))
        mApp->enableHover();
    else if(bound(CheatGlider))
        mApp->enableGlider();
    else if(key == OIS::KC_F5)
        mApp->restartRace();
    else if(key == OIS::KC_GRAVE)
    {
        if(mCameraMan)
            mApp->switchRenderType();
    }
    else if(bound(ChangeView))
    {
        if(mCameraMan)
            changeView();
    }
    else if(key == OIS::KC_TAB)
    {
        if(free)
            mApp->tabPressed();
    }
}

void InputHandler::changeView()
{
    // The cockpit and three chase views, in turn; the choice is saved at once.
    int view = static_cast<int>(mCameraMan->getCameraPositionType()) + 1;
    if(view > 3)
        view = 0;
    mCameraMan->setCameraPositionType(static_cast<CameraPositions>(view));
    GameState& state = mApp->getGameState();
    state.mCameraSetting = view;
    // Every view change is written to the player data at once.
    state.savePlayerData();
}

bool InputHandler::isKeyDown(unsigned int keyCode) const
{
    // Codes beyond the 256-entry table read as not down instead of indexing past it.
    return keyCode < mKeyDown.size() && mKeyDown[keyCode];
}

bool InputHandler::keyPressed(const OIS::KeyEvent& event)
{
    const unsigned int key = static_cast<unsigned int>(event.key);
    // Keys outside the table are not recorded but are still dispatched in full.
    if(key < mKeyDown.size())
        mKeyDown[key] = true;
    // The text is stored before any dispatch, so the target's keyDown can already read it through
    // getKeyText.
    mKeyText.keyPressed(static_cast<int>(event.key), event.text);

    // ESC and Enter never reach the bindings, so binding them to an action has no effect.
    if(event.key == OIS::KC_ESCAPE)
    {
        if(noSpecialKey())
            mApp->setShutdown(true);
    }
    else if(event.key == OIS::KC_RETURN || event.key == OIS::KC_NUMPADENTER)
    {
        if(noSpecialKey())
            mApp->setShutdown(false);
    }
    else
    {
        // The first row that matches the key is the only one tried.
        const GameState& state = mApp->getGameState();
        const bool free = noSpecialKey();
        // The lambda holds state by reference and lives only for this call.
        auto bound = [&](InputKeyMapping action) { return state.checkKeyCode(event.key, action); };
        if(!weaponAndCameraActions(bound, free))
            keyOnlyActions(event.key, bound, free);
    }

    // The target's keyDown runs for every key, ESC and Enter included, after the hotkeys have
    // acted.
    mApp->keyDown(event);
    return true;
}

bool InputHandler::keyReleased(const OIS::KeyEvent& event)
{
    const unsigned int key = static_cast<unsigned int>(event.key);
    if(key < mKeyDown.size())
        mKeyDown[key] = false;
    mApp->keyUp(event);
    return true;
}

bool InputHandler::mouseMoved(const OIS::MouseEvent& event)
{
    mApp->mouseMoved(event);
    return true;
}

bool InputHandler::mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    // Unlike keys, the target sees the button before the hotkeys act.
    mApp->mousePressed(event, button);

    // Mouse buttons reach the weapons, nitro, the dropped camera and the view only.
    const GameState& state = mApp->getGameState();
    const bool free = noSpecialKey();
    auto bound = [&](InputKeyMapping action) { return state.checkKeyCode(button, action); };
    // ChangeView is tried only when none of the shared rows matched. Mouse buttons never reach the
    // cheats, F5, grave or Tab.
    if(!weaponAndCameraActions(bound, free) && bound(ChangeView))
    {
        if(mCameraMan)
            changeView();
    }
    return true;
}

bool InputHandler::mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    mApp->mouseReleased(event, button);
    return true;
}
