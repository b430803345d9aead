// The base of every menu screen (the main menu's layers, the lobby room): the six
// control panels along the bottom edge ("Mode", "Track", "Car", "Option",
// "Race", "Exit") with their four-row picture strips, hover captions and
// interface sounds, and the pictures and materials every menu screen shares
// (UIBaseMenu_textures.cpp). Screens load the textures, then the materials, then
// the controls; everything goes to the resource group "tempRes" of the menu mode.
// Main thread; the mouse handlers cost six hit tests.
#pragma once

#include "app/GameMode.h"
#include "app/ModeContext.h"
#include "ui/UIBase.h"

#include <OISMouse.h>
#include <OgreColourValue.h>
#include <OgreFrameListener.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace Ogre
{
    class OverlayContainer;
    class PanelOverlayElement;
}
class PFLoader;

class UIBaseMenu : public UIBase
{
public:
    // The data pack's folder of the menus' pictures, and the resource group of
    // everything the menus load or make.
    static constexpr const char* Folder = "data/gameshell";
    static constexpr const char* Group = "tempRes";

    static constexpr unsigned int ControlCount = 6;
    static const unsigned int mPodiumCharacters = 3;   // places on the menus' podium

    // How a shared menu picture is made.
    enum class TextureKind
    {
        Plain,          // the picture as it is
        KeyedOnGreen,   // pure green (tolerance 0.2) becomes transparent black
        KeyedOnBlack,   // black (tolerance 0.2) becomes transparent, colours kept
        Generated       // 64 x 64 of one colour, no file
    };
    struct TextureEntry
    {
        std::string name;
        std::string file;   // in "data/gameshell"; empty for generated ones
        TextureKind kind;
        Ogre::ColourValue colour;   // generated ones only
    };
    struct MaterialEntry
    {
        std::string name;
        std::string base;
        std::string texture;
    };

    // The shared pictures in loading order, split as the loading steps are.
    static std::vector<TextureEntry> uiTextures();        // cursor and widget pictures
    static std::vector<TextureEntry> colorTextures();     // the five one-colour ones
    static std::vector<TextureEntry> controlTextures();   // mode, track, car, option, race, exit
    // The materials in creation order: the five "Custom" ones, then the controls'.
    static std::vector<MaterialEntry> colorMaterials();
    static std::vector<MaterialEntry> controlMaterials();
    // The control picture files by picture index (12 tracks, 7 cars).
    static const std::array<const char*, 12>& controlTracksFiles();
    static const std::array<const char*, 7>& controlCarsFiles();

    // metrics: as for UIBase (null: the engine's). Creates no element.
    UIBaseMenu(const ModeContext& context, GameMode mode, const UIElementMetrics* metrics = nullptr);
    ~UIBaseMenu() override;
    // Destroys every element, the controls with them.
    void destroy(CustomTrayManager* trayManager) override;

    virtual void frameStarted(const Ogre::FrameEvent& event) = 0;
    // Cursor in viewport pixels. Screens that override them call these first.
    virtual void mousePressed(const Ogre::Vector2& position);
    virtual void mouseReleased(const Ogre::Vector2& position, OIS::MouseButtonID button);
    virtual void mouseMoved(const Ogre::Vector2& position);
    // A control panel was clicked; the panel's overlay name says which.
    virtual void panelHit(Ogre::PanelOverlayElement* panel) = 0;

    // Textures of the store's "data/gameshell" folder (a missing picture is the
    // loader's: logged, no texture), then the materials that show them.
    void loadCommonTextures(const PFLoader& store);
    void loadUITextures(const PFLoader& store);
    void loadColorTextures();
    void createCommonMaterials();
    void createColorMaterials();

    // The six controls under parent (the screen's full-screen panel), captions hidden.
    void createControls(const Ogre::Matrix4& screenMatrix, Ogre::PanelOverlayElement* parent);
    // Indexes above 5 are ignored.
    void setControlActive(unsigned int index, bool active);
    void setControlShow(unsigned int index, bool show);
    void selectMode();
    // Unknown ids leave the picture as it is.
    void selectTrack(const std::string& trackId);
    void selectCar(const std::string& carId);

    Ogre::PanelOverlayElement* getControl(unsigned int index) const { return mControls[index]; }
    Ogre::TextAreaOverlayElement* getControlText(unsigned int index) const { return mControlTexts[index]; }
    GameMode getGameMode() const { return mGameMode; }
    void setGameMode(GameMode mode) { mGameMode = mode; }

protected:
    // The interface sounds of the controls; the menu's SoundsProcesser.
    virtual void playHoverSound();
    virtual void playClickSound();

    // A texture of the table into "tempRes".
    static void loadTexture(const PFLoader& store, const TextureEntry& entry);
    static void generateTexture(const TextureEntry& entry);
    // A material of the table into "tempRes": depth check and lighting off,
    // clamped, linear filtering without mipmaps. A texture that the store did
    // not give leaves the material without a picture (logged once).
    static void createMenuMaterial(const MaterialEntry& entry);
    static bool textureExists(const std::string& texture);
    // prefix + index in decimal: how numbered pictures and materials are named.
    static std::string numbered(const std::string& prefix, unsigned int index);
    // A plain text at a design point, text size k, added to parent when there is
    // one; fitHeight: the element as high as its characters.
    Ogre::TextAreaOverlayElement* createCaption(const Ogre::Matrix4& screen, Ogre::OverlayContainer* parent,
                                                const std::string& name, float x, float y, float size,
                                                const std::string& caption, const Ogre::ColourValue& colour,
                                                Ogre::TextAreaOverlayElement::Alignment alignment, bool fitHeight);

    std::array<Ogre::PanelOverlayElement*, ControlCount> mControls{};
    std::array<Ogre::TextAreaOverlayElement*, ControlCount> mControlTexts{};
    std::map<std::string, unsigned int> mTrackIndexes;
    std::map<std::string, unsigned int> mCarIndexes;
    ModeContext mModeContext;
    GameMode mGameMode;
    std::array<bool, ControlCount> mControlActive;
    std::array<bool, ControlCount> mControlPressed{};
    std::array<bool, ControlCount> mControlOver{};

private:
    // The control takes the mouse: made, active and shown.
    bool hearsMouse(unsigned int index) const;
};
