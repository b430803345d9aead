// The race display without a window: its textures from the sample pictures, the
// layout of every element for a viewport size, the signals that show and hide
// them, the message scroller and the position strip.
#include "race/UIRace.h"

#include "SampleHud.h"
#include "support/EngineRoot.h"
#include "support/NamedTextures.h"
#include "support/OverlayFixture.h"
#include "support/RaceState.h"
#include "support/SampleData.h"

#include <OgreMaterialManager.h>
#include <OgreOverlayManager.h>
#include <OgrePanelOverlayElement.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>
#include <OgreTextAreaOverlayElement.h>
#include <OgreTextureUnitState.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
    Ogre::OverlayElement* element(const std::string& name)
    {
        return Ogre::OverlayManager::getSingleton().getOverlayElement(name);
    }

    Ogre::Vector4 rectOf(const std::string& name)
    {
        const Ogre::OverlayElement* e = element(name);
        return {e->getLeft(), e->getTop(), e->getWidth(), e->getHeight()};
    }

    Ogre::Vector4 uvOf(const std::string& name)
    {
        Ogre::Real u1, v1, u2, v2;
        static_cast<Ogre::PanelOverlayElement*>(element(name))->getUV(u1, v1, u2, v2);
        return {u1, v1, u2, v2};
    }

    void expectNear(const Ogre::Vector4& expected, const Ogre::Vector4& actual, const std::string& what)
    {
        for(size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(expected[i], actual[i], 0.01f) << what << " [" << i << "]";
    }

    const std::string Lights[] = {"ReadyL", "ReadyC", "ReadyR", "SetL", "SetC", "SetR", "GoL", "GoC", "GoR"};

    // The display of a race on the sample world: its packs, its catalogue (the
    // global keys can be changed), a fresh "tempRes" and a screen to hang on.
    class Display
    {
    public:
        explicit Display(const std::map<std::string, std::string>& keys = {}, float width = 640.0f,
                         float height = 480.0f)
            : race(keys), screen(width, height), display(race.context())
        {
            OverlayFixture::ensure();
            Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
            for(const char* base : {"Test/DiffuseTransparent", "Test/DiffuseTransparentAnimated", "Test/Color"})
            {
                if(!materials.resourceExists(base, Ogre::RGN_DEFAULT))
                    materials.create(base, Ogre::RGN_DEFAULT)->getTechnique(0)->getPass(0)->createTextureUnitState();
            }
            EngineRoot::dropGroup("tempRes");
            Ogre::ResourceGroupManager::getSingleton().createResourceGroup("tempRes", true);
            for(const char* pack : {"data.pf", "gameshell.pf"})
                race.data.dir().write(pack, sampleDataDir().read(pack));
            race.state.initOriginalData();
            display.load(screen.parent(), width, height, race.state);
        }
        ~Display() { display.destroy(nullptr); }

        RaceState race;
        OverlayFixture::Screen screen;
        UIRace display;
    };
}

