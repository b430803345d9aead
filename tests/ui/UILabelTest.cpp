// The label's answers to the mouse in each of its states, and its colours.
#include "support/OverlayFixture.h"
#include "ui/UILabel.h"

#include <OgreTextAreaOverlayElement.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace OverlayFixture;

namespace
{
    // Records each report as a word and a space, so a sequence compares as one string.
    struct LabelRecorder : UILabelOnAction
    {
        void onLabelPressed(UILabel*) override { calls += "pressed "; }
        void onLabelReleased(UILabel*) override { calls += "released "; }
        void onLabelOver(UILabel*) override { calls += "over "; }
        std::string calls;
    };

    // The label's text area: 100 x 20 pixels at (50, 40), as a screen sets it.
    const Ogre::Vector2 OnLabel(60.0f, 50.0f), OffLabel(300.0f, 300.0f);

    // Maps the text colour to 'w' for white, 'g' for the inactive grey, 'd' for the disabled
    // colour and '?' for anything else. White is checked first, so it wins if either constant
    // equals white.
    char colourOf(const UILabel& label)
    {
        const Ogre::ColourValue c = label.mTextArea->getColour();
        if(c == Ogre::ColourValue::White)
            return 'w';
        if(c == UILabel::mInactiveLabel)
            return 'g';
        return c == UILabel::mDisabledLabel ? 'd' : '?';
    }

    class UILabelTest : public ::testing::Test
    {
    protected:
        // The label takes the screen's metrics, which works because screen is declared, and so
        // constructed, before label.
        UILabelTest() : label(&screen.metrics)
        {
            label.init(0.0f, 0.0f, 50.0f, 40.0f);
            // The text area is sized by hand to 100 x 20 at (50, 40), so (60, 50) falls on it and
            // (300, 300) does not.
            label.mTextArea->setDimensions(100.0f, 20.0f);
            label.mTextArea->setCaption("Single Race");
            // Starting unfixed lets hover and clicks change the colour.
            label.setFixed(false);
            label.mListener = &recorder;
        }
        ~UILabelTest() override { label.destroy(nullptr); }

        // Steps: P press, R release, M move; + on the label, - off it.
        void run(const std::string& steps)
        {
            std::istringstream in(steps);
            std::string step;
            while(in >> step)
            {
                const Ogre::Vector2 at = step[1] == '+' ? OnLabel : OffLabel;
                if(step[0] == 'P')
                    label.mousePressed(at);
                else if(step[0] == 'R')
                    label.mouseReleased(at);
                else
                    label.mouseMoved(at);
            }
        }

        Screen screen;
        LabelRecorder recorder;
        UILabel label;
    };
}

TEST_F(UILabelTest, MouseInEachState)
{
    struct Case
    {
        const char* what;
        bool active, fixed, visible;
        const char* steps;
        const char* calls;
        char colour;
    };
    // Across these cases, hovering turns the label white and a release turns it back to grey,
    // while a press alone leaves the colour as it was. A disabled label shows 'd'. A fixed label
    // stays white and reports nothing, and a hidden one reports nothing.
    const Case cases[] = {
        {"hover reports once per entry", true, false, true, "M+ M+ M- M+", "over over ", 'w'},
        {"click", true, false, true, "P+ R+", "pressed released ", 'g'},
        {"a press does not change the colour", true, false, true, "P+", "pressed ", 'g'},
        {"press, move off, release anywhere", true, false, true, "P+ M- R-", "pressed released ", 'g'},
        {"press outside, release on it", true, false, true, "P- R+", "", 'g'},
        {"a release without a press", true, false, true, "R+ R+", "", 'g'},
        {"disabled", false, false, true, "M+ P+ R+", "", 'd'},
        {"fixed", true, true, true, "M+ P+ R+ M-", "", 'w'},
        {"hidden", true, false, false, "M+ P+ R+", "", 'g'},
    };
    for(const Case& c : cases)
    {
        if(!c.active)
            label.setActive(false);
        if(c.fixed)
            label.setFixed(true);
        c.visible ? label.show() : label.hide();
        // The calls are cleared after the setup, so only the steps' reports count.
        recorder.calls.clear();
        run(c.steps);
        EXPECT_EQ(c.calls, recorder.calls) << c.what;
        EXPECT_EQ(c.colour, colourOf(label)) << c.what;
        EXPECT_EQ(c.visible, label.mTextArea->isVisible()) << c.what;
        // Back to a plain label for the next case.
        run("R- M-");
        label.setActive(true);
        label.setFixed(false);
        label.show();
    }
}

TEST_F(UILabelTest, ColourFollowsTheLastOfActiveFixedMoveAndRelease)
{
    // The colour follows whichever of setActive and setFixed came last: unfixing a disabled label
    // gives grey, not the disabled colour.
    label.setActive(false);
    label.setFixed(false);
    EXPECT_EQ('g', colourOf(label)) << "unfixing a disabled label gives the normal grey";
    label.setFixed(true);
    label.setActive(true);
    EXPECT_EQ('g', colourOf(label)) << "enabling a fixed label gives the normal grey";
    EXPECT_TRUE(label.isFixed()) << "and it stays fixed";

    label.setFixed(false);
    // With no listener, the press and hover still change state, and the later release reports
    // because the press was recorded.
    label.mListener = nullptr;
    run("P+ M+");
    EXPECT_EQ('w', colourOf(label)) << "without a listener the state still changes";
    label.mListener = &recorder;
    run("R-");
    EXPECT_EQ("released ", recorder.calls) << "the press counted without a listener";
}

TEST(UILabelNames, EveryLabelHasItsOwnTextArea)
{
    ensure();
    // These labels are default-constructed. Each already has a distinct text-area name with the
    // shared prefix before init.
    UILabel a, b;
    EXPECT_EQ(0u, a.mTextAreaName.rfind("UILabel/TextArea", 0));
    EXPECT_NE(a.mTextAreaName, b.mTextAreaName);
    // init creates the text area under that name, and destroy removes it again.
    a.init(0, 0, 0, 0);
    EXPECT_TRUE(exists(a.mTextAreaName));
    EXPECT_EQ(UIBase::CaptionFont, a.mTextArea->getFont()->getName());
    a.destroy(nullptr);
    EXPECT_FALSE(exists(a.mTextAreaName));
}
