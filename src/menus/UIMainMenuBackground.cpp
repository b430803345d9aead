/*
 * Builds and drives the panels of the main menu background: createBackgroundUI records the scale,
 * then creates every panel from a design-space rectangle, hung under the main background or, for
 * podium characters, under their podium place. After that the show, set and select methods swap
 * materials by index or show and hide panels, reading the game state for the player's car, the
 * computer cars and the available characters. Trophy panels are addressed by bits 0 to 30: eight
 * singles, three numbered groups and one last picture. That same split drives their names, places,
 * videos and hover enlargement. Most methods check a panel pointer first, so they do nothing
 * before createBackgroundUI or after destroy clears the pointers.
 */
#include "menus/UIMainMenuBackground.h"

#include "app/CustomTrayManager.h"
#include "rules/finishBoardElement.h"
#include "state/GameLog.h"
#include "state/GameState.h"
#include "vehicles/KWAICar.h"
#include "vehicles/KWPlayerCar.h"

#include <OgreOverlayContainer.h>
#include <OgrePanelOverlayElement.h>

#include <algorithm>

namespace
{
    // Suffixes of the single trophies, bits 0 to 7; trophyName appends them, and
    // createTrophyMaterials builds its materials from the same names.
    const char* const SingleTrophies[] = {"Apple", "Banana", "Orange", "Sberry", "Tangelo", "Peach", "Passion",
                                          "Cherries"};

    // Rectangles (left, top, right, bottom) of the design space.
    const Ogre::Vector4 SingleTrophyRects[] = {
        {71, 158, 102, 192}, {105, 148, 148, 192}, {150, 156, 181, 196}, {185, 170, 202, 192},
        {69, 260, 90, 283},  {97, 248, 133, 282},  {181, 259, 197, 281}, {146, 247, 172, 283},
    };
    // Papaya rectangles for bits 8 to 14, indexed by bit minus PapayaFirst, so their count equals
    // MangoFirst minus PapayaFirst.
    const Ogre::Vector4 PapayaRects[] = {
        {261, 281, 277, 332}, {281, 281, 297, 332}, {302, 281, 318, 332}, {327, 279, 343, 330},
        {346, 278, 364, 323}, {369, 276, 387, 321}, {344, 323, 371, 346},
    };
    // Mango rectangles for bits 15 to 21, indexed by bit minus MangoFirst.
    const Ogre::Vector4 MangoRects[] = {
        {259, 205, 281, 248}, {281, 202, 299, 245}, {300, 204, 318, 247}, {319, 201, 337, 244},
        {339, 200, 353, 243}, {353, 201, 370, 244}, {374, 197, 387, 229},
    };
    // Rberry rectangles for bits 22 to 29, indexed by bit minus RberryFirst.
    const Ogre::Vector4 RberryRects[] = {
        {255, 167, 274, 201}, {273, 167, 289, 201}, {289, 164, 305, 198}, {308, 162, 324, 196},
        {324, 162, 340, 196}, {339, 162, 355, 196}, {355, 157, 369, 191}, {372, 154, 386, 188},
    };
    // Bit 30, and any higher bit passed to trophyRect, lands on this rectangle.
    const Ogre::Vector4 BrusselRect(150, 335, 167, 353);

    // Boundaries of the bit ranges: 0 to 7 singles, 8 to 14 Papaya, 15 to 21 Mango, 22 to 29
    // Rberry, 30 the last picture; trophyRect, trophyName, trophyVideo and mouseMoved all branch
    // on them in this order.
    constexpr unsigned int PapayaFirst = 8, MangoFirst = 15, RberryFirst = 22, Brussel = 30;

    // Overlay names of the podium places, parallel by place index to PodiumMaterials and
    // PodiumRects.
    const char* const PodiumPlaces[] = {"Background1st", "Background2nd", "Background3rd"};
    const char* const PodiumMaterials[] = {"Test/Background_1st", "Test/Background_2nd", "Test/Background_3rd"};
    // Design rectangles of the places within the main background; the character rectangles below
    // are relative to these, e.g. the second place's character starts 15 left of and 53 below its
    // corner.
    const Ogre::Vector4 PodiumRects[] = {{17, 29, 113, 109}, {205, 100, 283, 176}, {52, 216, 115, 281}};
    // Offsets from the place's corner.
    const Ogre::Vector4 PodiumCharacterRects[] = {{57, 21, 140, 151}, {-15, 53, 68, 183}, {48, -16, 131, 114}};

