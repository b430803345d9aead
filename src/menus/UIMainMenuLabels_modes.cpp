// The first screens of the menu: the labels of the mode, race type, strength,
// rooms and list screens (made once, in creation order), what the mode, type,
// strength, rooms and exit screens show, and what a click on a race type, a
// strength or an options tab does.
#include "menus/UIMainMenuLabels.h"

#include "state/GameState.h"

#include <OgreTextAreaOverlayElement.h>

#include <algorithm>

namespace
{
    constexpr float TitleSize = 46.0f;
    constexpr float TypeSize = 36.0f;
    constexpr float ParameterSize = 20.0f;
    constexpr unsigned int CharacterRows = 7;
    const char* const TypeGroup = "mModeSingle";

    // Rows of the car list: a gap of 15 after the third and after the sixth car.
    float carRowTop(size_t row)
    {
        // Rows are 25 apart, plus the gaps: row 0 sits at 64, row 2 at 114, row 3 at 64 + 75 + 15
        // = 154, and row 6 at 64 + 150 + 30 = 244.
        return 64.0f + 25.0f * float(row) + (row >= 3 ? 15.0f : 0.0f) + (row >= 6 ? 15.0f : 0.0f);
    }
}

// Builds every label of the first screens in one pass. Each list vector is cleared before it is
// filled, so index i of mTrackLabels, mCarLabels, mCharacterLabels and mOptionLabels always
// matches the i-th entry that filled it.
void UIMainMenuLabels::createLabelsOptionsMain(const Ogre::Matrix4& screen)
{
    const auto left = Ogre::TextAreaOverlayElement::Left;
    const Ogre::ColourValue& white = Ogre::ColourValue::White;
    const Ogre::ColourValue& grey = UILabel::mInactiveLabel;
    mWindowTitle = createCaption(screen, "MainWindowTitle", 320, 10, TitleSize, "Game Mode", white, left, false);
    mWindowTitleTrophies =
        createCaption(screen, "MainWindowTitleTrophies", 430, 10, TitleSize, "Trophies", white, left, false);
    mModeSinglePlayer = createMenuLabel(screen, "", 324, 100, TitleSize, "Single Player", false);
    mModeMultiPlayer = createMenuLabel(screen, "", 324, 135, TitleSize, "Multi Player", false);
    mMultiServerCaption = createCaption(screen, "MainWindowMultiIP", 24, 200, TextSize, "Server IP:", grey, left, true);
    mMultiGetRooms = createMenuLabel(screen, "", 324, 350, TextSize, "Get List of Rooms", false);
    mMultiUserNameCaption =
        createCaption(screen, "MainWindowMultiUserName", 24, 260, TextSize, "User Name:", grey, left, true);
    mMultiRoomNameCaption =
        createCaption(screen, "MainWindowMultiRoomName", 24, 310, TextSize, "New Room Name:", grey, left, true);
    mMultiCreateRoom = createMenuLabel(screen, "", 24, 350, TextSize, "Create Room", false);
    mMultiJoinRoom = createMenuLabel(screen, "", 460, 350, TextSize, "Join Room", false);

    mModeSingleRace = createMenuLabel(screen, TypeGroup, 324, 175, TypeSize, "Single Race", false);
    mModeChampionship = createMenuLabel(screen, TypeGroup, 324, 200, TypeSize, "Championship", false);
    mModeTimeTrial = createMenuLabel(screen, TypeGroup, 324, 225, TypeSize, "Time Trial", false);
    mDifficultyNovice = createMenuLabel(screen, "", 324, 193, TypeSize, "Novice", false);
    mDifficultyAdvanced = createMenuLabel(screen, "", 324, 213, TypeSize, "Advanced", false);
    mDifficultyExpert = createMenuLabel(screen, "", 324, 233, TypeSize, "Expert", false);
    mDifficultyInsane = createMenuLabel(screen, "", 324, 253, TypeSize, "Insane", false);

    // The view switches stand 9 pixels (not scaled) right of their "View By".
    const float switchTop = toPixels(screen, Ogre::Vector4(0.0f, 360.0f, 0.0f, 0.0f)).y;
    auto placeSwitch = [this, switchTop](UILabel* viewBy, UILabel* viewSwitch) {
        Ogre::TextAreaOverlayElement* text = viewBy->mTextArea;
        // The width is measured in the "View By" label's own text area, so a change of font or
        // size on that label moves the switch with it.
        viewSwitch->mTextArea->setPosition(text->getLeft() + getTextWidth("View By", text) + 9.0f, switchTop);
    };
    mTrackDescription = createMenuLabel(screen, "", 25, 20, TextSize, "", true);
    mTrackBestTime = createMenuLabel(screen, "", 20, 340, TextSize, "", true);
    mTrackViewBy = createMenuLabel(screen, TrackViewGroup, 20, 360, TextSize, "View By", true);
    // Created at x 0 only to exist; placeSwitch on the next line sets its real position.
    mTrackViewSwitch = createMenuLabel(screen, TrackViewGroup, 0, 360, TextSize, "Image", false);
    placeSwitch(mTrackViewBy, mTrackViewSwitch);
    mBioDescription = createMenuLabel(screen, "", 25, 20, TextSize, "", true);
    mBioViewBy = createMenuLabel(screen, BioViewGroup, 20, 360, TextSize, "View By", true);
    mBioViewSwitch = createMenuLabel(screen, BioViewGroup, 0, 360, TextSize, "Bio", false);
    placeSwitch(mBioViewBy, mBioViewSwitch);

    STRKartwell& catalogue = mModeContext.getGameState().getSTRKartwell();
    mTrackLabels.clear();
    // One row per id listed under "available tracks", 30 apart from 56: track 0 at 56, track 2 at
    // 116. An empty list leaves mTrackLabels empty.
    const std::vector<std::string> tracks = catalogue.getArrayValue("", "available tracks");
    for(size_t i = 0; i < tracks.size(); ++i)
        mTrackLabels.push_back(createMenuLabel(screen, "", 333, 56.0f + 30.0f * float(i), TitleSize,
                                               catalogue.getTrackTitle(tracks[i]), false));
    mCarLabels.clear();
    const std::vector<std::string> cars = catalogue.getArrayValue("", "available cars");
    for(size_t i = 0; i < cars.size(); ++i)
        mCarLabels.push_back(
            createMenuLabel(screen, "", 333, carRowTop(i), TitleSize, catalogue.getCarTitle(cars[i]), false));
    // These captions are right-aligned so they end at x 169. They are not kept in fields and
    // appear only through CarParameterGroup.
    const std::pair<const char*, float> parameters[] = {{"Mass:", 223},      {"Power:", 243},     {"Acceleration:", 263},
                                                        {"Traction:", 281},  {"Top Speed:", 300}, {"AeroDynamics:", 319},
                                                        {"Stability:", 338}};
    for(const auto& [caption, top] : parameters)
        createMenuLabel(screen, CarParameterGroup, 169, top, ParameterSize, caption, true,
                        Ogre::TextAreaOverlayElement::Right);
    mCharacterLabels.clear();
    // Seven rows with empty captions at 64 + 25·i, so the last row is at 214.
    for(unsigned int i = 0; i < CharacterRows; ++i)
        mCharacterLabels.push_back(createMenuLabel(screen, "", 333, 64.0f + 25.0f * float(i), TitleSize, "", false));
    mOptionLabels.clear();
    // The order here decides the screen: a click on entry i switches to OptionGraphics + i, so
    // "Sound" at index 2 leads to OptionGraphics + 2.
    const char* const options[] = {"Graphics",    "Input Devices", "Sound",   "Race Options", "High Scores",
                                   "Change Name", "Trophies",      "Credits", "About"};
    // The sizeof ratio counts the array's entries, nine here, so adding a name adds a row with no
    // other change.
    for(unsigned int i = 0; i < sizeof options / sizeof options[0]; ++i)
        mOptionLabels.push_back(
            createMenuLabel(screen, OptionListGroup, 333, 64.0f + 25.0f * float(i), TitleSize, options[i], false));
}