TEST(UIRaceTest, LoadLaysTheDisplayOutAt640x480AndLeavesItHidden)
{
    Display d;
    ASSERT_TRUE(d.display.isLoaded());
    // Square signs a tenth of the width; the text centred on the paused panel.
    expectNear({288.0f, 208.0f, 64.0f, 64.0f}, rectOf("PausedPanel"), "PausedPanel");
    auto* paused = static_cast<Ogre::TextAreaOverlayElement*>(element("PausedTextBox"));
    EXPECT_EQ(paused->getParent(), element("PausedPanel"));
    expectNear({32.0f, 23.5625f, 0.0f, 16.875f}, rectOf("PausedTextBox"), "PausedTextBox");
    // H x 36 / 1024 = 16.875; the engine keeps pixel character heights whole.
    EXPECT_FLOAT_EQ(16.0f, paused->getCharHeight());
    EXPECT_EQ("PAUSED", paused->getCaption().asUTF8());
    EXPECT_EQ(Ogre::TextAreaOverlayElement::Center, paused->getAlignment());
    EXPECT_EQ(Ogre::ColourValue::Black, paused->getColour());
    expectNear({640.0f / 3.0f, 208.0f, 64.0f, 64.0f}, rectOf("FinishSignPanel"), "FinishSignPanel");
    expectNear({600.0f, 0.0f, 40.0f, 30.0f}, rectOf("CheatSticky"), "CheatSticky");
    expectNear({0.0f, 1.2f, 640.0f / 7.5f, 1.2f}, rectOf("MiscTextBox"), "MiscTextBox");
    expectNear({640.0f, 1.2f, 640.0f / 7.5f, 1.2f}, rectOf("MiscTextBoxRight"), "MiscTextBoxRight");
    const float tops[] = {17.2f, 33.2f, 49.2f, 65.2f, 81.2f};
    for(unsigned int i = 0; i < UIRace::MessageLines; ++i)
    {
        auto* line = static_cast<Ogre::TextAreaOverlayElement*>(element("MiscTextBox" + std::to_string(i)));
        EXPECT_NEAR(tops[i], line->getTop(), 0.001f) << i;
        EXPECT_FLOAT_EQ(7.0f, line->getCharHeight()) << i;   // H x 16 / 1024 = 7.5
    }
    // The sample's lights stand in a row: (40, 40, 200, 200) of the half design space.
    expectNear({180.0f, 20.0f, 80.0f, 80.0f}, rectOf("BeforeStartReadyL"), "ready left");
    expectNear({0.0f, 0.0f, 1.0f, 1.0f}, uvOf("BeforeStartReadyL"), "ready left UV");
    // The set stage's centre light takes the ready stage's regions.
    expectNear(rectOf("BeforeStartReadyC"), rectOf("BeforeStartSetC"), "set centre");
    EXPECT_EQ("Test/BeforeStartSetC", element("BeforeStartSetC")->getMaterialName());
    // The player's icon in the middle of the strip.
    expectNear({640.0f / 3.0f + 640.0f / 18.0f, 33.163f / 20.0f, 35.556f, 14.924f}, rectOf("DashboardCar0"),
               "DashboardCar0");
    expectNear({0.0f, 420.306f, 640.0f, 33.163f}, rectOf("DashboardPosition"), "DashboardPosition");
    expectNear({0.0f, 0.0f, 10.0f, 1.0f}, uvOf("DashboardPosition"), "the strip's picture repeats");

    for(const std::string& light : Lights)
    {
        EXPECT_EQ(d.screen.parent(), element("BeforeStart" + light)->getParent()) << light;
        EXPECT_FALSE(element("BeforeStart" + light)->isVisible()) << light;
    }
    for(const char* hidden : {"PausedPanel", "FinishSignPanel", "MiscTextBox", "MiscTextBoxRight", "MiscTextBox0",
                              "MiscTextBox4", "CheatSticky", "DashboardCar1", "DashboardCar11"})
        EXPECT_FALSE(element(hidden)->isVisible()) << hidden;
    EXPECT_TRUE(element("PausedTextBox")->isVisible());
    EXPECT_TRUE(element("DashboardCar0")->isVisible());
    EXPECT_EQ("", d.display.getStartText());
    EXPECT_FALSE(d.display.isPausedShown());
}

TEST(UIRaceTest, StartLightRegionsFollowTheViewport)
{
    // At 1024 x 768 a design unit of the half space is 0.8 pixels, shifted by 256.
    Display d({}, 1024.0f, 768.0f);
    expectNear({288.0f, 32.0f, 128.0f, 128.0f}, rectOf("BeforeStartReadyL"), "ready left");
    expectNear({448.0f, 32.0f, 128.0f, 128.0f}, rectOf("BeforeStartGoC"), "go centre");
    expectNear({460.8f, 332.8f, 102.4f, 102.4f}, rectOf("PausedPanel"), "PausedPanel");
    const float tops[] = {17.92f, 33.92f, 49.92f, 65.92f, 81.92f};
    for(unsigned int i = 0; i < UIRace::MessageLines; ++i)
        EXPECT_NEAR(tops[i], element("MiscTextBox" + std::to_string(i))->getTop(), 0.001f) << i;
}

