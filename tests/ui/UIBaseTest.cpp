// The element registry (hide and show again exactly what was visible, destroy
// together), the design space and the cursor hit test, on overlay elements made
// without a window.
#include "support/OverlayFixture.h"
#include "ui/UIBase.h"

#include <OgreException.h>
#include <OgreOverlayManager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace OverlayFixture;

namespace
{
    class UIBaseTest : public ::testing::Test
    {
    protected:
        UIBaseTest() { ensure(); }
        // The tests reuse fixed element names, so each test's elements are destroyed before the
        // next one makes them again.
        ~UIBaseTest() override { base.destroy(nullptr); }

        Ogre::OverlayElement* make(const std::string& name)
        {
            // Arguments are width, height, left and top: a 10×10 panel at the origin.
            return base.createEmptyPanel("UIBaseTest/" + name, 10.0f, 10.0f, 0.0f, 0.0f);
        }

        std::string visibility(const std::vector<Ogre::OverlayElement*>& elements) const
        {
            std::string bits;
            for(Ogre::OverlayElement* e : elements)
                bits += e->isVisible() ? '1' : '0';
            return bits;
        }

        UIBase base;
    };
}

TEST_F(UIBaseTest, ShowRestoresExactlyWhatTheLastHideFoundVisible)
{
    Ogre::OverlayElement* a = make("a");
    Ogre::OverlayElement* b = make("b");
    EXPECT_EQ("11", visibility({a, b})) << "created shown";

    b->hide();
    base.setVisible(true);
    // No hide has recorded anything yet, so the show leaves b hidden.
    EXPECT_EQ("10", visibility({a, b})) << "a show before any hide touches nothing";

    base.setVisible(false);
    EXPECT_EQ("00", visibility({a, b}));
    Ogre::OverlayElement* c = make("c");
    base.setVisible(true);
    base.setVisible(true);
    // Only a was visible at the hide. b was already hidden, and c was never recorded, so it keeps
    // its own shown state. A repeated show restores the same set.
    EXPECT_EQ("101", visibility({a, b, c})) << "b was hidden by its owner; c came after the hide";

    base.setVisible(false);
    base.setVisible(false);
    base.setVisible(true);
    // The first hide recorded a, the second recorded nothing visible, and the show brings back
    // only what the latest hide found.
    EXPECT_EQ("000", visibility({a, b, c})) << "the second hide found everything hidden";
}

TEST_F(UIBaseTest, DestroyRemovesEveryElementOnce)
{
    make("x");
    base.createTextArea("UIBaseTest/text", 0.0f, 0.0f, 5.0f, 6.0f);
    base.destroy(nullptr);
    EXPECT_FALSE(exists("UIBaseTest/x"));
    EXPECT_FALSE(exists("UIBaseTest/text"));
    // A second destroy finds empty lists and does nothing. Afterwards the same object accepts new
    // elements under old names.
    base.destroy(nullptr);   // empty lists: nothing
    base.setVisible(false);
    make("x");   // the object can be filled again
    EXPECT_TRUE(exists("UIBaseTest/x"));
}

TEST_F(UIBaseTest, CreatorsWorkInPixelsAndAnUnknownMaterialLeavesNothingBehind)
{
    Ogre::OverlayElement* panel = base.createPanel("UIBaseTest/p", Ogre::Vector4(160, 80, 320, 128), "BaseWhite");
    EXPECT_EQ(Ogre::GMM_PIXELS, panel->getMetricsMode());
    // The rectangle is left, top, right, bottom in pixels: 320 − 160 = 160 wide and 128 − 80 = 48
    // high.
    EXPECT_EQ((std::vector<float>{160, 80, 160, 48}),
              (std::vector<float>{panel->getLeft(), panel->getTop(), panel->getWidth(), panel->getHeight()}));
    EXPECT_EQ("BaseWhite", panel->getMaterialName());
    EXPECT_TRUE(panel->isVisible());

    EXPECT_THROW(base.createPanel("UIBaseTest/bad", 1, 1, 0, 0, "UIBaseTest/NoSuchMaterial"), Ogre::Exception);
    EXPECT_FALSE(exists("UIBaseTest/bad")) << "the name stays free";
    // If the failed panel had been registered, this hide would reach a half-made element; only the
    // good panel is hidden.
    base.setVisible(false);   // and nothing half-made is registered
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(UIBaseTest, DesignSpaceMapsTo1024x768)
{
    const Ogre::Matrix4 screen = UIBase::screenMatrix(1024.0f, 768.0f);
    // A design unit is 1.6 pixels at 1024×768: 100, 50, 200, 80 become 160, 80, 320, 128.
    // designRect turns left, top, width, height into corners, giving the same rectangle.
    EXPECT_EQ(Ogre::Vector4(160, 80, 320, 128), UIBase::toPixels(screen, Ogre::Vector4(100, 50, 200, 80)));
    EXPECT_EQ(Ogre::Vector4(160, 80, 320, 128), UIBase::toPixels(screen, UIBase::designRect(100, 50, 100, 30)));
    EXPECT_FLOAT_EQ(768.0f, UIBase::viewportHeight(screen));
    EXPECT_FLOAT_EQ(19.5f, UIBase::charHeight(768.0f, 26.0f));
    const Ogre::Vector4 inset = UIBase::toPixels(screen, Ogre::Vector4(2, 2, 0, 0));
    // Zero corners stay zero, so a pure offset scales only its first two values: 2 becomes 3.2.
    EXPECT_EQ(Ogre::Vector4(3.2f, 3.2f, 0, 0), inset) << "a point offset has no far corner";
}

TEST_F(UIBaseTest, CursorOnEveryEdgeIsOverOnePixelFurtherIsNot)
{
    PixelMetrics metrics;
    UIBase widget(&metrics);
    Ogre::OverlayElement* panel = widget.createEmptyPanel("UIBaseTest/hit", 100.0f, 20.0f, 50.0f, 40.0f);
    struct Case
    {
        float x, y;
        bool over;
    };
    // The panel spans x 50 to 150 and y 40 to 60 with both edges inside, so 151, 61, 49 and 39 are
    // each one pixel out.
    const Case cases[] = {{50, 40, true},  {150, 60, true},  {150, 40, true}, {50, 60, true}, {100, 50, true},
                          {151, 50, false}, {100, 61, false}, {49, 50, false}, {100, 39, false}};
    for(const Case& c : cases)
        EXPECT_EQ(c.over, widget.isCursorOver(panel, Ogre::Vector2(c.x, c.y))) << c.x << ", " << c.y;
    EXPECT_FALSE(widget.isCursorOver(nullptr, Ogre::Vector2(60, 50)));
    widget.destroy(nullptr);
}

TEST(UIBaseCaption, OutsideTextNeverThrows)
{
    // A valid multi-byte sequence passes through unchanged. A stray 0xFF becomes one '?', and a
    // truncated sequence gives a '?' for each of its bytes.
    EXPECT_EQ("Jos\xC3\xA9", UIBase::toCaption("Jos\xC3\xA9").asUTF8());
    EXPECT_EQ("a?b", UIBase::toCaption("a\xFF" "b").asUTF8());
    EXPECT_EQ("x??", UIBase::toCaption("x\xE2\x82").asUTF8()) << "a sequence cut short";
}