    // Prefix of the small character materials; a character's place in the available characters is
    // appended, e.g. 2 gives Test/Background_Character_Small_2.
    const char* const SmallCharacter = "Test/Background_Character_Small_";

    // Design rectangle of a trophy bit, by the same ranges as trophyName: bit 17 returns
    // MangoRects[2], and any bit from 30 up returns BrusselRect.
    Ogre::Vector4 trophyRect(unsigned int bit)
    {
        if(bit < PapayaFirst)
            return SingleTrophyRects[bit];
        if(bit < MangoFirst)
            return PapayaRects[bit - PapayaFirst];
        if(bit < RberryFirst)
            return MangoRects[bit - MangoFirst];
        if(bit < Brussel)
            return RberryRects[bit - RberryFirst];
        return BrusselRect;
    }
}

// Panel name of a trophy bit; with Test/ in front it is also the panel's material. E.g. bit 3
// gives Background_FruitSberry, bit 10 Background_FruitPapaya2, bit 30 Background_FruitBrussel.
std::string UIMainMenuBackground::trophyName(unsigned int bit)
{
    if(bit < PapayaFirst)
        return std::string("Background_Fruit") + SingleTrophies[bit];
    if(bit < MangoFirst)
        return "Background_FruitPapaya" + std::to_string(bit - PapayaFirst);
    if(bit < RberryFirst)
        return "Background_FruitMango" + std::to_string(bit - MangoFirst);
    if(bit < Brussel)
        return "Background_FruitRberry" + std::to_string(bit - RberryFirst);
    return "Background_FruitBrussel";
}

// Bits 0 to 7 index their own video directly, while every bit of a group shares one video, so bits
// 8 to 14 all return the same file.
std::string UIMainMenuBackground::trophyVideo(unsigned int bit)
{
    static const char* const singles[] = {"apple.avi", "banana.avi", "orange.avi", "sberry.avi",
                                          "tangelo.avi", "peach.avi", "passion.avi", "cherry.avi"};
    if(bit < PapayaFirst)
        return singles[bit];
    if(bit < MangoFirst)
        return "papaya.avi";
    if(bit < RberryFirst)
        return "mango.avi";
    if(bit < Brussel)
        return "rberry.avi";
    return "brussel.avi";
}

// Worked values: index 3 gives column 100 and the lower row, so (140, 209, 223, 339); index 4
// gives (200, 59, 283, 189). Each picture is 83 by 130 design units.
Ogre::Vector4 UIMainMenuBackground::gridRect(unsigned int index)
{
    // Two rows of six, alternating: even pictures above, odd ones below and 40 to the right.
    const float column = float(index / 2) * 100.0f;
    if(index % 2 == 0)
        return Ogre::Vector4(column, 59.0f, column + 83.0f, 189.0f);
    return Ogre::Vector4(column + 40.0f, 209.0f, column + 123.0f, 339.0f);
}

// Converts the design rectangle through mScale, so createBackgroundUI must set mScale before its
// first call; the UV range shows the whole texture, and parent must not be null because the panel
// is added to it.
Ogre::PanelOverlayElement* UIMainMenuBackground::createBackgroundPanel(const std::string& name,
                                                                       const Ogre::Vector4& rect,
                                                                       const std::string& material,
                                                                       Ogre::PanelOverlayElement* parent)
{
    auto* panel = static_cast<Ogre::PanelOverlayElement*>(createPanel(name, toPixels(mScale, rect), material));
    panel->setUV(0.0f, 0.0f, 1.0f, 1.0f);
    parent->addChild(panel);
    return panel;
}

