// The option screens of the main menu: what each arrow, tick box and value label
// changes in the game state and in the saved "player.str", the limits of the
// steps, the binding captions and the key capture with a key another action had.
#include "MenuFixture.h"

#include "menus/UIMainMenu.h"
#include "state/KeyNames.h"
#include "state/WritableSettings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace OverlayFixture;

namespace
{
    // Lifts the protected widgets of the main menu into public view so the tests can click them
    // and read their captions, and replaces both sounds. Hovering stays silent, and each click
    // sound is counted.
    class OptionsMenu : public UIMainMenu
    {
    public:
        using UIMainMenu::UIMainMenu;
        using UIMainMenu::mAttenuationPlayerTick;
        using UIMainMenu::mFullscreenTick;
        using UIMainMenu::mGammaDown;
        using UIMainMenu::mGammaUp;
        using UIMainMenu::mGammaValue;
        using UIMainMenu::mGhostTick;
        using UIMainMenu::mInputResetDefaults;
        using UIMainMenu::mInputTypeLeft;
        using UIMainMenu::mInputTypeRight;
        using UIMainMenu::mInputTypeValue;
        using UIMainMenu::mKeyBindingLabels;
        using UIMainMenu::mMainBackground;
        using UIMainMenu::mMirrorTick;
        using UIMainMenu::mMusicDown;
        using UIMainMenu::mMusicUp;
        using UIMainMenu::mMusicValue;
        using UIMainMenu::mOpponentsDown;
        using UIMainMenu::mOpponentsUp;
        using UIMainMenu::mOpponentsValue;
        using UIMainMenu::mShadowsTick;
        using UIMainMenu::mSoundFXDown;
        using UIMainMenu::mSoundFXUp;
        using UIMainMenu::mSoundFXValue;
        using UIMainMenu::mSpecularAITick;
        using UIMainMenu::mSpecularPlayerTick;
        using UIMainMenu::mSpeedDisplayValue;
        using UIMainMenu::mTransmissionValue;
        using UIMainMenu::mVSyncTick;

        // The test reads this count before and after an action to require exactly one click sound
        // per release.
        unsigned int clicks = 0;

    protected:
        void playHoverSound() override {}
        void playClickSound() override { ++clicks; }
    };

    using MenuFixture::captionOf;

    // Each test gets a new menu. It is loaded at 640 by 480 with the default key mappings and
    // opened on the graphics screen. The user directory is a temporary one, so any "player.str" a
    // click writes is the test's own.
    class OptionsTest : public ::testing::Test
    {
    protected:
        OptionsTest()
        {
            // Called before anything else so the menu loads against fresh resources.
            MenuFixture::freshTempRes();
            sample.state.mUserDir = user.path();
            // The storage directory must exist before the menu saves; saved(), savedFileExists()
            // and forgetSavedFile() all look inside it.
            std::filesystem::create_directory(user.file(PFLoader::mAndroidStorageDir));
            // Set before load so the binding captions start from the default keys, for example
            // KC_LEFT on the first label.
            sample.state.setDefaultKeyCodeMappers();
            menu.load(nullptr, sample.state, nullptr, 640.0f, 480.0f);
            // Hangs the menu under the screen so rectOf can find each widget's place on it.
            screen.parent()->addChild(menu.mMainBackground);
        }
        // Pairs the load in the constructor; a later test would otherwise meet the widgets of this
        // one.
        ~OptionsTest() override { menu.destroy(nullptr); }

        // A press and a release on the widget, as the mouse gives them.
        void click(Ogre::OverlayElement* element)
        {
            // A text area is only as wide as its laid-out caption, so the caption is laid out
            // first; the point 2 units inside the top-left corner then falls on the text.
            if(auto* text = dynamic_cast<Ogre::TextAreaOverlayElement*>(element))
                screen.metrics.layOutCaption(*text);
            const Ogre::Vector4 rect = MenuFixture::rectOf(screen, element);
            const Ogre::Vector2 at(rect.x + 2.0f, rect.y + 2.0f);
            // The press and the release land on the same point, so the release counts as a click
            // on that widget.
            menu.mousePressed(at);
            menu.mouseReleased(at, OIS::MB_Left);
        }
        // Buttons are hit through their panel, labels through their text area.
        void click(UIButton* button) { click(button->getPanel()); }
        void click(UILabel* label) { click(label->mTextArea); }

