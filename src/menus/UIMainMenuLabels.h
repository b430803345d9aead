// The text layer of the main menu: every label, button, tick box and caption of
// every screen, made once by createLabels (all hidden by the first screen
// switch) and shown by the screens; mouse input routed to its widgets and to the
// layers below, the widgets' callbacks with their hover and click sounds, the
// key capture that rebinds a control, and text measuring and word wrapping.
// Switching screens, starting a race, listing lobby rooms and changing the name
// belong to the main menu above, through four pure operations. Main thread; a
// mouse event visits every widget of the layer once.
#pragma once

#include "app/SinglePlayerMenuStates.h"
#include "menus/UIMainMenuBackground.h"
#include "menus/UIManager.h"
#include "platform/KeyCode.h"
#include "state/InputKeyMapping.h"
#include "ui/UIButton.h"
#include "ui/UIButtonTick.h"
#include "ui/UILabel.h"

#include <OgreTextAreaOverlayElement.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Ogre
{
    class Font;
}
class GameState;
struct finishBoardElement;

class UIMainMenuLabels : public UIMainMenuBackground, public UIButtonOnAction, public UILabelOnAction
{
public:
    static constexpr unsigned int BindingCount = 12;   // actions the input screen rebinds
    static constexpr unsigned int RowCount = 12;       // grid places, table rows, result lines

    // metrics: as for UIBase (null: the engine's); also the widgets'. Creates no element.
    UIMainMenuLabels(const ModeContext& context, GameMode mode, const UIElementMetrics* metrics = nullptr);
    ~UIMainMenuLabels() override;

    // Every widget and caption of every screen (on the main background, which
    // must exist), then the track descriptions and biographies of "patch.pf".
    void createLabels(const Ogre::Matrix4& screen);
    // The elements of every layer, then every widget's; the widgets go with them.
    void destroy(CustomTrayManager* trayManager) override;

    // The controls and pictures below first, then the buttons, tick boxes and
    // labels in creation order. A release also ends a key capture with the
    // mouse button when the input type is the mouse.
    void mousePressed(const Ogre::Vector2& position) override;
    void mouseReleased(const Ogre::Vector2& position, OIS::MouseButtonID button) override;
    void mouseMoved(const Ogre::Vector2& position) override;
    // Ends a pending key capture with the key; the text is not used.
    void keyUp(MyGUI::KeyCode key, wchar_t text);

    void onButtonPressed(UIButton*) override {}
    void onButtonReleased(UIButton* button) override;
    void onButtonOver(UIButton* button) override;
    void onLabelPressed(UILabel*) override {}
    void onLabelReleased(UILabel* label) override;
    void onLabelOver(UILabel* label) override;

    virtual void switchState(const SinglePlayerMenuStates& state) = 0;
    virtual void startRace() = 0;
    virtual void connectToServer() = 0;
    virtual void onNameChange() = 0;

    void setWindowTitle(const std::string& title);
    // Hides every text of the layer but the window title.
    void hideAllLabels();

    // Starts rebinding action (0 to 11) on its binding label, unless one is pending.
    void startKeyCapture(unsigned int action, UILabel* label);
    // Ends a pending key capture without binding anything (leaving the input screen).
    void cancelKeyCapture();
    bool isWaitingForKey() const { return mIsWaitingForKey; }

    // Pixels the text takes in the area's font, character height and space width.
    float getTextWidth(const std::string& text, Ogre::TextAreaOverlayElement* area) const;
    // Breaks the text into lines no wider than width where it can: at the last
    // space of a line, or inside a word longer than a line. A character wider
    // than the whole width stays alone on its line. Existing line breaks stay.
    static void wrapText(std::string& text, float width, const Ogre::Font* font, float spaceWidth,
                         float charHeight);
    // Whether the cursor is over the shown text, which turns white (else grey).
    static bool checkCursorOverLabel(const Ogre::Vector2& position, Ogre::TextAreaOverlayElement* area);
    // A file of "patch.pf" whole, zero bytes included; empty when absent.
    std::string getTextFileContent(const std::string& folder, const std::string& fileName) const;