TEST(UIRaceTest, StagesShowTheirLightsAndAddUpUntilHidden)
{
    Display d;
    d.display.showBeforeStart1();
    EXPECT_EQ("READY", d.display.getStartText());
    for(const char* light : {"ReadyL", "ReadyC", "ReadyR"})
        EXPECT_TRUE(element(std::string("BeforeStart") + light)->isVisible()) << light;
    d.display.showBeforeStart2();
    EXPECT_EQ("READY  SET", d.display.getStartText());
    unsigned int shown = 0;
    for(const std::string& light : Lights)
        shown += element("BeforeStart" + light)->isVisible() ? 1 : 0;
    EXPECT_EQ(6u, shown);
    d.display.hideAllStart();
    d.display.showBeforeStart3();
    EXPECT_EQ("GO!", d.display.getStartText());
    EXPECT_TRUE(element("BeforeStartGoR")->isVisible());
    d.display.hideAllStart();
    EXPECT_EQ("", d.display.getStartText());
}

TEST(UIRaceTest, FinishSignAndCheatIconPickTheirPictures)
{
    Display d;
    const struct
    {
        unsigned int position;
        const char* material;
    } signs[] = {{1, "Test/FinishSign1"}, {2, "Test/FinishSign2"}, {3, "Test/FinishSign3"}, {4, "Test/FinishSign4"},
                 {7, "Test/FinishSign4"}, {0, "Test/FinishSign4"}};
    for(const auto& s : signs)
    {
        d.display.setVisibleFinishSign(true, s.position);
        EXPECT_TRUE(d.display.isFinishSignShown()) << s.position;
        EXPECT_EQ(s.material, element("FinishSignPanel")->getMaterialName()) << s.position;
    }
    d.display.setVisibleFinishSign(false, 2);
    EXPECT_FALSE(d.display.isFinishSignShown());
    EXPECT_EQ("Test/FinishSign4", element("FinishSignPanel")->getMaterialName());

    const struct
    {
        InputKeyMapping key;
        const char* material;
    } cheats[] = {{CheatSticky, "Test/CheatSticky"}, {CheatSpider, "Test/CheatSpider"},
                  {CheatICBM, "Test/CheatICBM"},     {CheatApollo, "Test/CheatApollo"},
                  {CheatLunar, "Test/CheatLunar"},   {CheatJump, "Test/CheatJump"},
                  {CheatHover, "Test/CheatHover"},   {CheatGlider, "Test/CheatGlider"},
                  // Nitro is no cheat: the icon shows what it showed.
                  {static_cast<InputKeyMapping>(10), "Test/CheatGlider"}};
    for(const auto& c : cheats)
    {
        d.display.setVisibleCheat(true, c.key);
        EXPECT_TRUE(d.display.isCheatShown()) << c.key;
        EXPECT_EQ(c.material, element("CheatSticky")->getMaterialName()) << c.key;
    }
    d.display.setVisibleCheat(false, CheatSticky);
    EXPECT_FALSE(d.display.isCheatShown());

    d.display.setShowPausedPanel(true);
    EXPECT_TRUE(d.display.isPausedShown());
    d.display.setShowPausedPanel(false);
    EXPECT_FALSE(d.display.isPausedShown());
}

