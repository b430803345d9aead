// The screen of the menu modes until their own screens exist: the main menu's
// background layer with its six controls, the background picture and a title
// text over it that names the menu. Clicks on the controls and trophies are
// only logged.
#pragma once

#include "menus/UIMainMenuBackground.h"

class GameState;

class UIMenuTitleScreen : public UIMainMenuBackground
{
public:
    UIMenuTitleScreen(const ModeContext& context, GameMode mode);

    // Textures, materials, panels and controls (see UIMainMenuBackground), then
    // the title; "all loaded" to listener (may be null) when the pictures are in.
    void load(CustomTrayManager* trays, const GameState& gameState, LoaderListener* listener);
    void setTitle(const std::string& title);
    void destroy(CustomTrayManager* trayManager) override;

    void frameStarted(const Ogre::FrameEvent&) override {}
    void panelHit(Ogre::PanelOverlayElement* panel) override;
    void playVideo(unsigned int bit) override;

private:
    Ogre::TextAreaOverlayElement* mTitle = nullptr;
};
