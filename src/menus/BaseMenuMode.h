// The base of the menu modes (the main menu and the lobby): a mode with its own
// scene and the mouse cursor, driven by the mode switcher, which also hands it
// keys, mouse input and the confirmation questions of ESC and Enter.
// For now it draws a plain screen that names the menu; the menu screens replace it.
#pragma once

#include "app/BaseMode.h"
#include "platform/KeyCode.h"

#include <OISMouse.h>
#include <OgreVector.h>

#include <string>
#include <vector>

namespace Ogre
{
    class Overlay;
    class OverlayContainer;
}

class BaseMenuMode : public BaseMode
{
public:
    explicit BaseMenuMode(const ModeContext& context);
    ~BaseMenuMode() override;

    void initData(LoaderListener* listener) override;
    // Shows the tray manager's mouse cursor.
    void initCamera() override;
    void clearData() override;
    void frameStarted(const Ogre::FrameEvent& event) override;
    void frameRenderingQueued(const Ogre::FrameEvent& event) override;

    virtual void keyUp(MyGUI::KeyCode key, wchar_t text);
    virtual void mousePressed(const Ogre::Vector2& position);
    virtual void mouseReleased(const Ogre::Vector2& position, OIS::MouseButtonID button);
    virtual void mouseMoved(const Ogre::Vector2& position);

    // A confirmation question ("Exit the game?") is showing.
    virtual bool isExitSubmenu() const;
    virtual void setSubmenu(const std::string& question);
    virtual void setTopmostSubmenu();
    virtual void setDefaultBackground(bool show);
    virtual void setPodiumSubmenu();

    // Chooses the computer opponents of the next race (the game state's count
    // in race), never one of the taken characters: their names in grid order go
    // to the game state, and each computer car takes its character and AI slot.
    void recalculateCharacterNames(const std::vector<std::string>& takenCharacters);

protected:
    // The title line of the screen.
    virtual std::string getScreenTitle() const = 0;
    void showTitle(const std::string& title);

    std::string mQuestion;
    Ogre::Overlay* mOverlay = nullptr;
    Ogre::OverlayContainer* mPanel = nullptr;
};
