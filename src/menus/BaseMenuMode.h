// The base of the menu modes (the main menu and the lobby room): the engine
// set-up around the screen a subclass builds. initData makes the resource group
// "tempRes" (global pool) for everything the screen creates, loads the group
// "UI" and the two interface sounds; initCamera makes a generic scene manager,
// the orthographic camera "MenuCam" over the whole window and shows the 24 x 24
// cursor "Test/Cursor"; clearData undoes both, so the next menu loads again.
// Every frame the mode captures the input devices. It also chooses the
// computer opponents' characters. The mode switcher forwards keys, mouse input
// and the shell's submenu requests through the operations declared here.
#pragma once

#include "app/BaseMode.h"
#include "platform/KeyCode.h"

#include <OISMouse.h>
#include <OgreVector.h>

#include <string>
#include <vector>

class BaseMenuMode : public BaseMode
{
public:
    // refresh: the lobby server port goes back to the player settings' one
    // (8800 unless "lobby port" says otherwise) and the opponents'
    // characters are chosen, the player's character taken (not after a
    // networked race, whose lobby keeps both).
    BaseMenuMode(const ModeContext& context, bool refresh);
    ~BaseMenuMode() override;

    void initData(LoaderListener* listener) override;
    void initCamera() override;
    void clearData() override;
    void frameRenderingQueued(const Ogre::FrameEvent& event) override;

    // A key release, with its key code and text character.
    virtual void keyUp(MyGUI::KeyCode key, wchar_t text) = 0;
    // Cursor positions in viewport pixels.
    virtual void mousePressed(const Ogre::Vector2& position) = 0;
    virtual void mouseReleased(const Ogre::Vector2& position, OIS::MouseButtonID button) = 0;
    virtual void mouseMoved(const Ogre::Vector2& position) = 0;
    // The menu shows its exit question.
    virtual bool isExitSubmenu() const = 0;
    // Shows the exit question given.
    virtual void setSubmenu(const std::string& question) = 0;
    virtual void setTopmostSubmenu() = 0;
    // Leaves a video or trophy screen.
    virtual void setDefaultBackground(bool toOptions) = 0;
    virtual void setPodiumSubmenu() = 0;

    // The opponents of the next race (the game state's computer-car count):
    // their characters, none of takenCharacters, and AI slots, into the game
    // state's list and computer cars.
    void recalculateCharacterNames(const std::vector<std::string>& takenCharacters);

protected:
    // The subclass's screen: built inside initData, destroyed first in clearData.
    virtual void doInitData(LoaderListener* listener) = 0;
    virtual void doClearData() = 0;
    // Every frame before the input is captured.
    virtual void customFrameRenderingQueued() {}

private:
    Ogre::SceneNode* mCameraNode = nullptr;
};
