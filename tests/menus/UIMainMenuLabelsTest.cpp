// The main menu's text layer: rebinding a control with the key capture, hiding
// every text but the window title, and measuring and wrapping text.
#include "MenuFixture.h"

#include "menus/UIMainMenu.h"
#include "state/KeyNames.h"
#include "support/TempDir.h"

#include <OgreOverlayManager.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace OverlayFixture;

namespace
{
    // The text layer under a whole main menu.
    class BindingsMenu : public UIMainMenu
    {
    public:
        using UIMainMenu::UIMainMenu;
        using UIMainMenu::mKeyBindingLabels;
        using UIMainMenu::mMainBackground;
        using UIMainMenu::mTimerLabel;
        using UIMainMenu::mVersionLabel;
        using UIMainMenu::mWindowTitle;

    protected:
        void playHoverSound() override {}
        void playClickSound() override {}
    };

    class UIMainMenuLabelsTest : public ::testing::Test
    {
    protected:
        UIMainMenuLabelsTest()
        {
            MenuFixture::freshTempRes();
            sample.state.mUserDir = user.path();
            std::filesystem::create_directory(user.file(PFLoader::mAndroidStorageDir));
            menu.load(nullptr, sample.state, nullptr, 640.0f, 480.0f);
            screen.parent()->addChild(menu.mMainBackground);
            menu.switchState(OptionInput);
            label = menu.mKeyBindingLabels[InputKeyMapping(2)];
            placeOnLabel();
        }
        // A point on the binding label of the accelerator, as wide as its caption now.
        void placeOnLabel()
        {
            screen.metrics.layOutCaption(*label->mTextArea);
            const Ogre::Vector4 rect = MenuFixture::rectOf(screen, label->mTextArea);
            onLabel = Ogre::Vector2(rect.x + 2.0f, rect.y + 2.0f);
        }
        ~UIMainMenuLabelsTest() override { menu.destroy(nullptr); }

        void click(const Ogre::Vector2& at, OIS::MouseButtonID button = OIS::MB_Left)
        {
            menu.mousePressed(at);
            menu.mouseReleased(at, button);
        }
        bool saved() const { return std::ifstream(user.file(PFLoader::mAndroidStorageDir + "/player.str")).good(); }
        std::string caption() const { return label->mTextArea->getCaption().asUTF8(); }

        TempDir user;
        MenuFixture::SampleState sample;
        Screen screen;
        BindingsMenu menu{sample.context(), MenuSinglePlayer, nullptr, OptionInput, &screen.metrics};
        UILabel* label = nullptr;
        Ogre::Vector2 onLabel;
        const Ogre::Vector2 elsewhere{5.0f, 300.0f};
    };
}

TEST_F(UIMainMenuLabelsTest, KeyCaptureWithTheKeyboard)
{
    GameState& state = sample.state;
    state.mInputType = 0;
    state.setMouseButton(OIS::MB_Right, InputKeyMapping(2));
    const std::string before = caption();
    click(onLabel);
    ASSERT_TRUE(menu.isWaitingForKey());
    EXPECT_EQ(Ogre::ColourValue::White, label->mTextArea->getColour()) << "fixed while it waits";

    // With the keyboard as input, clicks never end it.
    click(elsewhere, OIS::MB_Middle);
    EXPECT_TRUE(menu.isWaitingForKey());

    // A key without a name ends it and changes nothing.
    menu.keyUp(MyGUI::KeyCode::None, 0);
    EXPECT_FALSE(menu.isWaitingForKey());
    EXPECT_EQ(before, caption());
    EXPECT_FALSE(saved());

    // A key binds itself, drops the action's mouse button and saves at once.
    click(onLabel);
    menu.keyUp(MyGUI::KeyCode::W, L'w');
    EXPECT_FALSE(menu.isWaitingForKey());
    EXPECT_EQ(keyCodeToString(OIS::KC_W), caption());
    EXPECT_EQ(OIS::KC_W, state.getKeyCode(InputKeyMapping(2)));
    EXPECT_EQ(-1, state.getMouseID(InputKeyMapping(2)));
    EXPECT_TRUE(saved());
}

