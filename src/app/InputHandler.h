// The game window's keyboard and mouse, opened buffered through the input library;
// captured once a frame, their events go on to the application (InputTarget). Keeps
// the table of pressed keys and each key's last text. Main thread only.
#pragma once

#include "app/InputContext.h"
#include "platform/KeyText.h"

#include <OISKeyboard.h>
#include <OISMouse.h>

#include <array>

namespace Ogre
{
    class RenderWindow;
}
namespace OIS
{
    class InputManager;
}
class CameraMan;
class InputTarget;

class InputHandler : public OIS::KeyListener, public OIS::MouseListener
{
public:
    // Opens the devices of window and sends their events to app.
    InputHandler(Ogre::RenderWindow* window, InputTarget* app);
    // No devices: events arrive only through the listener operations.
    explicit InputHandler(InputTarget* app);
    // Releases nothing: the owner calls detach() first.
    ~InputHandler() override;

    bool keyPressed(const OIS::KeyEvent& event) override;
    bool keyReleased(const OIS::KeyEvent& event) override;
    bool mouseMoved(const OIS::MouseEvent& event) override;
    bool mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button) override;
    bool mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button) override;

    // True when none of Shift, Ctrl and Alt is held (always true without a keyboard).
    bool noSpecialKey() const;

    // The race camera the camera keys act on; null outside a race.
    void resetCameraMenPointer(CameraMan* camera) { mCameraMan = camera; }
    CameraMan* getCameraMan() const { return mCameraMan; }

    // Closes the devices and the input system; a second call does nothing.
    void detach();

    const InputContext& getInputContext() const { return mInputContext; }
    // True from a press of the key code until its release; codes of 256 and above are never down.
    bool isKeyDown(unsigned int keyCode) const;
    // The character a key typed at its last press (0 for none).
    wchar_t getKeyText(MyGUI::KeyCode key) const { return mKeyText.translate(key); }

private:
    // Weapons, nitro and the dropped camera; true when one of them is bound.
    template <typename Bound>
    bool weaponAndCameraActions(const Bound& bound, bool free);
    // The cheats, F5, the grave key, the view and Tab: keys only.
    template <typename Bound>
    void keyOnlyActions(OIS::KeyCode key, const Bound& bound, bool free);
    void changeView();

    InputTarget* mApp;
    OIS::InputManager* mInputManager;
    InputContext mInputContext;
    CameraMan* mCameraMan;
    std::array<bool, 256> mKeyDown;
    platform::KeyText mKeyText;
};