    // What each screen shows of this layer (the exit, mode and multiplayer
    // screens in UIMainMenuLabels_modes.cpp, the lists in _lists.cpp).
    void showModeSingleMulti();
    void showModeSingleType();
    void showModeDifficulty();
    void showTrackLabels();
    void setCurrentTrackBestTime();
    void setCurrentTrackDescription();
    void showCarLabels();
    void showCharacterLabels();
    void setCurrentBioDescription();
    void showOptionLabels();
    void showOptionGraphicsLabels();
    void showOptionInputLabels();
    void showOptionSoundLabels();
    void showOptionRaceLabels();
    void showOptionHiscoreLabels();
    void showMultiIPLabels();
    void showMultiJoin();
    void hideMultiJoin();
    void showExitLabels(const std::string& question);
    void showRaceGridCharactersLabels();
    void showPodiumLabels(const std::vector<finishBoardElement>& board);
    void showLeaderboardLabels(const std::vector<finishBoardElement>& standings);
    void showChampionshipResultsLabels();

protected:
    // The screens' widgets, in the order that fixes the order of their input.
    void createLabelsOptionsMain(const Ogre::Matrix4& screen);
    void createLabelsOptionsGraphics(const Ogre::Matrix4& screen);
    void createLabelsOptionsInput(const Ogre::Matrix4& screen);
    void createLabelsOptionsSound(const Ogre::Matrix4& screen);
    void createLabelsOptionsRace(const Ogre::Matrix4& screen);
    void createLabelsOptionsHiscores(const Ogre::Matrix4& screen);
    void createLabelsOptionsCreditsAbout(const Ogre::Matrix4& screen);
    void createLabelsOptionsOther(const Ogre::Matrix4& screen);
    void loadDescriptions();
    void setTrackBestTime(unsigned int index);
    void setTrackDescription(unsigned int index);
    void setBioDescription(unsigned int index);

    // A menu label at a design point, text size k, on the main background:
    // clickable ones grey and reporting to this layer, fixed ones white and deaf.
    UILabel* createMenuLabel(const Ogre::Matrix4& screen, const std::string& group, float x, float y, float size,
                             const std::string& caption, bool fixed,
                             Ogre::TextAreaOverlayElement::Alignment alignment = Ogre::TextAreaOverlayElement::Left);
    // A plain text at a design point, text size k, on the main background;
    // fitHeight: the element as high as its characters.
    Ogre::TextAreaOverlayElement* createCaption(const Ogre::Matrix4& screen, const std::string& name, float x,
                                                float y, float size, const std::string& caption,
                                                const Ogre::ColourValue& colour,
                                                Ogre::TextAreaOverlayElement::Alignment alignment, bool fitHeight);

