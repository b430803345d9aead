// Picture buttons and tick boxes: the band shown and the reports for each mouse
// sequence, in each state; the button's own material.
#include "support/OverlayFixture.h"
#include "ui/UIButton.h"
#include "ui/UIButtonTick.h"

#include <OgreMaterialManager.h>
#include <OgrePanelOverlayElement.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace OverlayFixture;

namespace
{
    // Appends one word and a space per listener report, so a whole sequence of reports compares
    // against a single string such as "pressed over released ".
    struct ButtonRecorder : UIButtonOnAction
    {
        void onButtonPressed(UIButton*) override { calls += "pressed "; }
        void onButtonReleased(UIButton*) override { calls += "released "; }
        void onButtonOver(UIButton*) override { calls += "over "; }
        std::string calls;
    };

    // Buttons at (40, 100), 120 x 40 design units, on a 640 x 480 screen.
    const Ogre::Vector4 ButtonPlace(40.0f, 100.0f, 120.0f, 40.0f);
    // The button spans x 40 to 160 and y 100 to 140, so (100, 120) lies inside it and (10, 10)
    // lies outside.
    const Ogre::Vector2 OnButton(100.0f, 120.0f), OffButton(10.0f, 10.0f);

    char band(UIButton& button)
    {
        // The panel's top texture coordinate picks one of four stacked pictures, and scaling by 4
        // then rounding gives its index: a top of 0.5 reads '2'. For a plain button the cases tie
        // 0 to normal, 1 to hover, 2 to pressed and 3 to inactive. The + 0.5 absorbs float error,
        // so 0.2499 still reads '1'.
        return char('0' + int(topV(button.getPanel()) * 4.0f + 0.5f));
    }

    // Steps: P press, R release, M move; + on the button, - off it. Returns the
    // band after each step.
    template <typename Button>
    std::string run(Button& button, const std::string& steps)
    {
        std::istringstream in(steps);
        std::string step, bands;
        while(in >> step)
        {
            // Only the second character is checked; anything but '+' means off the button.
            const Ogre::Vector2 at = step[1] == '+' ? OnButton : OffButton;
            if(step[0] == 'P')
                button.mousePressed(at);
            else if(step[0] == 'R')
                button.mouseReleased(at);
            else if constexpr(!std::is_same_v<Button, UIButtonTick>)
                button.mouseMoved(at);
            bands += band(button);
        }
        return bands;
    }
}

TEST(UIButtonTest, BandsAndReportsForEachMouseSequence)
{
    struct Case
    {
        const char* what;
        bool active, visible;
        const char* steps;
        const char* bands;
        const char* calls;
    };
    // Take "P+ M- R-": the press shows band 2, and leaving while the press is held shows band 0.
    // The release outside keeps 0 but still reports "released". A press that starts outside arms
    // nothing, so its release on the button reports nothing.
    const Case cases[] = {
        {"press, move off, release outside", true, true, "P+ M- R-", "200", "pressed released "},
        {"press and release on it", true, true, "P+ R+", "21", "pressed released "},
        {"hover once per entry", true, true, "M+ M+ M- M+", "1101", "over over "},
        {"pressed: off shows normal, back shows pressed", true, true, "P+ M- M+ R+", "2021", "pressed over released "},
        {"press outside, release on it", true, true, "P- R+", "00", ""},
        {"inactive", false, true, "M+ P+ R+", "333", ""},
        {"hidden", true, false, "M+ P+ R+", "000", ""},
    };
    for(const Case& c : cases)
    {
        // A fresh screen, recorder and button for each case keeps hover and press state from
        // carrying over between cases.
        Screen screen;
        ButtonRecorder recorder;
        UIButton button(&screen.metrics);
        button.setBackgroundMaterial("BaseWhite");
        button.init(screen.matrix, screen.parent(), ButtonPlace, c.active);
        button.mListener = &recorder;
        // Hiding before any step means every mouse event meets a hidden panel, which stays at band
        // 0 and reports nothing.
        if(!c.visible)
            button.hide();
        EXPECT_EQ(c.bands, run(button, c.steps)) << c.what;
        EXPECT_EQ(c.calls, recorder.calls) << c.what;
        EXPECT_EQ(c.visible, button.getPanel()->isVisible()) << c.what;
        button.destroy(nullptr);
    }
}