void UIMainMenuLabels::showModeSingleMulti()
{
    mModeSinglePlayer->show();
    mModeMultiPlayer->show();
}

void UIMainMenuLabels::showModeSingleType()
{
    mLabels.show(TypeGroup);
}

void UIMainMenuLabels::showModeDifficulty()
{
    // Novice is always open; each level opens the next strength.
    const int level = playerLevel();
    // Worked example: level 2 activates Advanced and Expert and leaves Insane inactive. Novice is
    // never changed here, so it keeps the state it was created with.
    mDifficultyAdvanced->setActive(level >= 1);
    mDifficultyExpert->setActive(level >= 2);
    mDifficultyInsane->setActive(level >= 3);
    for(UILabel* label : {mDifficultyNovice, mDifficultyAdvanced, mDifficultyExpert, mDifficultyInsane})
        label->show();
}

void UIMainMenuLabels::showMultiIPLabels()
{
    mMultiServerCaption->show();
    mMultiGetRooms->show();
    mMultiUserNameCaption->show();
    mMultiRoomNameCaption->show();
    mMultiCreateRoom->show();
}

void UIMainMenuLabels::showMultiJoin()
{
    mMultiJoinRoom->show();
}

void UIMainMenuLabels::hideMultiJoin()
{
    mMultiJoinRoom->hide();
}