void UIMainMenuBackground::createBackgroundUI(const Ogre::Matrix4& scale, CustomTrayManager* trays)
{
    // Stored first, because createBackgroundPanel and showBackgroundCharacter scale every later
    // rectangle with it.
    mScale = scale;
    // The main background covers the whole design area from the origin, scaled by the x and y
    // diagonal entries of the matrix.
    mMainBackground = static_cast<Ogre::PanelOverlayElement*>(
        createPanel("MainBackground", scale[0][0] * DesignWidth, scale[1][1] * DesignHeight, 0.0f, 0.0f,
                    "Test/MainBackground"));
    mMainBackground->setUV(0.0f, 0.0f, 1.0f, 1.0f);
    // Without trays it stays unattached, and so does every panel created below, since they all
    // hang under it.
    if(trays)
        trays->getTrayContainer(OgreBites::TL_NONE)->addChild(mMainBackground);

    Ogre::PanelOverlayElement* main = mMainBackground;
    // These pictures start on material index 0; the set*Logo methods later swap the trailing
    // number.
    mBackgroundA = createBackgroundPanel("BackgroundA", {0, 0, 197, 328}, "Test/BackgroundA", main);
    mBackgroundB = createBackgroundPanel("BackgroundB", {197, 0, 299, 217}, "Test/BackgroundB", main);
    mBackgroundTrack = createBackgroundPanel("BackgroundTrack", {0, 0, 313, 218}, "Test/Background_Track_0", main);
    mBackgroundCar = createBackgroundPanel("BackgroundCar", {0, 0, 311, 219}, "Test/Background_Car_0", main);
    mBackgroundCarS = createBackgroundPanel("BackgroundCarS", {169, 219, 288, 355}, "Test/Background_CarS_0", main);
    mBackgroundCharacter =
        createBackgroundPanel("BackgroundCharacter", {0, 0, 309, 358}, "Test/Background_Character_0", main);
    // Every grid place starts on character 0's small picture until showBackgroundCharacterSmall
    // assigns real materials.
    for(unsigned int i = 0; i < GridCount; ++i)
        mBackgroundCharacterSmall[i] = createBackgroundPanel("BackgroundCharacter_" + std::to_string(i), gridRect(i),
                                                             std::string(SmallCharacter) + "0", main);
    mBackgroundExitSign =
        createBackgroundPanel("BackgroundExitSign", {20, 45, 310, 367}, "Test/Background_ExitSign", main);
    // Places are created before their characters because the next loop parents each character
    // panel to mBackgroundPodium[i].
    for(unsigned int i = 0; i < mPodiumCharacters; ++i)
        mBackgroundPodium[i] = createBackgroundPanel(PodiumPlaces[i], PodiumRects[i], PodiumMaterials[i], main);
    // Children of their places: they move with them.
    for(unsigned int i = 0; i < mPodiumCharacters; ++i)
        mBackgroundCharacterPodium[i] =
            createBackgroundPanel("BackgroundCharacterPodium_" + std::to_string(i), PodiumCharacterRects[i],
                                  std::string(SmallCharacter) + "0", mBackgroundPodium[i]);
    // One panel per trophy bit, named and textured by trophyName, so mouseMoved can turn a single
    // trophy's material into its enlarged one by appending +.
    for(unsigned int bit = 0; bit < TrophyCount; ++bit)
        mBackgroundTrophies[bit] =
            createBackgroundPanel(trophyName(bit), trophyRect(bit), "Test/" + trophyName(bit), main);
    // Starts on the last trophy's enlarged material; mouseMoved replaces the material before it
    // shows this panel.
    mBackgroundTrophyEnlarge = createBackgroundPanel("Background_FruitEnlarge", {442, 45, 637, 330},
                                                     "Test/Background_FruitBrussel+", main);
}

// Reads the list from the catalogue on every call; the position returned is the number of the
// Background_Character materials, which createCharacterMaterials builds in the same order.
unsigned int UIMainMenuBackground::characterIndex(const std::string& character) const
{
    const std::vector<std::string> characters =
        mModeContext.getGameState().getSTRKartwell().getArrayValue("", "available characters");
    const auto found = std::find(characters.begin(), characters.end(), character);
    if(found != characters.end())
        return unsigned(found - characters.begin());
    // No material of that place exists: the first character's pictures stand in.
    logCritical("UIMainMenuBackground::characterIndex",
                "character \"" + character + "\" is not among the available characters");
    return 0;
}

// Goes from character name to car to base car through the catalogue, so the result follows the
// player's current character.
std::string UIMainMenuBackground::playerBaseCar() const
{
    const GameState& state = mModeContext.getGameState();
    const STRKartwell& catalogue = state.getSTRKartwell();
    return catalogue.getBaseCarFromCar(catalogue.getCarFromCharacter(state.getPlayerCar().getCharacterName()));
}

// The material name is prefix plus decimal index, e.g. Test/Background_Car_ and 3 give
// Test/Background_Car_3; null panels are skipped, so the setters do nothing before the panels
// exist or after destroy.
void UIMainMenuBackground::setMaterial(Ogre::PanelOverlayElement* panel, const std::string& prefix,
                                       unsigned int index)
{
    if(panel)
        panel->setMaterialName(prefix + std::to_string(index));
}

void UIMainMenuBackground::setTrackLogo(unsigned int index)
{
    setMaterial(mBackgroundTrack, "Test/Background_Track_", index);
}

