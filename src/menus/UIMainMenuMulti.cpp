// Building the lobby room screen: its pictures and materials, the twelve rows,
// the titles, settings and choosers, all in the 640 x 480 design space.
#include "menus/UIMainMenuMulti.h"

#include "app/CustomTrayManager.h"
#include "formats/TextureLoader.h"
#include "menus/LobbyCatalogue.h"
#include "race/UIRace.h"
#include "state/GameState.h"
#include "ui/UICharacterIcons.h"
#include "vehicles/KWPlayerCar.h"

#include <OgreOverlayContainer.h>
#include <OgreOverlayManager.h>
#include <OgrePanelOverlayElement.h>
#include <OgreRenderWindow.h>

namespace
{
    // The lamps' pictures key out this purple-red, keeping the colours of the rest.
    const Ogre::ColourValue LampKey(1.0f, 0.0f, 0.487f, 1.0f);
    // Passed with LampKey to loadChroma for each lamp picture.
    constexpr float LampKeyTolerance = 0.1f;
    // Passed to loadChroma with each lamp picture.
    constexpr unsigned int LampSize = 64;
    // Colour of the host's own setting values in createSettings.
    const Ogre::ColourValue Grey(0.5f, 0.5f, 0.5f, 1.0f);

    // Row r sits RowStep * r below row 0: row 3's name is at y 106 + 66 = 172.
    constexpr float RowStep = 22.0f;
    constexpr float NameSize = 36.0f;
    constexpr float PlayerMessageSize = 26.0f;
    constexpr float ChatSize = 36.0f;
    constexpr float ChatroomTitleSize = 50.0f;
    constexpr float LabelSize = 20.0f;
    constexpr float ValueSize = 16.0f;
    constexpr unsigned int ChatLength = LobbyRoom::ChatLength;
}

// Built once on the first call; entry i is the material that createMaterials makes from the lamp
// texture loaded for i in load.
const std::array<const char*, 4>& UIMainMenuMulti::lampMaterials()
{
    static const std::array<const char*, 4> materials = {"Test/OriginalChatBut0", "Test/OriginalChatBut1",
                                                         "Test/OriginalChatBut2", "Test/OriginalChatBut3"};
    return materials;
}

UIMainMenuMulti::UIMainMenuMulti(const ModeContext& context, MenuMultiMode* mode, LobbyRoom::Link& link,
                                 const UIElementMetrics* metrics, MillisecondClock* clock)
    : UIBaseMenu(context, MenuSinglePlayer, metrics), mMenuMode(mode), mLink(link),
      mChatBox(ChatLength, metrics, clock), mChatLogClock(clock), mWeaponsTick(metrics), mTrackPrev(metrics), mTrackNext(metrics), mLapsDown(metrics), mLapsUp(metrics),
      mCarPrev(metrics), mCarNext(metrics), mCharacterPrev(metrics), mCharacterNext(metrics)
{
}

UIMainMenuMulti::~UIMainMenuMulti() = default;

// Takes the overlay viewport's size; when either side is zero or less and a render window exists,
// the window's size is used instead, otherwise the size passes on unchanged.
void UIMainMenuMulti::load(CustomTrayManager* trayManager, const GameState& gameState)
{
    const Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    float width = float(overlays.getViewportWidth()), height = float(overlays.getViewportHeight());
    if((width <= 0.0f || height <= 0.0f) && mModeContext.getRenderWindow())
    {
        width = float(mModeContext.getRenderWindow()->getWidth());
        height = float(mModeContext.getRenderWindow()->getHeight());
    }
    load(trayManager, gameState, width, height);
}

void UIMainMenuMulti::load(CustomTrayManager* trayManager, const GameState& gameState, float width, float height)
{
    const Ogre::Matrix4 matrix = screenMatrix(width, height);
    const PFLoader& gameshell = gameState.getPFLoaderGameshell();
    // Textures come first, because createMaterials below builds materials on the texture names
    // loaded here.
    loadCommonTextures(gameshell);
    const TextureLoader loader;
    loader.load(gameshell, Folder, "m_chat.bmp", "OriginalMainBackground", Group, 1.0f);
    // The four lamp pictures are loaded with LampKey keyed out, each under the numbered texture
    // name that lampMaterials' entry i is built on.
    for(unsigned int i = 0; i < 4; ++i)
        loader.loadChroma(gameshell, Folder, numbered("chatbut", i) + ".bmp", numbered("OriginalChatBut", i), Group,
                          LampKey, LampKeyTolerance, true, LampSize, false);
    UIRace::loadDashboardCars(gameState);
    createCommonMaterials();
    createMaterials(trayManager, width, height);

    // The room starts from the race the game state holds; its choices go back there.
    GameState& state = mModeContext.getGameState();
    // Copied before createSettings, which colours the setting values and enables the track and
    // laps choosers by it.
    mIsHost = state.mIsHost;
    // The room's starting race is copied field by field from the game state.
    LobbyRoom::Race race;
    race.track = state.getTrackNameAsOriginal();
    race.laps = state.mLapsCount;
    race.strength = unsigned(state.mAIStrength);
    race.computerCars = state.getAICountInRace();
    race.character = state.getPlayerCar().getCharacterName();
    // The room must exist before redrawRows, redrawSettings and storeRace at the end, which draw
    // from it and write its race back.
    mRoom = std::make_unique<LobbyRoom>(LobbyCatalogue::read(state.getSTRKartwell()), race, mIsHost,
                                        state.mPlayerData.mLevel, mLink);

    createControls(matrix, mMainBackground);
    // Controls 0 to 4, RaceControl among them, start inactive; ExitControl is not touched here.
    for(unsigned int i = 0; i < ExitControl; ++i)
        setControlActive(i, false);
    createRows(matrix);

    mChatBox.setBackgroundMaterial("Test/CustomBackgroundTransparent");
    // The chat box sits on row 0's line at x 189, where the other rows have their mPlayerMessages.
    mChatBox.init(matrix, mMainBackground, Ogre::Vector4(189, 105, 450, 18), ChatSize, true);
    mChatBox.setText("");

    createSettings(matrix);
    // The redraws run only once every element they write exists.
    redrawRows();
    redrawSettings();
    storeRace();
}

