/*
 * Tests InputHandler, which takes OIS keyboard and mouse events, keeps a table of held keys and
 * their text, and passes each event to an InputTarget. The recording target writes each event it
 * gets and each action it is asked for as a string, in order, so every test compares one sequence.
 * Key and mouse-button bindings come from the target's GameState. A bound key's action runs before
 * the key event is passed on, while a mouse event is passed on before its bound action.
 */
#include "app/InputHandler.h"

#include "app/InputTarget.h"
#include "scene/StaticMeshProcesser.h"
#include "state/GameState.h"
#include "support/ArchiveDir.h"
#include "support/LogCapture.h"
#include "vehicles/CameraMan.h"
#include "vehicles/KWCarFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    // Records what reaches the application, in order.
    class RecordingTarget : public InputTarget
    {
    public:
        // Keys are recorded by their OIS scan code number, so KC_A shows as 30 and KC_LEFT as 203.
        void keyDown(const OIS::KeyEvent& event) override { add("keyDown", event.key); }
        void keyUp(const OIS::KeyEvent& event) override { add("keyUp", event.key); }
        void mouseMoved(const OIS::MouseEvent& event) override { add("mouseMoved", event.state.X.abs); }
        void mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID button) override { add("mousePressed", button); }
        void mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID button) override
        {
            add("mouseReleased", button);
        }
        // Returning false lets the tests show that keyPressed still returns true after a shutdown
        // request.
        bool setShutdown(bool escape) override
        {
            add("setShutdown", escape);
            return false;
        }
        GameState& getGameState() override { return mState; }
        void createBurnByPlayer() override { mCalls.push_back("burn"); }
        void createBombByPlayer() override { mCalls.push_back("bomb"); }
        void enableNitro() override { mCalls.push_back("nitro"); }
        void dropCamera() override { mCalls.push_back("drop camera"); }
        void enableSticky() override { mCalls.push_back("sticky"); }
        void enableSpider() override { mCalls.push_back("spider"); }
        void enableICBM() override { mCalls.push_back("icbm"); }
        void enableApollo() override { mCalls.push_back("apollo"); }
        void enableLunar() override { mCalls.push_back("lunar"); }
        void enableJump() override { mCalls.push_back("jump"); }
        void enableHover() override { mCalls.push_back("hover"); }
        void enableGlider() override { mCalls.push_back("glider"); }
        void restartRace() override { mCalls.push_back("restart"); }
        void switchRenderType() override { mCalls.push_back("render type"); }
        void tabPressed() override { mCalls.push_back("tab"); }

        // A state built from default data, whose bindings the cases below rely on: F1 burn, F2
        // bomb, F3 nitro, and so on.
        GameState mState{KWCarFactory()};

        std::vector<std::string> mCalls;

    private:
        // A bool value becomes 0 or 1 through the int parameter, so setShutdown(true) is recorded
        // as "setShutdown 1".
        void add(const char* name, int value) { mCalls.push_back(std::string(name) + " " + std::to_string(value)); }
    };

    // The event has no device, and a text of 0 stands for a key with no character.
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
        {OIS::KC_TAB, {"tab", "keyDown 15"}},
    };
    for(const auto& c : cases)
    {
        RecordingTarget app;
        InputHandler input(&app);
        // The shutdown question, or the Tab call, comes before the key event in every case. ESC
        // asks with true and both Enter keys ask with false.
        EXPECT_TRUE(input.keyPressed(key(c.code)));
        EXPECT_EQ(app.mCalls, c.calls) << c.code;
    }
}

TEST(InputHandlerTest, RemembersTheTextOfEachKeyForItsRelease)
{
    RecordingTarget app;
    InputHandler input(&app);
    input.keyPressed(key(OIS::KC_A, 'A'));
    // The release carries no text, but the text stored when the key was pressed is kept.
    input.keyReleased(key(OIS::KC_A));
    EXPECT_EQ(input.getKeyText(MyGUI::KeyCode::A), L'A');
    // A key never pressed has text 0.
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
    // OIS numbers the right button 1 and the left 0, and the buttons are recorded that way.
    EXPECT_EQ(app.mCalls, (std::vector<std::string>{"mouseMoved 120", "mousePressed 1", "mouseReleased 0"}));
    EXPECT_TRUE(input.noSpecialKey());   // no keyboard, no modifier
    // detach is called twice on purpose; the second call must not fail.
    input.detach();
    input.detach();
}