TEST(UIButtonTest, PanelInPixelsOfTheScreenAndItsOwnMaterial)
{
    // 1024 x 768 is 1.6 times 640 x 480 on both axes, so the design place (40, 100, 120, 40)
    // becomes (64, 160, 192, 64) pixels.
    Screen screen(1024.0f, 768.0f);
    UIButton button(&screen.metrics);
    button.loadBackground("UIButtonTest/Picture");
    button.init(screen.matrix, screen.parent(), ButtonPlace, true);
    Ogre::PanelOverlayElement* panel = button.getPanel();
    EXPECT_EQ(Ogre::Vector4(64, 160, 192, 64),
              Ogre::Vector4(panel->getLeft(), panel->getTop(), panel->getWidth(), panel->getHeight()));
    EXPECT_EQ(screen.parent(), panel->getParent());
    // rfind with start 0 returns 0 only when the name begins with the prefix, so each panel's name
    // may carry a suffix after it.
    EXPECT_EQ(0u, panel->getName().rfind("UIButton/Panel", 0));

    // loadBackground gives the panel its own material in the "tempRes" group rather than a shared
    // one.
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(panel->getMaterialName(), "tempRes");
    ASSERT_TRUE(material) << "a clone in tempRes";
    const Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    EXPECT_FALSE(pass->getDepthCheckEnabled());
    EXPECT_FALSE(pass->getLightingEnabled());
    const Ogre::TextureUnitState* unit = pass->getTextureUnitState(0);
    EXPECT_EQ("UIButtonTest/Picture", unit->getTextureName());
    EXPECT_EQ(Ogre::TAM_CLAMP, unit->getTextureAddressingMode().u);
    EXPECT_EQ(Ogre::FO_NONE, unit->getTextureFiltering(Ogre::FT_MIP));
    EXPECT_EQ(Ogre::FO_LINEAR, unit->getTextureFiltering(Ogre::FT_MAG));
    button.destroy(nullptr);
}

TEST(UIButtonTest, TickBoxTogglesOnPressAndShowsItsState)
{
    Screen screen;
    ButtonRecorder recorder;
    UIButtonTick tick(&screen.metrics);
    tick.setBackgroundMaterial("BaseWhite");
    tick.init(screen.matrix, screen.parent(), ButtonPlace, true, true);
    tick.mListener = &recorder;
    // For a tick box the bands read 0 for ticked and active, 1 for unticked and active, 2 for
    // ticked and inactive, and 3 for unticked and inactive.
    EXPECT_EQ('0', band(tick)) << "ticked and active";

    // The press itself toggles the tick, so band 1 already appears at the press. Releasing off the
    // box keeps that band.
    EXPECT_EQ("11", run(tick, "P+ R-"));
    EXPECT_FALSE(tick.mTicked);
    EXPECT_EQ("pressed released ", recorder.calls) << "the release reports wherever the cursor is";
    // A press outside does not toggle, so the box stays unticked even though the release lands on
    // it.
    EXPECT_EQ("11", run(tick, "P- R+")) << "press outside, release on it";
    EXPECT_FALSE(tick.mTicked);

    tick.setActive(false);
    EXPECT_EQ('3', band(tick)) << "not ticked, inactive";
    // Resetting the texture coordinates by hand shows whether the next setActive rewrites them.
    tick.getPanel()->setUV(0, 0, 1, 1);
    tick.setActive(false);
    // setActive with the state the box already has leaves the panel untouched, so the hand-set
    // band 0 survives.
    EXPECT_EQ('0', band(tick)) << "no change, no new band";
    // Both bands stay at the hand-set 0, so neither the press nor the release repainted the panel.
    EXPECT_EQ("00", run(tick, "P+ R+")) << "an inactive box ignores the mouse";
    EXPECT_FALSE(tick.mTicked);
    tick.setActive(true);
    // Becoming active again repaints the box as unticked and active.
    EXPECT_EQ('1', band(tick));

    UIButtonTick inactive(&screen.metrics);
    inactive.setBackgroundMaterial("BaseWhite");
    inactive.init(screen.matrix, screen.parent(), ButtonPlace, true, false);
    EXPECT_EQ('2', band(inactive)) << "ticked, inactive";
    tick.destroy(nullptr);
    inactive.destroy(nullptr);
}