TEST(UIRaceTest, MessagesScrollDownAndFillFromTheTopAfterAClear)
{
    const std::string texts[] = {"A", "B", "C", "D", "E", "F"};
    const Ogre::ColourValue colours[] = {Ogre::ColourValue::Red,   Ogre::ColourValue::Green, Ogre::ColourValue::Blue,
                                         Ogre::ColourValue::White, Ogre::ColourValue::Black,
                                         Ogre::ColourValue(1.0f, 1.0f, 0.0f)};
    {
        // Before load nothing happens.
        RaceState race;
        UIRace unloaded(race.context());
        unloaded.addMiscPanelText("A", Ogre::ColourValue::Red);
        EXPECT_EQ("", unloaded.getMessage(0));
    }
    Display d;
    d.display.addMiscPanelText("old", Ogre::ColourValue::White);
    d.display.clearMiscPanelText();
    for(unsigned int i = 0; i < 2; ++i)
        d.display.addMiscPanelText(texts[i], colours[i]);
    EXPECT_EQ("B", d.display.getMessage(0));
    EXPECT_EQ("A", d.display.getMessage(1));
    EXPECT_EQ("", d.display.getMessage(2)) << "the old line stays hidden below the new ones";
    for(unsigned int i = 2; i < 6; ++i)
        d.display.addMiscPanelText(texts[i], colours[i]);
    for(unsigned int line = 0; line < UIRace::MessageLines; ++line)
    {
        EXPECT_EQ(texts[5 - line], d.display.getMessage(line)) << line;
        EXPECT_EQ(colours[5 - line], d.display.getMessageColour(line)) << line;
    }
    d.display.clearMiscPanelText();
    for(unsigned int line = 0; line < UIRace::MessageLines; ++line)
        EXPECT_EQ("", d.display.getMessage(line)) << line;

    d.display.setMiscText("01:23.45", Ogre::ColourValue::Red);
    EXPECT_FALSE(d.display.isMiscTextShown());
    d.display.setShowMiscText(true);
    EXPECT_EQ("01:23.45", d.display.getMiscText());
    EXPECT_EQ(Ogre::ColourValue::Red, static_cast<Ogre::TextAreaOverlayElement*>(element("MiscTextBox"))->getColour());
}

TEST(UIRaceTest, HudTexturesComeFromTheirFiles)
{
    Display d;
    auto& textures = static_cast<NamedTextureManager&>(Ogre::TextureManager::getSingleton());
    const auto colour = [&textures](const std::string& texture) {
        const Ogre::ColourValue c = textures.mImages.at(texture).getColourAt(0, 0, 0);
        return std::array<int, 3>{int(c.r * 255.0f + 0.5f), int(c.g * 255.0f + 0.5f), int(c.b * 255.0f + 0.5f)};
    };
    const struct
    {
        const char* texture;
        const char* folder;
        const char* file;
    } cases[] = {
        {"OriginalCheatICBM", "data/misc/cheats", "icbm_m_4.tex"},
        {"OriginalStartReadyC", "data/misc/startlights", "ready_centre_m_2.tex"},
        {"OriginalStartSetC", "data/misc/startlights", "ready_centre_m_2.tex"},
        {"OriginalStartGoR", "data/misc/startlights", "go_right_m_2.tex"},
        {"OriginalDash", "data/misc/dashes", "max_dash.tga"},
        {"OriginalDashPosition", "data/misc/dashes", "max_m_3.tex"},
        {"OriginalTacho", "data/misc/tachos", "frantic_1024x768_m_1.tex"},
        {"OriginalFont", "data/misc", "font_set_1_m_1.tex"},
        {"OriginalPaused", "data/misc", "paused_bg.tga"},
        {"OriginalFinished1", "data/misc", "1_m_1.tex"},
        {"OriginalFinished4", "data/misc", "4_m_1.tex"},
    };
    for(const auto& c : cases)
    {
        ASSERT_TRUE(textures.resourceExists(c.texture, "tempRes")) << c.texture;
        EXPECT_EQ(SampleHud::colourOf(c.folder, c.file), colour(c.texture)) << c.texture;
    }
    // The materials show them.
    const Ogre::MaterialPtr paused = Ogre::MaterialManager::getSingleton().getByName("Test/Paused", "tempRes");
    ASSERT_TRUE(paused);
    EXPECT_EQ("OriginalPaused", paused->getTechnique(0)->getPass(0)->getTextureUnitState(0)->getTextureName());
    EXPECT_FALSE(paused->getTechnique(0)->getPass(0)->getDepthCheckEnabled());
    EXPECT_EQ("chroma_car0_1s.bmp", Ogre::MaterialManager::getSingleton()
                                        .getByName("Test/car0_1s.bmp", "tempRes")
                                        ->getTechnique(0)
                                        ->getPass(0)
                                        ->getTextureUnitState(0)
                                        ->getTextureName());

    // A pack without the pictures: no textures, and loading goes on.
    EngineRoot::dropGroup("tempRes");
    Ogre::ResourceGroupManager::getSingleton().createResourceGroup("tempRes", true);
    PFWriter empty;
    empty.addFile("", "readme.txt", "no pictures");
    d.race.data.dir().write("data.pf", empty);
    d.race.state.initOriginalData();
    EXPECT_NO_THROW(d.display.loadMisc(d.race.state, d.race.state.getPFLoaderData()));
    EXPECT_FALSE(textures.resourceExists("OriginalPaused", "tempRes"));
}

