#include "app/InputHandler.h"

#include "app/InputTarget.h"
#include "platform/InputSystem.h"

#include <OgreRenderWindow.h>
#include <OISInputManager.h>

#include <string>

InputHandler::InputHandler(InputTarget* app)
    : mApp(app), mInputManager(nullptr), mCameraMan(nullptr), mKeyDown{}
{
}

InputHandler::InputHandler(Ogre::RenderWindow* window, InputTarget* app)
    : InputHandler(app)
{
    size_t windowHandle = 0;
    window->getCustomAttribute("WINDOW", &windowHandle);

    OIS::ParamList params;
    params.insert({"WINDOW", std::to_string(windowHandle)});
    platform::addInputSystemParameters(params);
    mInputManager = OIS::InputManager::createInputSystem(params);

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
    if(!mInputManager)
        return;
    if(mInputContext.mKeyboard)
    {
        mInputContext.mKeyboard->setEventCallback(nullptr);
        mInputManager->destroyInputObject(mInputContext.mKeyboard);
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
    const OIS::Keyboard* keyboard = mInputContext.mKeyboard;
    if(!keyboard)
        return true;
    return !keyboard->isModifierDown(OIS::Keyboard::Shift) && !keyboard->isModifierDown(OIS::Keyboard::Ctrl) &&
           !keyboard->isModifierDown(OIS::Keyboard::Alt);
}

bool InputHandler::isKeyDown(unsigned int keyCode) const
{
    return keyCode < mKeyDown.size() && mKeyDown[keyCode];
}

bool InputHandler::keyPressed(const OIS::KeyEvent& event)
{
    const unsigned int key = static_cast<unsigned int>(event.key);
    if(key < mKeyDown.size())
        mKeyDown[key] = true;
    mKeyText.keyPressed(static_cast<int>(event.key), event.text);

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
    // The keys bound to race actions join here, before the event goes on.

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
    mApp->mousePressed(event, button);
    // The mouse buttons bound to race actions join here.
    return true;
}

bool InputHandler::mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    mApp->mouseReleased(event, button);
    return true;
}