    Ogre::TextAreaOverlayElement* mWindowTitle = nullptr;
    Ogre::TextAreaOverlayElement* mWindowTitleTrophies = nullptr;
    UILabel* mModeSinglePlayer = nullptr;
    UILabel* mModeMultiPlayer = nullptr;
    UILabel* mModeSingleRace = nullptr;
    UILabel* mModeChampionship = nullptr;
    UILabel* mModeTimeTrial = nullptr;
    UILabel* mDifficultyNovice = nullptr;
    UILabel* mDifficultyAdvanced = nullptr;
    UILabel* mDifficultyExpert = nullptr;
    UILabel* mDifficultyInsane = nullptr;
    UILabel* mTrackDescription = nullptr;
    UILabel* mTrackBestTime = nullptr;
    UILabel* mTrackViewBy = nullptr;
    UILabel* mTrackViewSwitch = nullptr;
    bool mIsTrackDescriptionShown = false;
    UILabel* mBioDescription = nullptr;
    UILabel* mBioViewBy = nullptr;
    UILabel* mBioViewSwitch = nullptr;
    bool mIsBioShown = false;
    std::vector<UILabel*> mTrackLabels;
    std::vector<UILabel*> mCarLabels;
    std::vector<UILabel*> mCharacterLabels;
    std::vector<UILabel*> mOptionLabels;
    UILabel* mGraphicsResolution = nullptr;
    UILabel* mGraphicsApply = nullptr;
    UILabel* mInputTypeValue = nullptr;
    UIButton* mInputTypeLeft = nullptr;
    UIButton* mInputTypeRight = nullptr;
    std::vector<UILabel*> mKeyBindingLabels;   // actions 0 to 11, then "Reset Defaults"
    UILabel* mInputResetDefaults = nullptr;
    bool mIsWaitingForKey = false;
    UILabel* mWaitingKeyLabel = nullptr;
    InputKeyMapping mWaitingKeyAction = InputKeyMappingNone;
    UILabel* mSoundFXValue = nullptr;
    UIButton* mSoundFXDown = nullptr;
    UIButton* mSoundFXUp = nullptr;
    UILabel* mMusicValue = nullptr;
    UIButton* mMusicDown = nullptr;
    UIButton* mMusicUp = nullptr;
    UILabel* mOpponentsValue = nullptr;
    UILabel* mTransmissionValue = nullptr;
    UILabel* mSpeedDisplayValue = nullptr;
    UIButtonTick* mShadowsTick = nullptr;
    UIButtonTick* mVSyncTick = nullptr;
    UIButtonTick* mFullscreenTick = nullptr;
    UILabel* mGammaValue = nullptr;
    UIButton* mGammaDown = nullptr;
    UIButton* mGammaUp = nullptr;
    UIButton* mOpponentsDown = nullptr;
    UIButton* mOpponentsUp = nullptr;
    UIButtonTick* mMirrorTick = nullptr;
    UIButtonTick* mGhostTick = nullptr;
    UIButtonTick* mSpecularPlayerTick = nullptr;
    UIButtonTick* mAttenuationPlayerTick = nullptr;
    UIButtonTick* mSpecularAITick = nullptr;
    UIButton* mHiscoreTrackLeft = nullptr;
    UIButton* mHiscoreTrackRight = nullptr;
    UILabel* mHiscoreTrackTitle = nullptr;
    UILabel* mHiscoreReplayStat = nullptr;
    Ogre::PanelOverlayElement* mHiscoreReplayIcon = nullptr;
    std::array<UILabel*, RowCount> mHiscoreNames{};
    std::array<UILabel*, RowCount> mHiscoreTimes{};
    std::array<Ogre::PanelOverlayElement*, RowCount> mHiscoreIcons{};
    UILabel* mHiscoreHotTime = nullptr;
    unsigned int mHiscoreTrackIndex = 0;
    Ogre::TextAreaOverlayElement* mVersionLabel = nullptr;
    Ogre::TextAreaOverlayElement* mTimerLabel = nullptr;
    UILabel* mExitQuestion = nullptr;
    UILabel* mExitYes = nullptr;
    UILabel* mExitNo = nullptr;
    std::array<Ogre::TextAreaOverlayElement*, RowCount> mGridNames{};
    std::array<Ogre::TextAreaOverlayElement*, mPodiumCharacters> mPodiumNames{};
    std::array<Ogre::TextAreaOverlayElement*, 4> mResultsTitles{};
    std::array<std::array<Ogre::TextAreaOverlayElement*, RowCount>, 4> mResultsTable{};
    std::array<Ogre::TextAreaOverlayElement*, 4> mLeaderboardTitles{};
    // Columns rank, name, icon (a panel), points.
    std::array<std::array<Ogre::OverlayElement*, RowCount>, 4> mLeaderboardTable{};
    std::array<Ogre::TextAreaOverlayElement*, RowCount> mChampionshipResults{};
    UILabel* mTrophyAwardLabel = nullptr;
    UILabel* mCreditsText = nullptr;
    UILabel* mAboutText = nullptr;
    Ogre::TextAreaOverlayElement* mMultiServerCaption = nullptr;
    UILabel* mMultiGetRooms = nullptr;
    Ogre::TextAreaOverlayElement* mMultiUserNameCaption = nullptr;
    Ogre::TextAreaOverlayElement* mMultiRoomNameCaption = nullptr;
    UILabel* mMultiCreateRoom = nullptr;
    UILabel* mMultiJoinRoom = nullptr;
    std::map<std::string, std::string> mTrackDescriptions;
    std::map<std::string, std::string> mBioDescriptions;
    UIManager<UIButton> mButtons;
    UIManager<UIButtonTick> mButtonTicks;
    UIManager<UILabel> mLabels;

    // What a click on one of the layer's labels does.
    void dispatchLabel(UILabel* label);

    // The mode, strength and list screens (UIMainMenuLabels_modes.cpp, _lists.cpp).
    // A click on a race type, strength or options tab; on a track, car or
    // character, or a view switch: true when the label was one of theirs.
    bool dispatchModeLabel(UILabel* label);
    bool dispatchListLabel(UILabel* label);
    // The player's level (0 to 3) and the level from which an id is offered
    // ("difficulty available" of its section, 0 when missing).
    int playerLevel() const;
    int difficultyAvailable(const std::string& id) const;
    // Shows the label when the level offers the id; greyNext: the next level's
    // ids are shown too, greyed (tracks, characters), else they stay hidden (cars).
    void offerByLevel(UILabel* label, const std::string& id, bool greyNext) const;
    // A track text with "Track surface" on a line of its own and an empty line
    // above "Length:".
    static std::string formatTrackDescription(std::string text);
    // The text of entry index of the catalogue's list; empty beyond the list or without one.
    std::string textOfEntry(const std::string& list, unsigned int index,
                            const std::map<std::string, std::string>& texts) const;
    // The text wrapped to the left half of the screen, or "N/A" when empty.
    void setWrappedDescription(UILabel* label, std::string text);
    void showTrackView();
    void showBioView();
    unsigned int currentTrackIndex() const;
    // The characters of the player character's base car, in list order.
    std::vector<std::string> playerCarCharacters() const;
    // The character labels name these characters; the rest are left empty.
    void setCharacterCaptions(const std::vector<std::string>& characters);