void UIMainMenuMulti::createMaterials(CustomTrayManager* trayManager, float width, float height)
{
    // The background material wraps the texture loaded in load, so load's texture step must run
    // first.
    createMenuMaterial({"Test/MainBackground", "Test/Diffuse", "OriginalMainBackground"});
    for(unsigned int i = 0; i < 4; ++i)
        createMenuMaterial({lampMaterials()[i], "Test/DiffuseTransparent", numbered("OriginalChatBut", i)});
    // The panel covers the whole width x height from the top-left corner.
    mMainBackground = static_cast<Ogre::PanelOverlayElement*>(
        createPanel("MainBackground", width, height, 0.0f, 0.0f, "Test/MainBackground"));
    mMainBackground->setUV(0.0f, 0.0f, 1.0f, 1.0f);
    // Without a tray manager the background stays unattached, and the rows and settings are still
    // built on it.
    if(trayManager)
        trayManager->getTrayContainer(OgreBites::TL_NONE)->addChild(mMainBackground);
    const STRKartwell& kartwell = mModeContext.getGameState().getSTRKartwell();
    // Only available characters get an icon material; every row's icon starts with the default
    // icon's material.
    for(const std::string& character : kartwell.getArrayValue("", "available characters"))
        UICharacterIcons::createMaterial(UICharacterIcons::iconOf(kartwell, character));
}

void UIMainMenuMulti::createRows(const Ogre::Matrix4& matrix)
{
    const Ogre::ColourValue& white = Ogre::ColourValue::White;
    const auto left = Ogre::TextAreaOverlayElement::Left;
    for(unsigned int r = 0; r < RowCount; ++r)
    {
        // Worked for r = 2: top is 44, so the lamp spans y 150 to 165, the name sits at 150 and
        // the icon spans 145 to 167.
        const float top = RowStep * float(r);
        mReadyPanels[r] = static_cast<Ogre::PanelOverlayElement*>(
            createPanel(numbered("ChatBut_", r), toPixels(matrix, Ogre::Vector4(15, 106 + top, 30, 121 + top)),
                        lampMaterials()[0]));
        mReadyPanels[r]->setUV(0.0f, 0.0f, 1.0f, 1.0f);
        mMainBackground->addChild(mReadyPanels[r]);
        mPlayerNames[r] =
            createCaption(matrix, mMainBackground, numbered("MainWindowPlayers1_", r), 40, 106 + top, NameSize, "",
                          white, left, true);
        mIconPanels[r] = static_cast<Ogre::PanelOverlayElement*>(
            createPanel(numbered("MainWindowPlayersIcon_", r),
                        toPixels(matrix, Ogre::Vector4(126, 101 + top, 188, 123 + top)),
                        UIRace::iconMaterial(UICharacterIcons::DefaultIcon)));
        mIconPanels[r]->setUV(0.0f, 0.0f, 1.0f, 1.0f);
        mMainBackground->addChild(mIconPanels[r]);
    }
    // One message line fewer than rows: m runs 0 to 10 at y 134 + 22m, the first beside row 1.
    for(unsigned int m = 0; m + 1 < RowCount; ++m)
        mPlayerMessages[m] = createCaption(matrix, mMainBackground, numbered("MainWindowPlayersMessages1_", m), 189,
                                           134 + RowStep * float(m), PlayerMessageSize, "", white, left, true);
}