        // The value of a global key of the saved "player.str"; empty without the file.
        std::string saved(const std::string& key) const
        {
            const std::string text = WritableSettings("player.str").parse(user.path());
            // Putting a newline before both the key and the text matches the key only at the start
            // of a line. For example "vsync" will not match "xvsync = 1".
            const std::string line = "\n" + key + " = ";
            const size_t at = ("\n" + text).find(line);
            if(at == std::string::npos)
                return std::string();
            // The minus one undoes the newline added in front of the text. With text "shadows =
            // 0\nvsync = 1" and key "vsync", at is 12 and the line is 9 long, so from is 20, the
            // index of "1".
            const size_t from = at + line.size() - 1;
            // Without a line end after the value, find_first_of gives npos and substr takes the
            // rest of the text.
            return text.substr(from, text.find_first_of("\r\n", from) - from);
        }
        bool savedFileExists() const
        {
            return std::filesystem::exists(user.file(PFLoader::mAndroidStorageDir + "/player.str"));
        }
        // Removing the file first means saved() and savedFileExists() report only what the next
        // action wrote.
        void forgetSavedFile() const { std::filesystem::remove(user.file(PFLoader::mAndroidStorageDir + "/player.str")); }

        TempDir user;
        MenuFixture::SampleState sample;
        Screen screen;
        // Declared after user, sample and screen so the menu is built after the objects it uses
        // and destroyed before them.
        OptionsMenu menu{sample.context(), MenuSinglePlayer, nullptr, OptionGraphics, &screen.metrics};
    };
}

