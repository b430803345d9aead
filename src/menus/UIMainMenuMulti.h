// The lobby room screen of the lobby mode: player rows, chat box, the host's race
// settings, the car and character choosers and the six controls. It draws a
// LobbyRoom, feeds it events, keys and clicks, and stores its choices in the game
// state; what it sends goes through the link. Main thread; a redraw touches 12 rows.
#pragma once

#include "menus/LobbyRoom.h"
#include "menus/UIBaseMenu.h"
#include "platform/KeyCode.h"
#include "state/PausedTimer.h"
#include "ui/UIButton.h"
#include "ui/UIButtonTick.h"
#include "ui/UIEditBox.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GameState;
class MenuMultiMode;
class MillisecondClock;

class UIMainMenuMulti : public UIBaseMenu, public UIButtonOnAction
{
public:
    static constexpr unsigned int RowCount = LobbyRoom::RowCount;
    static constexpr unsigned int RaceControl = 4;
    static constexpr unsigned int ExitControl = 5;

    // The lamp materials: not ready (or empty), ready, a computer driver's place,
    // and a marked player (which nothing marks).
    static const std::array<const char*, 4>& lampMaterials();

    // mode: the owning lobby mode (not owned; null in tests): "Race" starts the
    // session through it. link: where the room's messages go. metrics and clock:
    // as for the widgets (null: the engine's). Creates no element.
    UIMainMenuMulti(const ModeContext& context, MenuMultiMode* mode, LobbyRoom::Link& link,
                    const UIElementMetrics* metrics = nullptr, MillisecondClock* clock = nullptr);
    ~UIMainMenuMulti() override;

    // The whole screen for the overlay viewport's size (or width x height
    // pixels), with the rows empty but the local player's icon and the
    // computer drivers' places of the game state.
    void load(CustomTrayManager* trayManager, const GameState& gameState);
    void load(CustomTrayManager* trayManager, const GameState& gameState, float width, float height);
    void destroy(CustomTrayManager* trayManager) override;

    // The room's events, from the lobby mode. Each redraws what it changed.
    void roomEnter(const std::string& room, const std::string& localPlayer,
                   const std::vector<std::string>& otherPlayers, const std::string& host);
    // Back from a race: the room as it stands, each player's character of the race just run.
    void refill(const std::string& localPlayer, const std::vector<std::string>& players, const std::string& host,
                const std::map<std::string, std::string>& charactersByPlayer);
    void roomJoined(const std::string& name);
    void roomLeft(const std::string& name);
    void newHost(const std::string& name);
    void playerReadyChange(const std::string& name, bool ready);
    void playerSkinChanged(const std::string& name, const std::string& character);
    // A player's chat line onto its row. The log gets a row's line as it shows
    // it ("[UIMainMenuMulti::playerMessage]: row 1: ..."), at most once every
    // ChatLogGapMs: a line that changes again within that time (the line goes
    // out with every key its player presses) is logged as it stands when the
    // time is up. So a peer that sends lines without end fills no log.
    void playerMessage(const std::string& name, const std::string& text);
    static constexpr uint32_t ChatLogGapMs = 1000;
    // The race settings of a room-state message; taken only from the room's host.
    bool hostRaceUpdate(const std::string& sender, const LobbyRoom::Message& message);
    // The computer drivers' places (and the settings texts) as the game state has them.
    void hostTrackUpdate(unsigned int computerCars);
    void onStartPossible();
    void onStartNotPossible();
    // The player's own choices, decided by the room and redrawn when taken.
    // Ready or not (row 0's lamp), and the message that says it.
    void readySwitcher();
    // The host's click on row 1 to 11: a computer driver's place more or less.
    bool aiCountSwitcher(unsigned int row);
    // This player's state with the chat line to the whole room.
    void updateRoomState(const std::string& text);
    // The settings' texts, as the room has them (empty before load).
    std::string getLapsCountString() const;
    std::string getAIStrengthString() const;
    std::string getCarString() const;
    std::string getCharacterString() const;