    // Grid, podium, results and standings (UIMainMenuLabels_results.cpp).
    // The podium's names and the results and standings tables.
    void createResultsTables(const Ogre::Matrix4& screen);
    // A board row's name as the tables show it: the player's name, else the character's title.
    std::string boardRowName(const finishBoardElement& row) const;

    // The option screens and the hiscore, credits and story screens
    // (UIMainMenuLabels_options.cpp, _hiscores.cpp, _credits.cpp).
public:
    static constexpr unsigned int VolumeLevels = 9;    // a volume shows and saves as 0 to 9
    static constexpr size_t DriverTextLength = 20;     // longer driver strings are cut, "..." added
    static constexpr unsigned int HiscoreTrackCount = 9;
    // The whole level of a volume of 0 to 1 (truncated); out-of-range volumes clamp.
    static unsigned int volumeLevel(float volume);
    // A driver string as the graphics screen shows it.
    static std::string cutDriverText(const std::string& text);
    // The track ids the hiscore screen offers, in order: entries 0 to 7 and 9 of
    // "available tracks" that the list holds (entry 8 is never offered).
    static std::vector<std::string> hiscoreTracks(const std::vector<std::string>& available);
    // Sizes text (from 5.1 up in steps of 0.1) until, wrapped to width in the
    // font at that size's whole-pixel character height, it reaches 85% of the
    // screen height; stops at maxSize when it never does. Returns the size; text
    // is left wrapped.
    static float fitText(std::string& text, float width, float screenHeight, const Ogre::Font* font,
                         float spaceWidth, float maxSize = 60.0f);
    static const char* const CreditsText;
    static const char* const AboutText;
    void setKeyText();
    void fillHighScoreTable();
    void fillReplayStat();

protected:
    // The labels of the option screens that a click changes; false: none of them.
    bool dispatchOptionLabel(UILabel* label);
    // A key or mouse button the capture binds leaves every other action of the
    // input screen, whose captions show it at once.
    void releaseBindingFromOthers(OIS::KeyCode key, InputKeyMapping action);
    void releaseBindingFromOthers(OIS::MouseButtonID button, InputKeyMapping action);
    // The list of the option screens when the screen builder has not made it.
    void createOptionListIfMissing(const Ogre::Matrix4& screen);
    // An arrow or tick box of the option screens, on the main background.
    UIButton* createArrow(const Ogre::Matrix4& screen, const std::string& group, float x, float y,
                          const std::string& picture);
    UIButtonTick* createTick(const Ogre::Matrix4& screen, const std::string& group, float x, float y, bool ticked,
                             bool active = true);
    void stepVolume(bool up, bool music);
    void stepGamma(bool up);
    void stepOpponents(bool up);
    void switchFullscreen();
    void stepHiscoreTrack(bool up);
    std::string hiscoreTrack() const;
    void nextVideoMode();
    void applyVideoMode();

private:
    // The size of the screens' ordinary texts, and the label groups that more
    // than one screen fills or shows.
    static constexpr float TextSize = 26.0f;
    static constexpr const char* TrackViewGroup = "mSingleTrackView";
    static constexpr const char* BioViewGroup = "mSingleBio";
    static constexpr const char* CarParameterGroup = "mCarParam";
    static constexpr const char* OptionListGroup = "mOptionLabels";
    static constexpr const char* ExitGroup = "mGameExit";

    // After destroy no element of the layer is left to point at.
    void forgetElements();
    // The capture's end: the label back to normal, nothing pending.
    UILabel* endKeyCapture();
    // The capture's end with a named control: its name on the label, bind's
    // bindings, the player's settings saved.
    void finishCapture(const std::string& name, const std::function<void(GameState&)>& bind);
    void bindCapturedKey(MyGUI::KeyCode key);
    void bindCapturedButton(OIS::MouseButtonID button);
};