TEST_F(OptionsTest, EachControlChangesTheStateAndTheSavedFile)
{
    GameState& state = sample.state;
    struct Case
    {
        const char* name;
        SinglePlayerMenuStates screen;
        std::function<void()> act;
        std::function<bool()> changed;   // the game state and the screen after the click
        const char* key;
        const char* value;
    };
    // The cases run in order and each builds on the last. Gamma down expects 1.0 after gamma up
    // reached 1.1. "input type back" undoes "input type". The effects step down from 9, and the
    // opponents step up from the bottom. Reordering them breaks the expectations.
    const Case cases[] = {
        {"shadows", OptionGraphics, [&] { click(menu.mShadowsTick); }, [&] { return !state.mShadows; }, "shadows", "0"},
        {"vsync", OptionGraphics, [&] { click(menu.mVSyncTick); }, [&] { return state.mVSync; }, "vsync", "1"},
        {"specular ai", OptionGraphics, [&] { click(menu.mSpecularAITick); }, [&] { return state.mAdvLightingAI; },
         "adv lighting ai", "1"},
        {"attenuation", OptionGraphics, [&] { click(menu.mAttenuationPlayerTick); },
         [&] { return state.mAttenuationPlayer; }, "attenuation player", "1"},
        {"gamma up", OptionGraphics, [&] { click(menu.mGammaUp); },
         [&] { return captionOf(menu.mGammaValue) == "1.1"; }, "gamma", "1.1"},
        {"gamma down", OptionGraphics, [&] { click(menu.mGammaDown); },
         [&] { return captionOf(menu.mGammaValue) == "1.0"; }, "gamma", "1.0"},
        {"input type", OptionInput, [&] { click(menu.mInputTypeRight); },
         [&] { return state.mInputType == 1 && captionOf(menu.mInputTypeValue) == "Mouse"; }, "input", "1"},
        {"input type back", OptionInput, [&] { click(menu.mInputTypeLeft); },
         [&] { return state.mInputType == 0 && captionOf(menu.mInputTypeValue) == "Keyboard"; }, "input", "0"},
        {"music down", OptionSound, [&] { click(menu.mMusicDown); },
         [&] { return captionOf(menu.mMusicValue) == "8" && state.getMusicVolume() == 8.0f / 9.0f; },
         "sound cd volume", "8"},
        {"effects at the top", OptionSound, [&] { click(menu.mSoundFXUp); },
         [&] { return captionOf(menu.mSoundFXValue) == "9" && state.getFXVolume() == 1.0f; }, "sound fx volume",
         "9"},
        {"effects down", OptionSound, [&] { click(menu.mSoundFXDown); },
         [&] { return captionOf(menu.mSoundFXValue) == "8"; }, "sound fx volume", "8"},
        {"opponents at the bottom", OptionRace, [&] { click(menu.mOpponentsDown); },
         [&] { return state.getAICount() == 3; }, "num opponents", "3"},
        {"opponents up", OptionRace, [&] { click(menu.mOpponentsUp); },
         [&] {
             return state.getAICount() == 4 && state.getAICountInRace() == 4 && captionOf(menu.mOpponentsValue) == "4";
         },
         "num opponents", "4"},
        {"transmission", OptionRace, [&] { click(menu.mTransmissionValue); },
         [&] { return state.mTransmission == 0 && captionOf(menu.mTransmissionValue) == "Manual"; }, "transmission",
         "0"},
        {"speed display", OptionRace, [&] { click(menu.mSpeedDisplayValue); },
         [&] { return !state.mSpeedo && captionOf(menu.mSpeedDisplayValue) == "Mph"; }, "speedo", "0"},
        {"mirror", OptionRace, [&] { click(menu.mMirrorTick); }, [&] { return !state.mMirror; }, "mirror", "0"},
        {"ghost", OptionRace, [&] { click(menu.mGhostTick); }, [&] { return !state.mGhost; }, "ghost", "0"},
    };
    // With three computer cars, the down click finds the count at its lowest and still expects "3"
    // to be saved. This is unlike gamma, which saves nothing past its limit.
    state.setAICount(3);
    for(const Case& c : cases)
    {
        // The widgets a case clicks belong to its screen, so that screen is shown first.
        menu.switchState(c.screen);
        forgetSavedFile();
        const unsigned int clicks = menu.clicks;
        c.act();
        EXPECT_TRUE(c.changed()) << c.name;
        EXPECT_EQ(c.value, saved(c.key)) << c.name;
        EXPECT_EQ(clicks + 1, menu.clicks) << c.name << ": one sound per release";
    }
}

// Gamma starts at 1.0 and moves in steps of 0.1. Twenty ups reach exactly 3.0, and twenty-five
// downs from there reach exactly 0.5.
TEST_F(OptionsTest, GammaStepsStopAtTheirLimitsWithoutSaving)
{
    menu.switchState(OptionGraphics);
    for(int i = 0; i < 20; ++i)
        click(menu.mGammaUp);
    EXPECT_EQ("3.0", captionOf(menu.mGammaValue));
    EXPECT_FLOAT_EQ(3.0f, sample.state.getGamma());
    forgetSavedFile();
    // The file was removed just before this click, so its absence shows that the extra step wrote
    // nothing.
    click(menu.mGammaUp);
    EXPECT_FLOAT_EQ(3.0f, sample.state.getGamma());
    EXPECT_FALSE(savedFileExists()) << "a step past the top saves nothing";

    for(int i = 0; i < 25; ++i)
        click(menu.mGammaDown);
    EXPECT_EQ("0.5", captionOf(menu.mGammaValue));
    EXPECT_FLOAT_EQ(0.5f, sample.state.getGamma());
}

