#include "platform/WindowSize.h"
#include "platform/XDisplay.h"

// Before Xlib, whose macros (None, Bool) would break the test framework's names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace
{
    // A plain top-level window of 800 x 600 at (112, 84) on the X server the
    // tests run under (none: the test is skipped).
    struct WindowSizeTest : public ::testing::Test
    {
        Display* display = nullptr;
        Window window = 0;

        void SetUp() override
        {
            display = static_cast<Display*>(platform::openXDisplay());
            if(!display)
                GTEST_SKIP() << "no X server";
            window = XCreateSimpleWindow(display, DefaultRootWindow(display), 112, 84, 800, 600, 0, 0, 0);
            XMapWindow(display, window);
            XSync(display, False);
        }
        void TearDown() override
        {
            if(!display)
                return;
            XDestroyWindow(display, window);
            XCloseDisplay(display);
        }
        XWindowAttributes attributes() const
        {
            XWindowAttributes a{};
            XGetWindowAttributes(display, window, &a);
            return a;
        }
    };
}

TEST_F(WindowSizeTest, TheWindowTakesTheSizeCentredOnItsScreen)
{
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    const struct
    {
        unsigned int width, height;
        int left, top;
    } cases[] = {
        {320, 200, (screenWidth - 320) / 2, (screenHeight - 200) / 2},
        // Larger than the screen: its corner at the screen's.
        {unsigned(screenWidth) + 100, unsigned(screenHeight) + 60, 0, 0},
    };
    for(const auto& c : cases)
    {
        ASSERT_TRUE(platform::resizeXWindow(display, window, c.width, c.height));
        // Done when the call returns: no event loop needed.
        const XWindowAttributes a = attributes();
        EXPECT_EQ(int(c.width), a.width) << c.width;
        EXPECT_EQ(int(c.height), a.height) << c.width;
        EXPECT_EQ(c.left, a.x) << c.width;
        EXPECT_EQ(c.top, a.y) << c.width;
    }
}

TEST_F(WindowSizeTest, NoWindowOrNoSizeChangesNothing)
{
    EXPECT_FALSE(platform::resizeXWindow(nullptr, window, 640, 480));
    EXPECT_FALSE(platform::resizeXWindow(display, 0, 640, 480));
    EXPECT_FALSE(platform::resizeXWindow(display, window, 0, 480));
    EXPECT_FALSE(platform::resizeWindow(nullptr, 640, 480));
    const XWindowAttributes a = attributes();
    EXPECT_EQ(800, a.width);
    EXPECT_EQ(600, a.height);
}