TEST(InputHandlerTest, BoundKeysTriggerTheFirstMatchingActionOnly)
{
    const struct
    {
        std::vector<int> held;   // modifiers down before the key
        int key;
        std::vector<std::string> calls;
    } cases[] = {
        {{}, OIS::KC_F1, {"burn", "keyDown 59"}},
        {{OIS::KC_LSHIFT}, OIS::KC_F1, {"keyDown 59"}},     // a modifier stops the weapon
        {{}, OIS::KC_F2, {"bomb", "keyDown 60"}},
        {{OIS::KC_RMENU}, OIS::KC_F2, {"keyDown 60"}},
        {{}, OIS::KC_F3, {"nitro", "keyDown 61"}},
        {{OIS::KC_RCONTROL}, OIS::KC_F3, {"nitro", "keyDown 61"}},   // nitro ignores modifiers
        {{}, OIS::KC_F4, {"drop camera", "keyDown 62"}},
        {{OIS::KC_RSHIFT}, OIS::KC_F4, {"keyDown 62"}},
        {{}, OIS::KC_F5, {"sticky", "keyDown 63"}},         // bound to the sticky cheat before F5's own row
        {{OIS::KC_LMENU}, OIS::KC_F6, {"spider", "keyDown 64"}},    // cheats ignore modifiers
        {{}, OIS::KC_F12, {"glider", "keyDown 88"}},
        {{}, OIS::KC_GRAVE, {"keyDown 41"}},                // no race camera
        {{}, OIS::KC_TAB, {"tab", "keyDown 15"}},
        {{OIS::KC_LCONTROL}, OIS::KC_TAB, {"keyDown 15"}},
        {{OIS::KC_LSHIFT}, OIS::KC_ESCAPE, {"keyDown 1"}},  // Shift+ESC asks nothing
        {{}, OIS::KC_Q, {"keyDown 16"}},
    };
    for(const auto& c : cases)
    {
        RecordingTarget app;
        InputHandler input(&app);
        for(int held : c.held)
            input.keyPressed(key(held));
        // The modifier presses are recorded too, so they are cleared before the key under test is
        // pressed.
        app.mCalls.clear();
        input.keyPressed(key(c.key));
        EXPECT_EQ(c.calls, app.mCalls) << c.key;
    }

    // A key bound to the burn weapon and to a cheat: only the weapon row is tried.
    RecordingTarget app;
    app.mState.setKeyCode(OIS::KC_F1, CheatSticky);
    InputHandler input(&app);
    input.keyPressed(key(OIS::KC_LSHIFT));
    input.keyPressed(key(OIS::KC_F1));
    // Shift stays held, so F1 matches the weapon row and is blocked; the cheat now bound to F1 is
    // never tried.
    EXPECT_EQ((std::vector<std::string>{"keyDown 42", "keyDown 59"}), app.mCalls);

    // With the sticky cheat moved away, F5 reaches its own row, modifiers or not.
    app.mCalls.clear();
    input.keyPressed(key(OIS::KC_F5));
    EXPECT_EQ((std::vector<std::string>{"restart", "keyDown 63"}), app.mCalls);
}

TEST(InputHandlerTest, ChangeViewCyclesTheRaceCameraAndSavesIt)
{
    LogCapture log;
    RecordingTarget app;
    ArchiveDir dir;
    // Changing the view saves the player data, so saves go to this throwaway directory.
    app.mState.mUserDir = dir.path();
    InputHandler input(&app);
    input.keyPressed(key(OIS::KC_V));
    EXPECT_EQ(2, app.mState.mCameraSetting) << "without a race camera nothing changes";

    StaticMeshProcesser track;
    // The race camera starts at CameraChaseLow. Four presses give views 2, 3, 0 and 1, wrapping
    // after the fourth view, and each press saves once.
    CameraMan camera(nullptr, track, CameraChaseLow);
    input.resetCameraMenPointer(&camera);
    std::vector<int> views;
    for(int i = 0; i < 4; ++i)
    {
        input.keyPressed(key(OIS::KC_V));
        views.push_back(camera.getCameraPositionType());
        EXPECT_EQ(views.back(), app.mState.mCameraSetting);
    }
    EXPECT_EQ((std::vector<int>{2, 3, 0, 1}), views);
    EXPECT_EQ(4u, log.count("[GameState::savePlayerData]: save sucess"));

    input.keyPressed(key(OIS::KC_GRAVE));
    // The render-type call comes just before its own key event, so it is second from last.
    EXPECT_EQ("render type", app.mCalls[app.mCalls.size() - 2]);
}

TEST(InputHandlerTest, BoundMouseButtonsAfterTheRouting)
{
    LogCapture log;
    RecordingTarget app;
    ArchiveDir dir;
    app.mState.mUserDir = dir.path();
    // Three buttons are bound: one to a weapon, one to a cheat and one to the view change.
    app.mState.setMouseButton(OIS::MB_Middle, WeaponBomb);
    app.mState.setMouseButton(OIS::MB_Button3, CheatSticky);
    app.mState.setMouseButton(OIS::MB_Button4, ChangeView);
    InputHandler input(&app);
    const OIS::MouseEvent event(nullptr, OIS::MouseState());
    input.mousePressed(event, OIS::MB_Middle);
    input.mousePressed(event, OIS::MB_Button3);   // mouse buttons never reach the cheats
    input.keyPressed(key(OIS::KC_LCONTROL));
    input.mousePressed(event, OIS::MB_Middle);    // a modifier stops the weapon
    input.mousePressed(event, OIS::MB_Button4);   // no race camera: no view change
    // Each mouse event is recorded before its bound action. The cheat button, the blocked weapon
    // and the view button without a camera add nothing after their event.
    EXPECT_EQ((std::vector<std::string>{"mousePressed 2", "bomb", "mousePressed 3", "keyDown 29", "mousePressed 2",
                                        "mousePressed 4"}),
              app.mCalls);

    // The view button cycles the race camera and saves the choice, like the key.
    StaticMeshProcesser track;
    // Starting from CameraChaseClose, one press wraps the view to 0, and that choice is saved
    // once.
    CameraMan camera(nullptr, track, CameraChaseClose);
    input.resetCameraMenPointer(&camera);
    input.mousePressed(event, OIS::MB_Button4);
    EXPECT_EQ(0, camera.getCameraPositionType());
    EXPECT_EQ(0, app.mState.mCameraSetting);
    EXPECT_EQ(1u, log.count("[GameState::savePlayerData]: save sucess"));
}