TEST(UIRaceTest, PictureFileNamesAreDerivedFromTheSettings)
{
    const struct
    {
        const char* value;
        const char* suffix;
        const char* file;
    } cases[] = {
        {"frantic_1024x768.tex", "_m_1.tex", "frantic_1024x768_m_1.tex"},
        {"Max.TEX", "_m_3.tex", "max_m_3.tex"},
        {"ÄB_Dash.tga", "_m_1.tex", "Äb_dash_m_1.tex"},   // only A to Z are lowered
        {"abc", "_m_3.tex", "abc_m_3.tex"},             // too short to lose a suffix
        {"", "_m_3.tex", "_m_3.tex"},
    };
    for(const auto& c : cases)
        EXPECT_EQ(c.file, UIRace::hudFileName(c.value, c.suffix)) << c.value;
}

TEST(UIRaceTest, ComputerCarsStandOnTheStripByTheirDistanceToThePlayer)
{
    const float W = 640.0f, g = W / 18.0f + W / 3.0f;
    const struct
    {
        unsigned int playerLap;
        float playerPosition;
        unsigned int carLap;
        float carPosition;
        bool shown;
        float left;
    } cases[] = {
        {2, 0.9f, 3, 0.1f, true, 1.2f * g},   // 0.2 laps ahead
        {2, 0.1f, 1, 0.6f, true, 0.5f * g},   // 0.5 laps behind
        {2, 0.5f, 2, 0.5f, true, g},          // level: over the player's icon
        {2, 0.5f, 4, 0.1f, false, 0.0f},      // two laps ahead
        {3, 0.5f, 1, 0.9f, false, 0.0f},      // more than a lap behind
    };
    Display d;
    for(const auto& c : cases)
    {
        float left = -1.0f;
        EXPECT_EQ(c.shown, UIRace::stripLeft(W, c.playerLap, c.playerPosition, c.carLap, c.carPosition, left));
        if(c.shown)
        {
            EXPECT_NEAR(c.left, left, 0.01f);
        }
        d.display.hideAIDashboardCars();
        d.display.setDashCarPos(4, c.playerLap, c.playerPosition, c.carLap, c.carPosition);
        EXPECT_EQ(c.shown, element("DashboardCar5")->isVisible());
        if(c.shown)
        {
            EXPECT_NEAR(c.left, element("DashboardCar5")->getLeft(), 0.01f);
        }
    }
    // Index 11 is no computer car.
    d.display.setDashCarPos(11, 2, 0.5f, 2, 0.5f);
    d.display.setAIDashBoardSkin(d.race.state, 11, "cyber");
    d.display.setAIDashBoardSkin(d.race.state, 0, "cyber");
    EXPECT_EQ("Test/car0_1s.bmp", element("DashboardCar1")->getMaterialName());
}