TEST_F(UIMainMenuLabelsTest, KeyCaptureWithTheMouse)
{
    GameState& state = sample.state;
    state.mInputType = 1;
    state.setKeyCode(OIS::KC_W, InputKeyMapping(2));
    // The click that starts it does not end it; the next release does, with its button.
    click(onLabel, OIS::MB_Right);
    ASSERT_TRUE(menu.isWaitingForKey());
    click(onLabel, OIS::MB_Middle);
    EXPECT_FALSE(menu.isWaitingForKey()) << "a click on the label again binds too, and starts no second capture";
    EXPECT_EQ(keyCodeToString(OIS::MB_Middle), caption());
    EXPECT_EQ(int(OIS::MB_Middle), state.getMouseID(InputKeyMapping(2)));
    EXPECT_NE(OIS::KC_W, state.getKeyCode(InputKeyMapping(2)));
    EXPECT_TRUE(saved());
}

TEST_F(UIMainMenuLabelsTest, LeavingTheInputScreenEndsAPendingCapture)
{
    sample.state.setKeyCode(OIS::KC_W, InputKeyMapping(2));
    click(onLabel);
    ASSERT_TRUE(menu.isWaitingForKey());
    menu.switchState(OptionChangeName);
    EXPECT_FALSE(menu.isWaitingForKey());
    EXPECT_NE(Ogre::ColourValue::White, label->mTextArea->getColour()) << "the label is itself again";
    // Typing a name binds nothing.
    menu.keyUp(MyGUI::KeyCode::A, L'a');
    EXPECT_EQ(OIS::KC_W, sample.state.getKeyCode(InputKeyMapping(2)));
    EXPECT_FALSE(saved());
}

TEST_F(UIMainMenuLabelsTest, HidingKeepsOnlyTheWindowTitle)
{
    menu.switchState(RaceGrid);
    menu.mVersionLabel->show();
    ASSERT_TRUE(menu.mTimerLabel->isVisible());
    menu.hideAllLabels();
    EXPECT_TRUE(menu.mWindowTitle->isVisible());
    EXPECT_FALSE(menu.mTimerLabel->isVisible());
    EXPECT_FALSE(menu.mVersionLabel->isVisible());
    EXPECT_FALSE(label->isVisible());
}

TEST(UIMainMenuLabelsTextTest, WrappingKeepsWordsWholeAndEnds)
{
    // No font: every character is as wide as it is high (1), a space 0.5 wide.
    struct Case
    {
        const char* text;
        float width;
        const char* wrapped;
    };
    const Case cases[] = {
        {"ab cd", 10.0f, "ab cd"},
        {"ab cd", 3.0f, "ab\ncd"},
        {"ab cd ef", 5.0f, "ab cd\nef"},
        {"abcdef", 3.0f, "abc\ndef"},
        {"abcdefgh", 3.0f, "abc\ndef\ngh"},
        {"ab\ncd ef", 3.0f, "ab\ncd\nef"},
        {"", 3.0f, ""},
        // Narrower than one character: each stays alone on its line, and the pass ends.
        {"abc", 0.5f, "a\nb\nc"},
        {"a b", 0.0f, "a\nb"},
    };
    for(const Case& c : cases)
    {
        std::string text = c.text;
        UIMainMenuLabels::wrapText(text, c.width, nullptr, 0.5f, 1.0f);
        EXPECT_EQ(c.wrapped, text) << '"' << c.text << "\" in " << c.width;
    }
}

TEST(UIMainMenuLabelsTextTest, TextWidth)
{
    OverlayFixture::ensure();
    Screen screen;
    auto* area = static_cast<Ogre::TextAreaOverlayElement*>(
        Ogre::OverlayManager::getSingleton().createOverlayElement("TextArea", "LabelsTest/Width"));
    area->setFontName(UIBase::CaptionFont);
    area->setCharHeight(20.0f);
    area->setSpaceWidth(9.0f);
    // The tests' font has no glyphs: every character counts as high as wide.
    const std::pair<const char*, float> cases[] = {{"", 0.0f}, {"   ", 27.0f}, {"ab", 40.0f}, {"a b", 49.0f},
                                                   {"\xc3\xa9", 40.0f}};
    MenuFixture::SampleState sample;
    BindingsMenu menu(sample.context(), MenuSinglePlayer, nullptr, ModeSingleMulti, &screen.metrics);
    for(const auto& c : cases)
        EXPECT_FLOAT_EQ(c.second, menu.getTextWidth(c.first, area)) << c.first;
    area->setSpaceWidth(0.0f);
    EXPECT_FLOAT_EQ(40.0f, menu.getTextWidth("  ", area)) << "a space as wide as its glyph";
    Ogre::OverlayManager::getSingleton().destroyOverlayElement(area);
}
