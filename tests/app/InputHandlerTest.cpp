#include "app/InputHandler.h"

#include "app/InputTarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    // Records what reaches the application, in order.
    class RecordingTarget : public InputTarget
    {
    public:
        void keyDown(const OIS::KeyEvent& event) override { add("keyDown", event.key); }
        void keyUp(const OIS::KeyEvent& event) override { add("keyUp", event.key); }
        void mouseMoved(const OIS::MouseEvent& event) override { add("mouseMoved", event.state.X.abs); }
        void mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID button) override { add("mousePressed", button); }
        void mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID button) override
        {
            add("mouseReleased", button);
        }
        bool setShutdown(bool escape) override
        {
            add("setShutdown", escape);
            return false;
        }

        std::vector<std::string> mCalls;

    private:
        void add(const char* name, int value) { mCalls.push_back(std::string(name) + " " + std::to_string(value)); }
    };

    OIS::KeyEvent key(int code, unsigned int text = 0)
    {
        return OIS::KeyEvent(nullptr, static_cast<OIS::KeyCode>(code), text);
    }
}

TEST(InputHandlerTest, KeepsTheTableOfPressedKeys)
{
    RecordingTarget app;
    InputHandler input(&app);

    input.keyPressed(key(OIS::KC_A));
    input.keyPressed(key(OIS::KC_LEFT));
    EXPECT_TRUE(input.isKeyDown(OIS::KC_A));
    EXPECT_TRUE(input.isKeyDown(OIS::KC_LEFT));
    input.keyReleased(key(OIS::KC_A));
    EXPECT_FALSE(input.isKeyDown(OIS::KC_A));
    EXPECT_TRUE(input.isKeyDown(OIS::KC_LEFT));
    EXPECT_FALSE(input.isKeyDown(300));   // beyond the scan codes: never down
    EXPECT_EQ(app.mCalls, (std::vector<std::string>{"keyDown 30", "keyDown 203", "keyUp 30"}));
}

TEST(InputHandlerTest, EscapeAndEnterAskForShutdownBeforeTheKeyGoesOn)
{
    const struct
    {
        int code;
        std::vector<std::string> calls;
    } cases[] = {
        {OIS::KC_ESCAPE, {"setShutdown 1", "keyDown 1"}},
        {OIS::KC_RETURN, {"setShutdown 0", "keyDown 28"}},
        {OIS::KC_NUMPADENTER, {"setShutdown 0", "keyDown 156"}},
        {OIS::KC_TAB, {"keyDown 15"}},
    };
    for(const auto& c : cases)
    {
        RecordingTarget app;
        InputHandler input(&app);
        EXPECT_TRUE(input.keyPressed(key(c.code)));
        EXPECT_EQ(app.mCalls, c.calls) << c.code;
    }
}

TEST(InputHandlerTest, RemembersTheTextOfEachKeyForItsRelease)
{
    RecordingTarget app;
    InputHandler input(&app);
    input.keyPressed(key(OIS::KC_A, 'A'));
    input.keyReleased(key(OIS::KC_A));
    EXPECT_EQ(input.getKeyText(MyGUI::KeyCode::A), L'A');
    EXPECT_EQ(input.getKeyText(MyGUI::KeyCode::B), 0);
}

TEST(InputHandlerTest, PassesMouseEventsOn)
{
    RecordingTarget app;
    InputHandler input(&app);
    OIS::MouseState state;
    state.X.abs = 120;
    const OIS::MouseEvent event(nullptr, state);
    input.mouseMoved(event);
    input.mousePressed(event, OIS::MB_Right);
    input.mouseReleased(event, OIS::MB_Left);
    EXPECT_EQ(app.mCalls, (std::vector<std::string>{"mouseMoved 120", "mousePressed 1", "mouseReleased 0"}));
    EXPECT_TRUE(input.noSpecialKey());   // no keyboard, no modifier
    input.detach();
    input.detach();
}