void UIMainMenuBackground::setCarLogo(unsigned int index)
{
    // The large and small car pictures share the index and are always switched together.
    setMaterial(mBackgroundCar, "Test/Background_Car_", index);
    setMaterial(mBackgroundCarS, "Test/Background_CarS_", index);
}

void UIMainMenuBackground::setCharacterLogo(unsigned int index)
{
    setMaterial(mBackgroundCharacter, "Test/Background_Character_", index);
}

void UIMainMenuBackground::setCurrentTrackLogo()
{
    // A track missing from mTrackIndexes falls back to picture 0.
    const auto found = mTrackIndexes.find(mModeContext.getGameState().getTrackNameAsOriginal());
    setTrackLogo(found != mTrackIndexes.end() ? found->second : 0);
}

void UIMainMenuBackground::setCurrentCarLogo()
{
    const auto found = mCarIndexes.find(playerBaseCar());
    setCarLogo(found != mCarIndexes.end() ? found->second : 0);
}

void UIMainMenuBackground::selectTrack(const std::string& track)
{
    // The base menu handles the selection first; an unknown track keeps the previous logo, unlike
    // setCurrentTrackLogo, which falls back to 0.
    UIBaseMenu::selectTrack(track);
    const auto found = mTrackIndexes.find(track);
    if(found != mTrackIndexes.end())
        setTrackLogo(found->second);
}

void UIMainMenuBackground::selectCar(const std::string& car)
{
    // Same order as selectTrack: an unknown car keeps the current car pictures.
    UIBaseMenu::selectCar(car);
    const auto found = mCarIndexes.find(car);
    if(found != mCarIndexes.end())
        setCarLogo(found->second);
}

void UIMainMenuBackground::showBackgroundCharacter()
{
    if(!mBackgroundCharacter)
        return;
    // The supercar's drivers are shown by their car, a wider picture.
    const bool supercar = playerBaseCar() == "supercar";
    // The supercar case takes BackgroundCar's 311 by 219, any other car the 309 by 358 set at
    // creation, both scaled by mScale's diagonal.
    mBackgroundCharacter->setDimensions(mScale[0][0] * (supercar ? 311.0f : 309.0f),
                                        mScale[1][1] * (supercar ? 219.0f : 358.0f));
    mBackgroundCharacter->show();
}

void UIMainMenuBackground::showBackgroundCharacterSmall()
{
    // A null slot 0 means the grid is not built.
    if(!mBackgroundCharacterSmall[0])
        return;
    const GameState& state = mModeContext.getGameState();
    // At most 11 computer cars, so the player's slot, right after them, always fits among the 12;
    // e.g. 5 computer cars fill slots 0 to 4, the player takes slot 5, and slots 6 to 11 show grid
    // pictures 6 to 11.
    const unsigned int computerCars = std::min(state.getAICountInRace(), GridCount - 1);
    for(unsigned int i = 0; i < computerCars; ++i)
        setMaterial(mBackgroundCharacterSmall[i], SmallCharacter, characterIndex(state.getAICar(i).getCharacterName()));
    setMaterial(mBackgroundCharacterSmall[computerCars], SmallCharacter,
                characterIndex(state.getPlayerCar().getCharacterName()));
    for(unsigned int i = computerCars + 1; i < GridCount; ++i)
        setMaterial(mBackgroundCharacterSmall[i], "Test/Background_Grid_", i);
    // All 12 panels are shown, including the grid pictures of empty places.
    for(Ogre::PanelOverlayElement* picture : mBackgroundCharacterSmall)
        picture->show();
}

void UIMainMenuBackground::showBackgroundCharacterSmallPodium(const std::vector<finishBoardElement>& board)
{
    // An empty board changes nothing, not even the visibility of the places.
    if(board.empty() || !mBackgroundPodium[0])
        return;
    // Finishers beyond the podium count are ignored.
    const size_t rows = std::min<size_t>(board.size(), mPodiumCharacters);
    // One finisher hides the second and third places and two finishers hide only the third; this
    // method never shows a place itself.
    if(rows == 1)
        mBackgroundPodium[1]->hide();
    if(rows <= 2)
        mBackgroundPodium[2]->hide();
    for(size_t i = 0; i < rows; ++i)
    {
        // Board names are character names, mapped through the available characters; an unknown
        // name shows character 0.
        setMaterial(mBackgroundCharacterPodium[i], SmallCharacter, characterIndex(board[i].mName));
        mBackgroundCharacterPodium[i]->show();
    }
}