// Attenuation for the player is only usable while specular lighting for the player is on. Turning
// specular off greys the box but keeps its tick, and turning it on again makes the box usable with
// that tick.
TEST_F(OptionsTest, SpecularPlayerMakesAttenuationUsable)
{
    GameState& state = sample.state;
    menu.switchState(OptionGraphics);
    click(menu.mAttenuationPlayerTick);
    ASSERT_TRUE(state.mAttenuationPlayer);
    click(menu.mSpecularPlayerTick);
    EXPECT_FALSE(state.mAdvLightingPlayer);
    EXPECT_FALSE(menu.mAttenuationPlayerTick->isActive());
    click(menu.mAttenuationPlayerTick);
    EXPECT_TRUE(menu.mAttenuationPlayerTick->mTicked) << "a greyed box ignores clicks";
    EXPECT_TRUE(state.mAttenuationPlayer);
    click(menu.mSpecularPlayerTick);
    EXPECT_TRUE(menu.mAttenuationPlayerTick->isActive());
    EXPECT_TRUE(menu.mAttenuationPlayerTick->mTicked);
}

// There are thirteen labels, and the last is the reset button. Label 0 is the left turn and label
// 2 is accelerate. Choosing the mouse as input type swaps the captions to the second key set.
TEST_F(OptionsTest, BindingCaptionsFollowTheInputType)
{
    GameState& state = sample.state;
    const auto& labels = menu.mKeyBindingLabels;
    ASSERT_EQ(13u, labels.size());
    EXPECT_EQ(menu.mInputResetDefaults, labels[12]);
    menu.switchState(OptionInput);
    EXPECT_EQ(keyCodeToString(OIS::KC_LEFT), captionOf(labels[0]));
    EXPECT_EQ(keyCodeToString(OIS::KC_UP), captionOf(labels[2]));

    // The mouse steers: the turns cannot be rebound; the second key set shows.
    click(menu.mInputTypeRight);
    EXPECT_EQ("Move Mouse Left", captionOf(labels[0]));
    EXPECT_EQ("Move Mouse Right", captionOf(labels[1]));
    EXPECT_FALSE(labels[0]->isActive());
    // Accelerate has no key in that set: its mouse button shows.
    EXPECT_EQ(keyCodeToString(OIS::MB_Left), captionOf(labels[2]));
    click(labels[0]);
    EXPECT_FALSE(menu.isWaitingForKey());

    // A mouse binding clears the key of the second set only.
    click(labels[4]);
    ASSERT_TRUE(menu.isWaitingForKey());
    click(labels[4]);   // released with the left button
    EXPECT_EQ(keyCodeToString(OIS::MB_Left), captionOf(labels[4]));
    // Taking the left button for action 4 clears action 4's key in the second set and takes the
    // button from accelerate, so its caption goes blank.
    EXPECT_EQ(OIS::KC_UNASSIGNED, state.getKeyCode(InputKeyMapping(4)));
    EXPECT_EQ("", captionOf(labels[2])) << "accelerate lost the left button to gear up";

    click(menu.mInputTypeLeft);
    EXPECT_EQ(keyCodeToString(OIS::KC_LEFT), captionOf(labels[0]));
    EXPECT_TRUE(labels[0]->isActive());
    EXPECT_EQ(keyCodeToString(OIS::KC_A), captionOf(labels[4])) << "the first set kept its key";

    // No key and no button: an empty caption.
    state.setKeyCode(OIS::KC_UNASSIGNED, InputKeyMapping(6));
    state.setMouseButton(-1, InputKeyMapping(6));
    menu.setKeyText();
    EXPECT_EQ("", captionOf(labels[6]));

    forgetSavedFile();
    // The file was removed just before, so the mouse mappers read back are those the reset wrote.
    // Accelerate, at index 2, gets the left button back.
    click(menu.mInputResetDefaults);
    EXPECT_EQ(keyCodeToString(OIS::KC_V), captionOf(labels[6]));
    EXPECT_EQ(int(OIS::MB_Left), state.getMouseID(InputKeyMapping(2)));
    EXPECT_EQ("{-1,-1,0,1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1}", saved("mouse mappers"));
}