    // A line for the log: "[UIMainMenuMulti::addEvent]: " and the text.
    void addEvent(const std::string& text, bool);
    // What went wrong in the room (a race that could not start), in red below
    // the rows until the next one; the log has it too.
    void showError(const std::string& text);
    const std::string& getError() const { return mError; }
    // The lobby's ping, offered every frame; the room shows none.
    void setMiscText(const std::string&, const Ogre::ColourValue&) {}

    void frameStarted(const Ogre::FrameEvent& event) override;
    // The chat box: every key release tells the room the line as it stands;
    // Return (or the keypad's Enter) empties it.
    void keyUp(MyGUI::KeyCode key, wchar_t text);
    void mousePressed(const Ogre::Vector2& position) override;
    void mouseReleased(const Ogre::Vector2& position, OIS::MouseButtonID button) override;
    void mouseMoved(const Ogre::Vector2& position) override;
    void panelHit(Ogre::PanelOverlayElement* panel) override;

    void onButtonPressed(UIButton*) override {}
    void onButtonReleased(UIButton* button) override;
    void onButtonOver(UIButton* button) override;

    // Null before load.
    const LobbyRoom* getRoom() const { return mRoom.get(); }

protected:
    void createMaterials(CustomTrayManager* trayManager, float width, float height);
    void createRows(const Ogre::Matrix4& matrix);
    void createSettings(const Ogre::Matrix4& matrix);
    // The rows, the settings texts and pictures from the room; the race into the game state.
    void redrawRows();
    // Writes each row's chat line that changed since it was last logged, once its gap is up.
    void logChatLines();
    void redrawSettings();
    void storeRace();
    // After a choice of the player: redraw and store when it was taken.
    void chosen(bool taken);

    MenuMultiMode* mMenuMode;
    LobbyRoom::Link& mLink;
    std::unique_ptr<LobbyRoom> mRoom;
    bool mIsHost = false;

    Ogre::PanelOverlayElement* mMainBackground = nullptr;
    std::array<Ogre::PanelOverlayElement*, RowCount> mReadyPanels{};
    std::array<Ogre::PanelOverlayElement*, RowCount> mIconPanels{};
    std::array<Ogre::TextAreaOverlayElement*, RowCount> mPlayerNames{};
    std::array<Ogre::TextAreaOverlayElement*, RowCount - 1> mPlayerMessages{};
    UIEditBox mChatBox;
    // Each row's chat line as last logged, and when.
    struct LoggedChat
    {
        std::string line;
        uint32_t atMs = 0;
        bool logged = false;
    };
    std::array<LoggedChat, RowCount> mLoggedChat{};
    PausedTimer mChatLogClock;
    Ogre::TextAreaOverlayElement* mTrackLabel = nullptr;
    Ogre::TextAreaOverlayElement* mTrackValue = nullptr;
    Ogre::TextAreaOverlayElement* mLapsLabel = nullptr;
    Ogre::TextAreaOverlayElement* mLapsValue = nullptr;
    Ogre::TextAreaOverlayElement* mDifficultyLabel = nullptr;
    Ogre::TextAreaOverlayElement* mDifficultyValue = nullptr;
    Ogre::TextAreaOverlayElement* mModeLabel = nullptr;
    Ogre::TextAreaOverlayElement* mModeValue = nullptr;
    Ogre::TextAreaOverlayElement* mWeaponsLabel = nullptr;
    Ogre::TextAreaOverlayElement* mCarLabel = nullptr;
    Ogre::TextAreaOverlayElement* mCarValue = nullptr;
    Ogre::TextAreaOverlayElement* mCharacterLabel = nullptr;
    Ogre::TextAreaOverlayElement* mCharacterValue = nullptr;
    Ogre::TextAreaOverlayElement* mChatroomTitle = nullptr;
    Ogre::TextAreaOverlayElement* mErrorText = nullptr;
    std::string mError;
    UIButtonTick mWeaponsTick;
    UIButton mTrackPrev;
    UIButton mTrackNext;
    UIButton mLapsDown;
    UIButton mLapsUp;
    UIButton mCarPrev;
    UIButton mCarNext;
    UIButton mCharacterPrev;
    UIButton mCharacterNext;
};
