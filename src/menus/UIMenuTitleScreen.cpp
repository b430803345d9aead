/*
 * Builds the main-menu background layer, then places one title text over the main background. load
 * sizes everything from the overlay viewport (or the window before any frame) and builds textures,
 * materials, panels and controls in that order before the title. setTitle only changes the caption
 * of the text load made, and destroy forgets it after the base teardown. Panel and trophy clicks
 * are only written to the log.
 */
#include "menus/UIMenuTitleScreen.h"

#include "app/LoaderListener.h"
#include "state/GameState.h"

#include <OgreLogManager.h>
#include <OgreOverlayManager.h>
#include <OgrePanelOverlayElement.h>
#include <OgreRenderWindow.h>
#include <OgreTextAreaOverlayElement.h>

namespace
{
    constexpr float TitleLeft = 20.0f, TitleTop = 16.0f;   // design units
    constexpr float TitleSize = 40.0f;
}

UIMenuTitleScreen::UIMenuTitleScreen(const ModeContext& context, GameMode mode) : UIMainMenuBackground(context, mode)
{
}

void UIMenuTitleScreen::load(CustomTrayManager* trays, const GameState& gameState, LoaderListener* listener)
{
    // The overlays' viewport as the last frame drawn left it; before any frame, the window.
    const Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    float width = float(overlays.getViewportWidth()), height = float(overlays.getViewportHeight());
    if((width <= 0.0f || height <= 0.0f) && mModeContext.getRenderWindow())
    {
        width = float(mModeContext.getRenderWindow()->getWidth());
        height = float(mModeContext.getRenderWindow()->getHeight());
    }
    // Every element below, the controls and the title alike, is placed through this one matrix, so
    // all of them follow the same size.
    const Ogre::Matrix4 matrix = screenMatrix(width, height);

    loadCommonTextures(gameState.getPFLoaderGameshell());
    createBackgroundTextures(gameState.getPFLoaderGameshell(), listener);
    // Progress is reported once the background pictures exist; a null listener just skips the
    // report.
    if(listener)
        listener->loadState(1.0f, "all loaded");
    createCommonMaterials();
    createBackgroundMaterials();
    createBackgroundUI(matrix, trays);
    createControls(matrix, getMainBackground());
    hideAllBackgrounds();

    const Ogre::Vector4 at = toPixels(matrix, Ogre::Vector4(TitleLeft, TitleTop, 0.0f, 0.0f));
    // The area is created with zero size at the title's design offset, turned into pixels; the
    // character height comes from the same height the matrix used.
    mTitle = static_cast<Ogre::TextAreaOverlayElement*>(createTextArea("MenuTitleText", 0.0f, 0.0f, at.x, at.y));
    setUpText(mTitle, charHeight(height, TitleSize));
    // As a child of the main background, the title moves and shows with that panel.
    getMainBackground()->addChild(mTitle);
}

void UIMenuTitleScreen::setTitle(const std::string& title)
{
    // mTitle is null before load and after destroy, so a title set then is dropped and does not
    // come back later.
    if(mTitle)
        mTitle->setCaption(toCaption(title));
}

void UIMenuTitleScreen::destroy(CustomTrayManager* trayManager)
{
    UIMainMenuBackground::destroy(trayManager);
    // The base teardown removes the overlay elements; clearing the pointer keeps setTitle from
    // touching a destroyed element.
    mTitle = nullptr;
}

void UIMenuTitleScreen::panelHit(Ogre::PanelOverlayElement* panel)
{
    Ogre::LogManager::getSingleton().logMessage("[UIMenuTitleScreen::panelHit]: " + panel->getName());
}

void UIMenuTitleScreen::playVideo(unsigned int bit)
{
    Ogre::LogManager::getSingleton().logMessage("[UIMenuTitleScreen::playVideo]: " + trophyVideo(bit));
}
