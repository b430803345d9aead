// The pictures behind the main menu's labels and buttons: the full-screen
// background, two strips, the track, car and character pictures of the
// selection screens, the twelve places of the starting grid, the exit sign, the
// podium with its characters, the 31 trophy pictures and the enlarged trophy
// under the mouse. Textures and materials (UIMainMenuBackground_textures.cpp)
// come first, then the 58 panels (createBackgroundUI), whose names are fixed, so
// one main menu screen exists at a time. Loading reads about 160 pictures plus
// three per character from the gameshell store; everything lives in "tempRes".
#pragma once

#include "menus/UIBaseMenu.h"
#include "state/STRPlayerSettings.h"

#include <array>
#include <string>
#include <vector>

class CustomTrayManager;
class LoaderListener;
class STRKartwell;
struct finishBoardElement;

class UIMainMenuBackground : public UIBaseMenu
{
public:
    // The material that shows the background video.
    static constexpr const char* VideoMaterial = "Test/VideoTexture";

    static constexpr unsigned int TrophyCount = 31;   // trophy flags 0 to 30 have pictures
    static constexpr unsigned int GridCount = 12;

    // A character as the menu pictures know it: its place p in "available
    // characters" names its materials, the numbers X and Y of its icon
    // "carX_Ys.bmp" its pictures.
    struct CharacterKey
    {
        std::string character;
        std::string icon;
        unsigned int x = 0;
        unsigned int y = 0;
    };
    static std::vector<CharacterKey> characterKeys(const STRKartwell& catalogue);
    // X and Y of "car%d_%ds.bmp"; each 0 when it cannot be read.
    static void parseIcon(const std::string& icon, unsigned int& x, unsigned int& y);
    // The large picture: "carX_Y.bmp" when X is above 5, else "charX_Y.bmp"; the small one "charX_Ys.bmp".
    static std::string largeCharacterFile(unsigned int x, unsigned int y);
    static std::string smallCharacterFile(unsigned int x, unsigned int y);
    // Files by picture index: the 12 track pictures, the 7 large and small car pictures.
    static const std::array<const char*, 12>& trackFiles();
    static const std::array<const char*, 7>& carFiles();
    static const std::array<const char*, 7>& carSmallFiles();
    // Design rectangle (left, top, right, bottom) of grid picture i (0 to 11).
    static Ogre::Vector4 gridRect(unsigned int index);
    // The video a trophy picture plays (bits 0 to 30).
    static std::string trophyVideo(unsigned int bit);
    // The trophy picture's panel and material name of a bit (0 to 30).
    static std::string trophyName(unsigned int bit);

    using UIBaseMenu::UIBaseMenu;

    // Every picture of the store's "data/gameshell" folder into "tempRes" with
    // the video texture and the character icons; progress to listener (may be null).
    void createBackgroundTextures(const PFLoader& store, LoaderListener* listener);
    void createBackgroundMaterials();
    // A copy of "Test/Diffuse" showing texture, unlit, without depth check,
    // clamped, linear filtering without mipmaps; without a picture when the
    // texture was not loaded.
    void clone2DMaterial(const std::string& texture, const std::string& material) const;
    // The 58 panels, shown; "MainBackground" goes into the trays' free-floating
    // container (trays may be null: it then stays unattached).
    void createBackgroundUI(const Ogre::Matrix4& scale, CustomTrayManager* trays);
    // Also lets the shared video material go of this menu's video texture.
    void destroy(CustomTrayManager* trayManager) override;

    void setTrackLogo(unsigned int index);
    void setCarLogo(unsigned int index);
    void setCharacterLogo(unsigned int index);
    void setCurrentTrackLogo();
    void setCurrentCarLogo();
    // The control picture, then the logo when the id is known.
    void selectTrack(const std::string& track);
    void selectCar(const std::string& car);
    void showBackgroundCharacter();
    void showBackgroundCharacterSmall();
    void showBackgroundCharacterSmallPodium(const std::vector<finishBoardElement>& board);
    void showBackgroundFruis(const STRPlayerSettings::PlayerData& player);
    // Every panel but "MainBackground".
    void hideAllBackgrounds();

    // Shows the enlarged trophy under the cursor, or hides it.
    void mouseMoved(const Ogre::Vector2& position) override;
    // A release over a shown trophy picture plays its video.
    void mouseReleased(const Ogre::Vector2& position, OIS::MouseButtonID button) override;
    virtual void playVideo(unsigned int bit) = 0;

    Ogre::PanelOverlayElement* getMainBackground() const { return mMainBackground; }

protected:
    // The place of a character in "available characters", read now; a
    // character missing there shows as character 0 (logged).
    unsigned int characterIndex(const std::string& character) const;
    // The base car of the player's character.
    std::string playerBaseCar() const;
    // Shown and under the cursor.
    bool isUnderMouse(Ogre::PanelOverlayElement* panel, const Ogre::Vector2& position) const;

    Ogre::PanelOverlayElement* mMainBackground = nullptr;
    Ogre::PanelOverlayElement* mBackgroundA = nullptr;
    Ogre::PanelOverlayElement* mBackgroundB = nullptr;
    Ogre::PanelOverlayElement* mBackgroundTrack = nullptr;
    Ogre::PanelOverlayElement* mBackgroundCar = nullptr;
    Ogre::PanelOverlayElement* mBackgroundCarS = nullptr;
    Ogre::PanelOverlayElement* mBackgroundCharacter = nullptr;
    std::array<Ogre::PanelOverlayElement*, GridCount> mBackgroundCharacterSmall{};
    Ogre::PanelOverlayElement* mBackgroundExitSign = nullptr;
    std::array<Ogre::PanelOverlayElement*, mPodiumCharacters> mBackgroundPodium{};
    std::array<Ogre::PanelOverlayElement*, mPodiumCharacters> mBackgroundCharacterPodium{};
    std::array<Ogre::PanelOverlayElement*, TrophyCount> mBackgroundTrophies{};
    Ogre::PanelOverlayElement* mBackgroundTrophyEnlarge = nullptr;
    Ogre::Matrix4 mScale = Ogre::Matrix4::IDENTITY;

private:
    Ogre::PanelOverlayElement* createBackgroundPanel(const std::string& name, const Ogre::Vector4& rect,
                                                     const std::string& material,
                                                     Ogre::PanelOverlayElement* parent);
    void loadCharacterPictures(const PFLoader& store, LoaderListener* listener);
    void loadTrophyPictures(const PFLoader& store);
    void createCharacterMaterials();
    void createTrophyMaterials();
    void setMaterial(Ogre::PanelOverlayElement* panel, const std::string& prefix, unsigned int index);
};