void UIMainMenuMulti::createSettings(const Ogre::Matrix4& matrix)
{
    const Ogre::ColourValue& white = Ogre::ColourValue::White;
    // The host's own settings are grey, a guest's white: what the host sends rules.
    const Ogre::ColourValue& setting = mIsHost ? Grey : white;
    const auto left = Ogre::TextAreaOverlayElement::Left;
    // The helper fixes the background, left alignment and the last flag; only name, place, size,
    // caption and colour vary.
    auto text = [&](const char* name, float x, float y, float size, const std::string& caption,
                    const Ogre::ColourValue& colour) {
        return createCaption(matrix, mMainBackground, name, x, y, size, caption, colour, left, true);
    };
    mChatroomTitle = text("MainWindowChatroom", 30, 8, ChatroomTitleSize, "Chatroom", white);
    mModeLabel = text("MainWindowMode", 156, 13, LabelSize, "MODE", white);
    mModeValue = text("MainWindowModeVal", 210, 14, ValueSize, "Single Race", setting);
    mDifficultyLabel = text("MainWindowAIStrength", 156, 23, LabelSize, "DIFFICULTY", white);
    mDifficultyValue = text("MainWindowAIStrengthVal", 210, 24, ValueSize, "", setting);
    mWeaponsLabel = text("MainWindowWeapons", 156, 33, LabelSize, "WEAPONS", white);
    mTrackLabel = text("MainWindowTrackName", 321, 13, LabelSize, "TRACK", white);
    mTrackValue = text("MainWindowTrackNameSelected", 321, 23, ValueSize, "", white);
    mLapsLabel = text("MainWindowLaps", 381, 13, LabelSize, "LAPS", white);
    mLapsValue = text("MainWindowLapsCount", 381, 23, ValueSize, "", white);
    mCarLabel = text("MainWindowCar", 441, 13, LabelSize, "CAR", white);
    mCarValue = text("MainWindowCarVal", 441, 23, ValueSize, "", white);
    mCharacterLabel = text("MainWindowCharacter", 501, 13, LabelSize, "CHARACTER", white);
    mCharacterValue = text("MainWindowCharacterVal", 501, 23, ValueSize, "", white);
    // Between the rows and the controls, where the menus show their messages.
    mErrorText = createCaption(matrix, mMainBackground, "MainWindowRoomError", 320, 372, PlayerMessageSize, mError,
                               Ogre::ColourValue::Red, Ogre::TextAreaOverlayElement::Center, true);
    if(mError.empty())
        mErrorText->hide();

    mWeaponsTick.loadBackground("OriginalButtonTickMulti");
    mWeaponsTick.init(matrix, mMainBackground, Ogre::Vector4(210, 34, 12, 12), true, false);
    // With the listener set to this, the tick's events reach onButtonReleased and onButtonOver.
    mWeaponsTick.mListener = this;
    struct Chooser
    {
        UIButton& button;
        const char* texture;
        float left;
        bool active;
    };
    // The track and laps choosers are active only for the host, the car and character ones for
    // every player; each pair sits 20 apart under its column caption.
    const Chooser choosers[] = {
        {mTrackPrev, "OriginalButtonDownMulti", 320, mIsHost}, {mTrackNext, "OriginalButtonUpMulti", 340, mIsHost},
        {mLapsDown, "OriginalButtonDownMulti", 380, mIsHost},  {mLapsUp, "OriginalButtonUpMulti", 400, mIsHost},
        {mCarPrev, "OriginalButtonDownMulti", 440, true},      {mCarNext, "OriginalButtonUpMulti", 460, true},
        {mCharacterPrev, "OriginalButtonDownMulti", 500, true}, {mCharacterNext, "OriginalButtonUpMulti", 520, true},
    };
    for(const Chooser& c : choosers)
    {
        c.button.loadBackground(c.texture);
        c.button.init(matrix, mMainBackground, Ogre::Vector4(c.left, 33, 12, 12), c.active);
        c.button.mListener = this;
    }
}

// The base destroy runs first, then each widget's; the raw element pointers are cleared
// afterwards, while mRoom and mError stay.
void UIMainMenuMulti::destroy(CustomTrayManager* trayManager)
{
    UIBaseMenu::destroy(trayManager);
    mChatBox.destroy(trayManager);
    mWeaponsTick.destroy(trayManager);
    for(UIButton* button : {&mTrackPrev, &mTrackNext, &mLapsDown, &mLapsUp, &mCarPrev, &mCarNext, &mCharacterPrev,
                            &mCharacterNext})
        button->destroy(trayManager);
    mMainBackground = nullptr;
    mReadyPanels.fill(nullptr);
    mIconPanels.fill(nullptr);
    mPlayerNames.fill(nullptr);
    mPlayerMessages.fill(nullptr);
    for(Ogre::TextAreaOverlayElement** text :
        {&mTrackLabel, &mTrackValue, &mLapsLabel, &mLapsValue, &mDifficultyLabel, &mDifficultyValue, &mModeLabel,
         &mModeValue, &mWeaponsLabel, &mCarLabel, &mCarValue, &mCharacterLabel, &mCharacterValue, &mChatroomTitle,
         &mErrorText})
        *text = nullptr;
}