void UIMainMenuBackground::showBackgroundFruis(const STRPlayerSettings::PlayerData& player)
{
    // Flags past 31 are ignored, and a shorter list leaves later trophies as they are; this only
    // shows, so panels shown for an earlier player stay shown until hideAllBackgrounds.
    const size_t flags = std::min<size_t>(player.mFruit.size(), TrophyCount);
    for(size_t bit = 0; bit < flags; ++bit)
    {
        if(player.mFruit[bit] && mBackgroundTrophies[bit])
            mBackgroundTrophies[bit]->show();
    }
}

void UIMainMenuBackground::hideAllBackgrounds()
{
    // A null main background means nothing was built; otherwise every other panel is assumed to
    // exist, since createBackgroundUI creates them together.
    if(!mMainBackground)
        return;
    for(Ogre::PanelOverlayElement* panel : {mBackgroundA, mBackgroundB, mBackgroundTrack, mBackgroundCar,
                                            mBackgroundCarS, mBackgroundCharacter})
        panel->hide();
    for(Ogre::PanelOverlayElement* panel : mBackgroundCharacterSmall)
        panel->hide();
    mBackgroundExitSign->hide();
    for(Ogre::PanelOverlayElement* panel : mBackgroundPodium)
        panel->hide();
    for(Ogre::PanelOverlayElement* panel : mBackgroundCharacterPodium)
        panel->hide();
    for(Ogre::PanelOverlayElement* panel : mBackgroundTrophies)
        panel->hide();
    mBackgroundTrophyEnlarge->hide();
}

bool UIMainMenuBackground::isUnderMouse(Ogre::PanelOverlayElement* panel, const Ogre::Vector2& position) const
{
    // Hidden panels never count, so trophies not shown for the player can be neither enlarged nor
    // clicked.
    return panel && panel->isVisible() && isCursorOver(panel, position);
}

void UIMainMenuBackground::mouseMoved(const Ogre::Vector2& position)
{
    UIBaseMenu::mouseMoved(position);
    // Returns early when the panels are not built or destroy has cleared them.
    if(!mBackgroundTrophyEnlarge)
        return;
    // Later groups win over earlier ones; within a group of one picture per car
    // or track the first hit counts, and they share one enlarged picture.
    std::string enlarged;
    // Single trophies use the hovered panel's own material plus +, e.g.
    // Test/Background_FruitApple+; there is no break, so when hits overlap the highest bit wins.
    for(unsigned int bit = 0; bit < PapayaFirst; ++bit)
    {
        if(isUnderMouse(mBackgroundTrophies[bit], position))
            enlarged = mBackgroundTrophies[bit]->getMaterialName() + "+";
    }
    // Walks the Papaya and Mango slots together, i from 0 to 6, checking Papaya before Mango at
    // each i, and stops at the first hit.
    for(unsigned int i = 0; i < MangoFirst - PapayaFirst; ++i)
    {
        if(isUnderMouse(mBackgroundTrophies[PapayaFirst + i], position))
        {
            enlarged = "Test/Background_FruitPapaya+";
            break;
        }
        if(isUnderMouse(mBackgroundTrophies[MangoFirst + i], position))
        {
            enlarged = "Test/Background_FruitMango+";
            break;
        }
    }
    for(unsigned int bit = RberryFirst; bit < Brussel; ++bit)
    {
        if(isUnderMouse(mBackgroundTrophies[bit], position))
        {
            enlarged = "Test/Background_FruitRberry+";
            break;
        }
    }
    if(isUnderMouse(mBackgroundTrophies[Brussel], position))
        enlarged = mBackgroundTrophies[Brussel]->getMaterialName() + "+";

    // Nothing is hovered, so the enlarged picture is hidden.
    if(enlarged.empty())
    {
        mBackgroundTrophyEnlarge->hide();
        return;
    }
    mBackgroundTrophyEnlarge->setMaterialName(enlarged);
    mBackgroundTrophyEnlarge->show();
}

void UIMainMenuBackground::mouseReleased(const Ogre::Vector2& position, OIS::MouseButtonID button)
{
    UIBaseMenu::mouseReleased(position, button);
    // The base menu processes the release first; then the lowest shown bit under the cursor wins,
    // and only one video plays per release.
    for(unsigned int bit = 0; bit < TrophyCount; ++bit)
    {
        if(isUnderMouse(mBackgroundTrophies[bit], position))
        {
            playVideo(bit);
            return;
        }
    }
}