void UIMainMenuLabels::showExitLabels(const std::string& question)
{
    // The caption is replaced before the group is shown, so each exit screen shows the question it
    // was called with, not the previous one.
    mExitQuestion->mTextArea->setCaption(toCaption(question));
    mLabels.show(ExitGroup);
}

int UIMainMenuLabels::playerLevel() const
{
    return mModeContext.getGameState().mPlayerData.mLevel;
}

// Returns true when the label belongs to the mode, strength or option lists and has been acted on.
// False lets the caller try other handlers. mGameMode set here is read later, when a strength is
// picked.
bool UIMainMenuLabels::dispatchModeLabel(UILabel* label)
{
    GameState& state = mModeContext.getGameState();
    if(label == mModeSingleRace)
    {
        mGameMode = MenuSinglePlayer;
        switchState(ModeDifficulty);
        return true;
    }
    if(label == mModeChampionship)
    {
        // Championship first goes to the strength screen; switchState runs before selectMode in
        // this branch as in the time trial branch.
        mGameMode = MenuChampionship;
        switchState(ModeDifficulty);
        selectMode();
        return true;
    }
    if(label == mModeTimeTrial)
    {
        // Time trial skips the strength screen and goes straight to track selection.
        mGameMode = MenuTimeTrial;
        switchState(SelectTrack);
        selectMode();
        return true;
    }
    const UILabel* strengths[] = {mDifficultyNovice, mDifficultyAdvanced, mDifficultyExpert, mDifficultyInsane};
    // The strength index is the label's position in strengths, so Expert gives AIStrength(2). A
    // label that matches none falls through to the option list.
    for(int strength = 0; strength < 4; ++strength)
    {
        if(label != strengths[strength])
            continue;
        // A copy: the track id is the game state's own member.
        const std::string track = state.mTrackName;
        // Only the strength changes; the track and lap count are passed back unchanged.
        state.setRaceParameters(track, AIStrength(strength), state.mLapsCount);
        // After a strength, a championship goes to car selection and a single race to track
        // selection.
        switchState(mGameMode == MenuChampionship ? SelectCar : SelectTrack);
        return true;
    }
    const auto option = std::find(mOptionLabels.begin(), mOptionLabels.end(), label);
    if(option != mOptionLabels.end())
    {
        // The title takes the clicked label's caption, and the state is found from its offset in
        // mOptionLabels, as in the options table above.
        setWindowTitle("Options: " + std::string((*option)->mTextArea->getCaption().asUTF8()));
        switchState(SinglePlayerMenuStates(OptionGraphics + int(option - mOptionLabels.begin())));
        return true;
    }
    return false;
}