TEST(UIRaceTest, IconsWithoutMaterialOrSharedByCharactersStillLoad)
{
    // Only one available character, with an icon of its own: the default icon
    // (the player's without a character, and any unknown character's) has no material.
    std::unique_ptr<Display> d;
    ASSERT_NO_THROW(d = std::make_unique<Display>(std::map<std::string, std::string>{{"available characters", "{cyber}"}}));
    EXPECT_EQ("BaseWhite", element("DashboardCar0")->getMaterialName());
    d->display.setAIDashBoardSkin(d->race.state, 3, "somebody unknown");
    EXPECT_EQ("BaseWhite", element("DashboardCar4")->getMaterialName());
    d->display.setAIDashBoardSkin(d->race.state, 3, "cyber");
    EXPECT_EQ("Test/car0_1s.bmp", element("DashboardCar4")->getMaterialName());
    d.reset();

    // Characters that share an icon share its material.
    ASSERT_NO_THROW(d = std::make_unique<Display>(
                        std::map<std::string, std::string>{{"available characters", "{frantic,nobody,nobody2}"}}));
    d->display.setPlayerDashBoardSkin(d->race.state);
    EXPECT_EQ("Test/car0_0s.bmp", element("DashboardCar0")->getMaterialName());
}

TEST(UIRaceTest, TheMirrorPanelSitsAtTheTopCentreAndTakesItsMaterialHidden)
{
    // A quarter of the width and a tenth of the height, centred, a fortieth down.
    expectNear({384.0f, 19.2f, 256.0f, 76.8f}, UIRace::rearViewMirrorPanelRect(1024.0f, 768.0f), "1024 x 768");
    expectNear({240.0f, 12.0f, 160.0f, 48.0f}, UIRace::rearViewMirrorPanelRect(640.0f, 480.0f), "640 x 480");

    Display d({}, 1024.0f, 768.0f);
    // Before the panel exists its calls change nothing.
    d.display.setRearViewMirrorPanelShow(true);
    d.display.setRearViewMirrorPanelMaterial("BaseWhite");
    EXPECT_FALSE(d.display.isRearViewMirrorPanelShown());

    // Without the mirror: a hidden white panel, which can still be shown white.
    d.display.createRearViewMirrorPanel(d.screen.parent(), 1024.0f, 768.0f, false);
    expectNear({384.0f, 19.2f, 256.0f, 76.8f}, rectOf("MirrorPanel"), "MirrorPanel");
    expectNear({0.0f, 0.0f, 1.0f, 1.0f}, uvOf("MirrorPanel"), "MirrorPanel UV");
    EXPECT_EQ(d.screen.parent(), element("MirrorPanel")->getParent());
    EXPECT_EQ("BaseWhite", element("MirrorPanel")->getMaterialName());
    EXPECT_FALSE(d.display.isRearViewMirrorPanelShown());
    d.display.setRearViewMirrorPanelShow(true);
    EXPECT_TRUE(d.display.isRearViewMirrorPanelShown());
    // A new material always hides the panel.
    d.display.setRearViewMirrorPanelMaterial("Test/Color");
    EXPECT_EQ("Test/Color", element("MirrorPanel")->getMaterialName());
    EXPECT_FALSE(d.display.isRearViewMirrorPanelShown());
    // The display's hiding and showing around the race picture keeps the panel's state.
    d.display.setRearViewMirrorPanelShow(true);
    d.display.setVisible(false);
    EXPECT_FALSE(d.display.isRearViewMirrorPanelShown());
    d.display.setVisible(true);
    EXPECT_TRUE(d.display.isRearViewMirrorPanelShown());

    // Gone with the display: later calls reach nothing.
    d.display.destroy(nullptr);
    EXPECT_FALSE(Ogre::OverlayManager::getSingleton().hasOverlayElement("MirrorPanel"));
    d.display.setRearViewMirrorPanelShow(true);
    d.display.setRearViewMirrorPanelMaterial("BaseWhite");
    EXPECT_FALSE(d.display.isRearViewMirrorPanelShown());
}

TEST(UIRaceTest, WithTheMirrorOnButNoMirrorTextureThePanelStaysHiddenAndWhite)
{
    Display d({}, 640.0f, 480.0f);
    d.display.createRearViewMirrorPanel(d.screen.parent(), 640.0f, 480.0f, true);
    EXPECT_EQ("BaseWhite", element("MirrorPanel")->getMaterialName());
    EXPECT_FALSE(d.display.isRearViewMirrorPanelShown());
}
