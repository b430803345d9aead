/*
 * Checks the static conversions from OIS mouse input to tray events. The left, right and middle
 * buttons map to the tray's constants, and extra buttons map to one above their OIS number
 * (MB_Button3 to 4, MB_Button7 to 8). Motion and button events copy the absolute pixel position,
 * motion also carries the relative change, and press or release chooses the down or up type.
 */
#include "app/TrayMouseAdapter.h"

#include <gtest/gtest.h>

TEST(TrayMouseAdapterTest, ButtonsAreRenumbered)
{
    const struct
    {
        OIS::MouseButtonID ois;
        int tray;
    } cases[] = {
        {OIS::MB_Left, OgreBites::BUTTON_LEFT},
        {OIS::MB_Right, OgreBites::BUTTON_RIGHT},
        {OIS::MB_Middle, OgreBites::BUTTON_MIDDLE},
        {OIS::MB_Button3, 4},
        {OIS::MB_Button7, 8},
    };
    for(const auto& c : cases)
        EXPECT_EQ(TrayMouseAdapter::toButton(c.ois), c.tray) << c.ois;
}

TEST(TrayMouseAdapterTest, PositionsAreAbsoluteWindowPixels)
{
    OIS::MouseState state;
    state.X.abs = 317;
    state.Y.abs = 42;
    state.X.rel = -5;
    state.Y.rel = 7;
    const OIS::MouseEvent event(nullptr, state);

    const OgreBites::MouseMotionEvent motion = TrayMouseAdapter::toMotionEvent(event);
    EXPECT_EQ(motion.type, OgreBites::MOUSEMOTION);
    EXPECT_EQ(motion.x, 317);
    EXPECT_EQ(motion.y, 42);
    EXPECT_EQ(motion.xrel, -5);
    EXPECT_EQ(motion.yrel, 7);

    const OgreBites::MouseButtonEvent down = TrayMouseAdapter::toButtonEvent(event, OIS::MB_Left, true);
    EXPECT_EQ(down.type, OgreBites::MOUSEBUTTONDOWN);
    EXPECT_EQ(down.button, OgreBites::BUTTON_LEFT);
    EXPECT_EQ(down.x, 317);
    EXPECT_EQ(down.y, 42);
    EXPECT_EQ(TrayMouseAdapter::toButtonEvent(event, OIS::MB_Left, false).type, OgreBites::MOUSEBUTTONUP);
}