// The cases share state in order. The first moves ArrowUp from action 2 to action 3. The second
// presses ArrowUp again for action 3, which already has it, so nobody loses it.
TEST_F(OptionsTest, ACapturedKeyLeavesTheActionThatHadIt)
{
    GameState& state = sample.state;
    const auto& labels = menu.mKeyBindingLabels;
    menu.switchState(OptionInput);
    struct Case
    {
        const char* name;
        unsigned int action;
        MyGUI::KeyCode key;
        int loser;   // the action that loses the key, or -1
    };
    const Case cases[] = {
        {"another action's key", 3, MyGUI::KeyCode::ArrowUp, 2},
        {"the action's own key", 3, MyGUI::KeyCode::ArrowUp, -1},
        {"a free key", 5, MyGUI::KeyCode::Q, -1},
        // A cheat key is not shown here, so the cheat keeps it.
        {"a cheat's key", 10, MyGUI::KeyCode::F5, -1},
    };
    for(const Case& c : cases)
    {
        // The test relies on the MyGUI and OIS key codes having the same numeric values.
        const auto key = static_cast<OIS::KeyCode>(c.key.getValue());
        // Mapping 12 lies outside the loop below. Its key is recorded before each capture and must
        // be unchanged after it, whatever key is captured.
        const unsigned int before = unsigned(state.getKeyCode(InputKeyMapping(12)));
        click(labels[c.action]);
        ASSERT_TRUE(menu.isWaitingForKey()) << c.name;
        // The release ends the capture with the key; the character argument is 0 because no text
        // is typed.
        menu.keyUp(c.key, 0);
        EXPECT_EQ(key, state.getKeyCode(InputKeyMapping(c.action))) << c.name;
        EXPECT_EQ(keyCodeToString(key), captionOf(labels[c.action])) << c.name;
        if(c.loser >= 0)
        {
            EXPECT_EQ(OIS::KC_UNASSIGNED, state.getKeyCode(InputKeyMapping(c.loser))) << c.name;
            EXPECT_NE(keyCodeToString(key), captionOf(labels[c.loser])) << c.name << ": the loss shows";
        }
        // After any capture, no other shown binding may still hold the captured key.
        for(unsigned int other = 0; other < UIMainMenuLabels::BindingCount; ++other)
            EXPECT_TRUE(other == c.action || state.getKeyCode(InputKeyMapping(other)) != key) << c.name;
        EXPECT_EQ(before, unsigned(state.getKeyCode(InputKeyMapping(12)))) << c.name;
    }
}

TEST(OptionsValuesTest, LevelsAndDriverTexts)
{
    // The level is the volume times nine, cut down to a whole number and clamped to 0 through 9.
    // For example 0.99 gives 8.91, which becomes 8, while -1 gives 0 and 7 gives 9.
    const std::pair<float, unsigned int> levels[] = {{0.0f, 0}, {1.0f / 9.0f, 1}, {5.0f / 9.0f, 5}, {0.99f, 8},
                                                     {1.0f, 9}, {-1.0f, 0},        {7.0f, 9}};
    for(const auto& [volume, level] : levels)
        EXPECT_EQ(level, UIMainMenuLabels::volumeLevel(volume)) << volume;
    // Every level n stored as n/9 must read back as n, so float error just below a whole number
    // must not drop a level.
    for(unsigned int n = 0; n <= 9; ++n)
        EXPECT_EQ(n, UIMainMenuLabels::volumeLevel(float(n) / 9.0f)) << "a stored level reads back";

    EXPECT_EQ("", UIMainMenuLabels::cutDriverText(""));
    // Twenty characters pass unchanged; a twenty-first is cut and replaced by "...".
    EXPECT_EQ("12345678901234567890", UIMainMenuLabels::cutDriverText("12345678901234567890"));
    EXPECT_EQ("12345678901234567890...", UIMainMenuLabels::cutDriverText("123456789012345678901"));
}
