// The main menu screen that a MenuMode shows: the top of the menu's layers. It
// switches between the 24 screens (switchState, UIMainMenu_states.cpp), reacts
// to the six controls, keys and clicks, counts the starting grid down to the
// race, plays the credits, story and trophy videos (UIMainMenu_frame.cpp), and
// runs the name entry and the lobby room browser (UIMainMenu_rooms.cpp) with
// its edit boxes, tables and scroll buttons. The room list request blocks the
// main thread until the lobby answers.
#pragma once

#include "app/SinglePlayerMenuStates.h"
#include "media/VideoPlayer.h"
#include "menus/UIMainMenuLabels.h"
#include "state/PausedTimer.h"
#include "ui/UIEditBox.h"
#include "ui/UITable.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class GameState;
class LoaderListener;
class MenuMode;
class MultiplayerRoomInfo;

class UIMainMenu : public UIMainMenuLabels, public UITableOnAction
{
public:
    static constexpr unsigned int RoomPlaces = 12;         // places of a lobby room
    static constexpr unsigned int RoomRows = 12;           // rooms the table shows at once
    static constexpr unsigned int RoomInfoRows = 6;
    static constexpr unsigned int GridMilliseconds = 5000; // the starting grid's countdown
    static const char* const DefaultLobbyHost;

    // menuMode: the owning mode, not owned (may be null in tests); metrics and
    // clock: as for the widgets (null: the engine's). Creates no element.
    UIMainMenu(const ModeContext& context, GameMode mode, MenuMode* menuMode, SinglePlayerMenuStates state,
               const UIElementMetrics* metrics = nullptr, MillisecondClock* clock = nullptr);
    ~UIMainMenu() override;

    // The whole screen for the overlay viewport's size, opened on the state
    // given at construction; listener may be null.
    void load(CustomTrayManager* trayManager, const GameState& gameState, LoaderListener* listener);
    // The same for a viewport of width x height pixels.
    void load(CustomTrayManager* trayManager, const GameState& gameState, LoaderListener* listener, float width,
              float height);
    void destroy(CustomTrayManager* trayManager) override;

    void frameStarted(const Ogre::FrameEvent& event) override;
    void keyUp(MyGUI::KeyCode key, wchar_t text);
    void mousePressed(const Ogre::Vector2& position) override;
    void mouseReleased(const Ogre::Vector2& position, OIS::MouseButtonID button) override;
    void mouseMoved(const Ogre::Vector2& position) override;
    void panelHit(Ogre::PanelOverlayElement* panel) override;
    // A trophy picture was clicked: its video.
    void playVideo(unsigned int trophy) override;

    void onButtonReleased(UIButton* button) override;
    void onButtonOver(UIButton* button) override;
    void onTablePressed(UITable*, unsigned int) override {}
    void onTableReleased(UITable* table, unsigned int row) override;

    // Hides everything of every screen, builds the screen of state and records
    // it; a second RaceGrid while the grid counts down starts the race.
    void switchState(const SinglePlayerMenuStates& state) override;
    // The race of the menu's game mode, at the end of this frame.
    void startRace() override;
    // The room list of the server typed in the server box.
    void connectToServer() override;
    // Return on the name entry: the typed name becomes the player's.
    void onNameChange() override;

    // The shell's ESC and Enter handling, through the mode.
    bool isExitSubmenu() const { return mSubmenuState == ExitConfirm; }
    void setSubmenu(const std::string& question);
    void setTopmostSubmenu();
    void setPodiumSubmenu();
    // Leaves a video, trophy or name screen; to the graphics options when toOptions.
    void setDefaultBackground(bool toOptions);

    // A red line on the screen shown now (or on the first one, before load),
    // such as why a lobby or a race did not start; it goes when the player
    // moves to another screen or asks for a room list.
    void setMessage(const std::string& message);
    // Where the room list comes from (the lobby client unless a test says otherwise).
    void setRoomInfo(std::shared_ptr<const MultiplayerRoomInfo> roomInfo) { mRoomInfo = std::move(roomInfo); }

    SinglePlayerMenuStates getSubmenuState() const { return mSubmenuState; }
    // The video screens' video file of a trophy (0 to 30; others: "apple.avi").
    static std::string trophyVideoFile(unsigned int trophy);
    // The award sentence a trophy's video ends with; empty for no trophy.
    std::string trophyAwardText(unsigned int trophy) const;
    // What the starting grid's countdown shows after ms milliseconds.
    static unsigned int countdownSeconds(unsigned int ms);

protected:
    // The name and room screens' message line, red.
    void showMessage(const std::string& text);
    void hideAll();
    // Screens of switchState.
    void showRaceGrid();
    void showChampionshipResults();
    void playScreenVideo(const std::string& file);
    // A video screen ends: back to the trophies or the graphics options; other screens stay.
    void leaveVideoScreen();
    // The room browser.
    void redrawTable();
    // False when a field was empty and the rooms screen is back.
    bool createRoom();
    bool joinRoom();
    // Both fill the game state and ask for the lobby; false: a field was empty.
    bool enterLobby(const std::string& server, const std::string& room, const std::string& user, bool host);
    size_t roomCount() const;
    static bool isRoomFull(const std::pair<unsigned int, unsigned int>& slots);
    static unsigned int freeSlots(const std::pair<unsigned int, unsigned int>& slots);
    // The base car of the player character, and its place in "available cars".
    unsigned int playerCarIndex() const;

    PausedTimer mGridTimer;
    bool mGridShown = false;
    MenuMode* mMenuMode;
    SinglePlayerMenuStates mSubmenuState;
    UIEditBox mNameEditBox;
    UIEditBox mServerEditBox;
    UIEditBox mUserEditBox;
    UIEditBox mRoomEditBox;
    UITable mRoomsTable;
    UIButton mScrollUpButton;
    UIButton mScrollDownButton;
    UITable mRoomInfoTable;
    unsigned int mSelectedRoomRow = 0;
    unsigned int mRoomsOffset = 0;
    std::vector<std::string> mRoomNames;
    std::vector<std::string> mRoomDescriptions;
    std::vector<std::string> mRoomHosts;
    std::vector<std::pair<unsigned int, unsigned int>> mRoomSlots;
    std::vector<std::vector<std::string>> mRoomPlayers;
    std::string mExitQuestionText;   // the question ExitConfirm shows
    VideoPlayer mVideoPlayer;
    unsigned int mTrophyIndex = 0;

    std::shared_ptr<const MultiplayerRoomInfo> mRoomInfo;
    std::string mMessage;
    Ogre::TextAreaOverlayElement* mMessageText = nullptr;
};
