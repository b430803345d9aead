// The race display without a window: its textures from the sample pictures, the
// layout of every element for a viewport size, the signals that show and hide
// them, the message scroller, the position strip, the dashboard with its
// readouts, and the tachometer needle and steering pointer in a scene manager
// made here.
#include "race/UIRace.h"

#include "SampleHud.h"
#include "SampleWorld.h"
#include "app/GameModeSwitcher.h"
#include "state/STRLoader.h"
#include "support/DebugScene.h"
#include "support/EngineRoot.h"
#include "support/NamedTextures.h"
#include "support/OverlayFixture.h"
#include "support/RaceState.h"
#include "support/RecordingModes.h"
#include "support/SampleData.h"
#include "vehicles/KWPlayerCar.h"

#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreOverlayManager.h>
#include <OgrePanelOverlayElement.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreTextAreaOverlayElement.h>
#include <OgreTextureUnitState.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // Looks an element up in the global overlay manager by its name; Ogre throws for a name that
    // was never created, so a missing element ends the test with an exception rather than a failed
    // expectation.
    Ogre::OverlayElement* element(const std::string& name)
    {
        return Ogre::OverlayManager::getSingleton().getOverlayElement(name);
    }

    // Packs the element's left, top, width and height in that order, the order every expected
    // rectangle below is written in.
    Ogre::Vector4 rectOf(const std::string& name)
    {
        const Ogre::OverlayElement* e = element(name);
        return {e->getLeft(), e->getTop(), e->getWidth(), e->getHeight()};
    }

    // Every name passed here is a panel, which the unchecked cast needs; the result is (u1, v1,
    // u2, v2), left and top corner first.
    Ogre::Vector4 uvOf(const std::string& name)
    {
        Ogre::Real u1, v1, u2, v2;
        static_cast<Ogre::PanelOverlayElement*>(element(name))->getUV(u1, v1, u2, v2);
        return {u1, v1, u2, v2};
    }

    // Compares the four components one by one with an absolute tolerance of 0.01, and tags each
    // failure with the element's name and the component's index.
    void expectNear(const Ogre::Vector4& expected, const Ogre::Vector4& actual, const std::string& what)
    {
        for(size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(expected[i], actual[i], 0.01f) << what << " [" << i << "]";
    }

    // The nine start lights, three per stage (ready, set, go) at left, centre and right; their
    // overlay elements carry the prefix "BeforeStart".
    const std::string Lights[] = {"ReadyL", "ReadyC", "ReadyR", "SetL", "SetC", "SetR", "GoL", "GoC", "GoR"};

    // How a display is made beyond the sample world: a section of racecrud text
    // added after the sample's (its keys replace the sample's), the kind of
    // race, and a scene manager for the needle and the pointer.
    struct DisplaySetup
    {
        std::string racecrud;
        GameMode mode = RaceSingle;
        // Left null, the constructor skips initTachoNeedleAndPointer, so the needle and pointer
        // calls have nothing to move.
        Ogre::SceneManager* scene = nullptr;
        float width = 640.0f, height = 480.0f;
    };

    // The display of a race on the sample world: its packs, its catalogue (the
    // global keys can be changed), a fresh "tempRes" and a screen to hang on.
    // The player drives the sample's first character, "frantic".
    class Display
    {
    public:
        // Only keys and a size: no extra racecrud, a single race and no scene manager.
        explicit Display(const std::map<std::string, std::string>& keys = {}, float width = 640.0f,
                         float height = 480.0f)
            : Display(keys, DisplaySetup{"", RaceSingle, nullptr, width, height})
        {
        }
        // The same setup with the catalogue's global keys left as the sample has them.
        explicit Display(const DisplaySetup& setup) : Display({}, setup) {}
        // Members are built in declaration order: journal before modes, and race and modes before
        // makeSwitcher uses them. The display takes the switcher's context when there is one,
        // otherwise the race's own.
        Display(const std::map<std::string, std::string>& keys, const DisplaySetup& setup)
            : race(keys), modes(journal), switcher(makeSwitcher(setup.mode)), screen(setup.width, setup.height),
              display(switcher ? switcher->getContext() : race.context())
        {
            // The overlay system has to exist before any material or element is made below.
            OverlayFixture::ensure();
            Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
            // Creates each base material only when it is missing, because Ogre throws on a second
            // create of the same name; each gets one texture unit on its first pass.
            for(const char* base : {"Test/DiffuseTransparent", "Test/DiffuseTransparentAnimated", "Test/Color"})
            {
                if(!materials.resourceExists(base, Ogre::RGN_DEFAULT))
                    materials.create(base, Ogre::RGN_DEFAULT)->getTechnique(0)->getPass(0)->createTextureUnitState();
            }
            // Drops and recreates "tempRes", so a display never finds textures or materials left
            // by an earlier test; the true puts the group in the global pool.
            EngineRoot::dropGroup("tempRes");
            Ogre::ResourceGroupManager::getSingleton().createResourceGroup("tempRes", true);
            // Copies the sample's two packs unchanged into the race's data directory.
            for(const char* pack : {"data.pf", "gameshell.pf"})
                race.data.dir().write(pack, sampleDataDir().read(pack));
            // A store pack is written only when extra racecrud is given; its racecrud is the
            // sample's text followed by the setup's, together with the sample's kartwell text and
            // the loader's key.
            if(!setup.racecrud.empty())
            {
                PFWriter store;
                store.addFile("", "readme.txt", "store.pf");
                SampleWorld::addStore(store, STRLoader::getKey(), SampleWorld::kartwellText(),
                                      SampleWorld::racecrudText() + setup.racecrud);
                race.data.dir().write("store.pf", store);
            }
            // Reads the packs just written; it must come after them, or the state would not see
            // the store pack or the sample data.
            race.state.initOriginalData();
            // Set before load, so the dashboard, the tachometer ("TachoFrantic") and the player's
            // icon are those of "frantic".
            race.state.getPlayerCar().setCharacterName("frantic");
            // With a scene manager, the needle and pointer are made in it before the overlay
            // elements are loaded.
            if(setup.scene)
                display.initTachoNeedleAndPointer(setup.scene, race.state, setup.width, setup.height);
            display.load(screen.parent(), setup.width, setup.height, race.state);
        }
        // Destroying the display removes its overlay elements (the mirror test checks that
        // "MirrorPanel" is gone), so the next Display can create the same names again.
        ~Display() { display.destroy(nullptr); }

        RaceState race;
        RecordingModes::Journal journal;
        RecordingModes::Factory modes;
        std::unique_ptr<GameModeSwitcher> switcher;
        OverlayFixture::Screen screen;
        UIRace display;

    private:
        // Only a time trial needs a switcher: the display asks it for the kind of race.
        std::unique_ptr<GameModeSwitcher> makeSwitcher(GameMode mode)
        {
            // A single race gets no switcher; display then falls back to race.context().
            if(mode == RaceSingle)
                return nullptr;
            // The engine is prepared before the switcher is built on the race's context and the
            // recording modes.
            DebugScene::prepareEngine();
            auto made = std::make_unique<GameModeSwitcher>(race.context(), modes);
            // The switch is followed by frameEnded; the time-trial test then reads the mode back
            // through getMode.
            made->switchMode(mode);
            made->frameEnded();
            return made;
        }
    };

    // Replaces keys of the player's dash parameters.
    std::string dashKeys(const std::vector<std::pair<std::string, std::string>>& keys)
    {
        // Writes CRLF lines under the player's section, e.g. {{"pickup hack", "1"}} gives
        // "[frantic dash parameters]\r\npickup hack = 1\r\n"; it is used as racecrud appended
        // after the sample's.
        std::string text = "[frantic dash parameters]\r\n";
        for(const auto& [key, value] : keys)
            text += key + " = " + value + "\r\n";
        return text;
    }

    // Only the element's own visibility flag; a visible child of a hidden panel still counts as
    // shown.
    bool shown(const std::string& name)
    {
        return element(name)->isVisible();
    }
}

// Every rectangle below is in pixels for a 640 x 480 viewport.
TEST(UIRaceTest, LoadLaysTheDisplayOutAt640x480AndLeavesItHidden)
{
    Display d;
    ASSERT_TRUE(d.display.isLoaded());
    // Square signs a tenth of the width; the text centred on the paused panel.
    expectNear({288.0f, 208.0f, 64.0f, 64.0f}, rectOf("PausedPanel"), "PausedPanel");
    auto* paused = static_cast<Ogre::TextAreaOverlayElement*>(element("PausedTextBox"));
    EXPECT_EQ(paused->getParent(), element("PausedPanel"));
    // The centred text's left is half the panel's width (32), and its top is (64 - 16.875) / 2 =
    // 23.5625.
    expectNear({32.0f, 23.5625f, 0.0f, 16.875f}, rectOf("PausedTextBox"), "PausedTextBox");
    // H x 36 / 1024 = 16.875; the engine keeps pixel character heights whole.
    EXPECT_FLOAT_EQ(16.0f, paused->getCharHeight());
    EXPECT_EQ("PAUSED", paused->getCaption().asUTF8());
    EXPECT_EQ(Ogre::TextAreaOverlayElement::Center, paused->getAlignment());
    EXPECT_EQ(Ogre::ColourValue::Black, paused->getColour());
    // The finish sign shares the paused panel's size and top, but stands a third of the way
    // across.
    expectNear({640.0f / 3.0f, 208.0f, 64.0f, 64.0f}, rectOf("FinishSignPanel"), "FinishSignPanel");
    // A 40 x 30 icon in the top right corner: 640 - 40 = 600.
    expectNear({600.0f, 0.0f, 40.0f, 30.0f}, rectOf("CheatSticky"), "CheatSticky");
    // The right-hand box has its left at the full width; both boxes are 640 / 7.5 wide.
    expectNear({0.0f, 1.2f, 640.0f / 7.5f, 1.2f}, rectOf("MiscTextBox"), "MiscTextBox");
    expectNear({640.0f, 1.2f, 640.0f / 7.5f, 1.2f}, rectOf("MiscTextBoxRight"), "MiscTextBoxRight");
    // The message lines follow the misc box's top of 1.2, one every 16 pixels: 1.2 + 16 = 17.2,
    // then 33.2 and so on.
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
    // The strip lies along the dashboard's top at 420.306; the dashboard reaches the bottom
    // (420.306 + 59.694 = 480).
    expectNear({0.0f, 420.306f, 640.0f, 33.163f}, rectOf("DashboardPosition"), "DashboardPosition");
    // A u range of 0 to 10 tiles the strip's texture ten times across the width.
    expectNear({0.0f, 0.0f, 10.0f, 1.0f}, uvOf("DashboardPosition"), "the strip's picture repeats");

    // All nine lights hang directly on the screen and start hidden.
    for(const std::string& light : Lights)
    {
        EXPECT_EQ(d.screen.parent(), element("BeforeStart" + light)->getParent()) << light;
        EXPECT_FALSE(element("BeforeStart" + light)->isVisible()) << light;
    }
    // Icons 1 to 11 belong to computer cars and stay hidden until positioned; only icon 0, the
    // player's, is visible.
    for(const char* hidden : {"PausedPanel", "FinishSignPanel", "MiscTextBox", "MiscTextBoxRight", "MiscTextBox0",
                              "MiscTextBox4", "CheatSticky", "DashboardCar1", "DashboardCar11"})
        EXPECT_FALSE(element(hidden)->isVisible()) << hidden;
    // The text box keeps its own flag; the hidden paused panel is what keeps it off screen.
    EXPECT_TRUE(element("PausedTextBox")->isVisible());
    EXPECT_TRUE(element("DashboardCar0")->isVisible());
    EXPECT_EQ("", d.display.getStartText());
    EXPECT_FALSE(d.display.isPausedShown());
}

TEST(UIRaceTest, StartLightRegionsFollowTheViewport)
{
    // At 1024 x 768 a design unit of the half space is 0.8 pixels, shifted by 256.
    Display d({}, 1024.0f, 768.0f);
    // 40 x 0.8 + 256 = 288 and 160 x 0.8 = 128; the go centre light sits 200 units (160 pixels)
    // further right.
    expectNear({288.0f, 32.0f, 128.0f, 128.0f}, rectOf("BeforeStartReadyL"), "ready left");
    expectNear({448.0f, 32.0f, 128.0f, 128.0f}, rectOf("BeforeStartGoC"), "go centre");
    // 1024 / 10 = 102.4, placed at ((1024 - 102.4) / 2, (768 - 102.4) / 2) = (460.8, 332.8).
    expectNear({460.8f, 332.8f, 102.4f, 102.4f}, rectOf("PausedPanel"), "PausedPanel");
    // The message lines keep their 16-pixel step at this size as well.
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
    // The second stage adds the three set lights to the ready ones (six shown) and joins the words
    // with two spaces.
    d.display.showBeforeStart2();
    EXPECT_EQ("READY  SET", d.display.getStartText());
    unsigned int shown = 0;
    for(const std::string& light : Lights)
        shown += element("BeforeStart" + light)->isVisible() ? 1 : 0;
    EXPECT_EQ(6u, shown);
    // Clearing first means the third stage shows "GO!" on its own, not added to the earlier words.
    d.display.hideAllStart();
    d.display.showBeforeStart3();
    EXPECT_EQ("GO!", d.display.getStartText());
    EXPECT_TRUE(element("BeforeStartGoR")->isVisible());
    // Hiding clears the start text as well as the lights.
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
    // Hiding leaves the last picture on the panel, here the fourth from position 0.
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
    // Hiding ignores the key it is passed.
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
        // A UIRace that was never loaded has no lines, so the added text is dropped and every line
        // reads empty.
        UIRace unloaded(race.context());
        unloaded.addMiscPanelText("A", Ogre::ColourValue::Red);
        EXPECT_EQ("", unloaded.getMessage(0));
    }
    Display d;
    d.display.addMiscPanelText("old", Ogre::ColourValue::White);
    // The text added before the clear must not come back when new lines push the others down.
    d.display.clearMiscPanelText();
    for(unsigned int i = 0; i < 2; ++i)
        d.display.addMiscPanelText(texts[i], colours[i]);
    EXPECT_EQ("B", d.display.getMessage(0));
    EXPECT_EQ("A", d.display.getMessage(1));
    EXPECT_EQ("", d.display.getMessage(2)) << "the old line stays hidden below the new ones";
    // Six messages on five lines: "A" falls off and line n holds text 5 - n, with its own colour.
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
    // Setting the text does not show the box; visibility is switched only by setShowMiscText.
    EXPECT_FALSE(d.display.isMiscTextShown());
    d.display.setShowMiscText(true);
    EXPECT_EQ("01:23.45", d.display.getMiscText());
    EXPECT_EQ(Ogre::ColourValue::Red, static_cast<Ogre::TextAreaOverlayElement*>(element("MiscTextBox"))->getColour());
}

TEST(UIRaceTest, HudTexturesComeFromTheirFiles)
{
    Display d;
    // The test's texture manager keeps each loaded image by name in mImages, so a pixel can be
    // read without a render system.
    auto& textures = static_cast<NamedTextureManager&>(Ogre::TextureManager::getSingleton());
    const auto colour = [&textures](const std::string& texture) {
        // Pixel (0, 0, 0) is compared as 0 to 255 integers, rounded, against the colour SampleHud
        // gives for the source file.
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
    // The paused material is drawn without a depth check.
    EXPECT_FALSE(paused->getTechnique(0)->getPass(0)->getDepthCheckEnabled());
    // A car icon's material is named after the icon file and shows the texture with "chroma_" in
    // front.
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
    // The state rereads the data directory so loadMisc sees the empty pack.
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
    // g is the player's icon left: 640 / 18 + 640 / 3 = 248.89.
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
        // left is written only when the car is shown, which is why it is compared only then.
        EXPECT_EQ(c.shown, UIRace::stripLeft(W, c.playerLap, c.playerPosition, c.carLap, c.carPosition, left));
        if(c.shown)
        {
            EXPECT_NEAR(c.left, left, 0.01f);
        }
        // Hiding between cases keeps a hidden expectation from passing or failing on the previous
        // case's icon.
        d.display.hideAIDashboardCars();
        // Computer car 4 drives icon 5: icon 0 is the player's, so car i moves icon i + 1.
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
    // Car 0's skin lands on icon 1.
    EXPECT_EQ("Test/car0_1s.bmp", element("DashboardCar1")->getMaterialName());
}

TEST(UIRaceTest, IconsWithoutMaterialOrSharedByCharactersStillLoad)
{
    // Only one available character, with an icon of its own: the default icon
    // (the player's without a character, and any unknown character's) has no material.
    std::unique_ptr<Display> d;
    ASSERT_NO_THROW(d = std::make_unique<Display>(std::map<std::string, std::string>{{"available characters", "{cyber}"}}));
    // "BaseWhite" is Ogre's default material, which the icon keeps when its picture has no
    // material.
    EXPECT_EQ("BaseWhite", element("DashboardCar0")->getMaterialName());
    d->display.setAIDashBoardSkin(d->race.state, 3, "somebody unknown");
    EXPECT_EQ("BaseWhite", element("DashboardCar4")->getMaterialName());
    d->display.setAIDashBoardSkin(d->race.state, 3, "cyber");
    EXPECT_EQ("Test/car0_1s.bmp", element("DashboardCar4")->getMaterialName());
    // The first display is destroyed before the second creates the same element names.
    d.reset();

    // Characters that share an icon share its material.
    ASSERT_NO_THROW(d = std::make_unique<Display>(
                        std::map<std::string, std::string>{{"available characters", "{frantic,nobody,nobody2}"}}));
    // frantic shares its icon with the other characters, so all use the one material
    // "Test/car0_0s.bmp".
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
    // Hiding the whole display also reports the panel hidden; showing it again restores the
    // panel's earlier shown state.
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
    // The mirror is on, but with no mirror texture the panel keeps "BaseWhite" and stays hidden.
    d.display.createRearViewMirrorPanel(d.screen.parent(), 640.0f, 480.0f, true);
    EXPECT_EQ("BaseWhite", element("MirrorPanel")->getMaterialName());
    EXPECT_FALSE(d.display.isRearViewMirrorPanelShown());
}

TEST(UIRaceTest, DashboardLaysOutAt640x480)
{
    Display d;
    // Tl is the tachometer's left and Gw the width of a large glyph.
    const float Tl = 528.307f, Gw = 15.637f;
    expectNear({0.0f, 420.306f, 640.0f, 59.694f}, rectOf("Dashboard"), "Dashboard");
    // The tachometer rises above the dashboard it belongs to.
    EXPECT_EQ(element("Dashboard"), element("TachoFrantic")->getParent());
    // The top is relative to the dashboard: 420.306 - 41.786 = 378.520, and 528.307 + 111.693
    // reaches the right edge at 640.
    expectNear({Tl, -41.786f, 111.693f, 101.480f}, rectOf("TachoFrantic"), "TachoFrantic");
    expectNear({0.0f, 0.0f, 160.0f / 255.0f, 160.0f / 255.0f}, uvOf("TachoFrantic"), "tacho picture");
    // Large and small glyphs, k glyph widths left of the tachometer.
    expectNear({512.670f, 27.907f, Gw, 25.370f}, rectOf("DashDigitGear"), "gear");
    expectNear({51.379f, 27.907f, Gw, 25.370f}, rectOf("DashDigitPos2"), "position tens");
    // Small glyphs are 0.8 of the large ones: 15.637 x 0.8 = 12.510 and 25.370 x 0.8 = 20.296.
    expectNear({Tl - 17.5f * Gw, 29.429f, 12.510f, 20.296f}, rectOf("DashDigitTotalLap1"), "laps units");
    expectNear({Tl - 12.8f * Gw, 27.907f, Gw, 25.370f}, rectOf("DashDigitTime6"), "minutes tens");
    // A font cell is 37 / 255 wide; the divider is the cell 148 to 185 in the second row.
    const Ogre::Vector4 firstCell(0.0f, 0.0f, 37.0f / 255.0f, 0.238f);
    const Ogre::Vector4 divider(148.0f / 255.0f, 0.239f, 185.0f / 255.0f, 0.476f);
    expectNear(firstCell, uvOf("DashDigitLap1"), "first cell");
    expectNear(divider, uvOf("DashDigitLapDiv"), "divider");
    expectNear(divider, uvOf("DashDigitTotalCarsDiv"), "divider");
    // The sample's lamps and speed digits in the tachometer: screen rectangles
    // in design units less the tachometer's corner (528.307, 378.520).
    expectNear({540.0f - Tl, 384.0f - 378.520f, 24.0f, 10.0f}, rectOf("TachoLamps0"), "lamp 0");
    expectNear({165.0f / 255.0f, 5.0f / 255.0f, 205.0f / 255.0f, 25.0f / 255.0f}, uvOf("TachoLamps0"), "lamp 0 UV");
    // Units and hundreds stand 28 design units apart, both inside the tachometer's frame.
    expectNear({588.0f - Tl, 454.0f - 378.520f, 12.0f, 20.0f}, rectOf("TachoDigit1"), "units");
    expectNear({560.0f - Tl, 454.0f - 378.520f, 12.0f, 20.0f}, rectOf("TachoDigit3"), "hundreds");
    EXPECT_EQ(element("TachoFrantic"), element("TachoDigit1")->getParent());
    // Digit 0 of the turned strip: (q, 1 - p, q + s, 1 - r) of the region (p, q, r, s).
    expectNear({5.0f / 255.0f, 1.0f - 215.0f / 255.0f, 29.0f / 255.0f, 1.0f - 250.0f / 255.0f}, uvOf("TachoDigit1"),
               "speed 0");
    const Ogre::MaterialPtr digits = Ogre::MaterialManager::getSingleton().getByName("Test/TachoFranticDigits", "tempRes");
    ASSERT_TRUE(digits);
    // The digits' texture is turned by 90 degrees, which is why the region's coordinates are
    // swapped in the UV above.
    EXPECT_FLOAT_EQ(90.0f, digits->getTechnique(0)->getPass(0)->getTextureUnitState(0)->getTextureRotate().valueDegrees());

    // After load every one-digit readout and both dividers show; second digits and every lamp wait
    // for values.
    for(const char* visible : {"Dashboard", "DashboardPosition", "TachoFrantic", "TachoDigit1", "DashDigitGear",
                               "DashDigitLap1", "DashDigitTotalLap1", "DashDigitTotalCars1", "DashDigitPos1",
                               "DashDigitTime1", "DashDigitTime6", "DashDigitLapDiv", "DashDigitTotalCarsDiv"})
        EXPECT_TRUE(shown(visible)) << visible;
    for(const char* hidden : {"TachoLamps0", "TachoLamps2", "TachoDigit2", "TachoDigit3", "DashDigitLap2",
                              "DashDigitTotalLap2", "DashDigitTotalCars2", "DashDigitPos2"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    // The sample has three lamps, so there is no fourth; the readout text is not kept in an
    // overlay element.
    EXPECT_FALSE(OverlayFixture::exists("TachoLamps3"));
    EXPECT_FALSE(OverlayFixture::exists("UIRaceReadout"));
}

TEST(UIRaceTest, RevLampsLightOneBandWithAndWithoutThePickupRule)
{
    const struct
    {
        const char* pickup;
        const char* lights;
        size_t lamps;
        float rpm;
        std::vector<unsigned int> lit;
    } cases[] = {
        // Thresholds 3000, 6000, 8000: a threshold reached is not yet passed.
        {"0", "3", 3, 2000.0f, {}},
        {"0", "3", 3, 3000.0f, {}},
        {"0", "3", 3, 7000.0f, {1}},
        {"0", "3", 3, 9000.0f, {2}},
        // One lamp more; only the first threshold is read, the others stay 0,
        // so any revolutions light the last two lamps.
        {"1", "3", 4, 0.0f, {}},
        {"1", "3", 4, 100.0f, {2, 3}},
        // Counts a tachometer cannot carry are bounded.
        {"0", "40", UIRace::MaxTachoLights, 1.0f, {UIRace::MaxTachoLights - 1}},
        {"0", "-5", 0, 9000.0f, {}},
        {"1", "0", 1, 9000.0f, {}},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(std::string("pickup ") + c.pickup + ", lights " + c.lights + ", rpm " + std::to_string(c.rpm));
        // Each case builds its own display, with the two keys overriding the sample's dash
        // parameters.
        Display d(DisplaySetup{dashKeys({{"pickup hack", c.pickup}, {"num tacho lights", c.lights}})});
        // Checks one index beyond the largest count, so an extra lamp would be caught.
        for(size_t i = 0; i < UIRace::MaxTachoLights + 1; ++i)
            EXPECT_EQ(i < c.lamps, OverlayFixture::exists("TachoLamps" + std::to_string(i))) << i;
        // Only the lamp for the band the revolutions have passed is lit: 7000 passes 3000 and 6000
        // and lights lamp 1 alone.
        d.display.setEngineRPM(c.rpm);
        std::vector<unsigned int> lit;
        for(unsigned int i = 0; i < c.lamps; ++i)
        {
            if(shown("TachoLamps" + std::to_string(i)))
                lit.push_back(i);
        }
        EXPECT_EQ(c.lit, lit);
    }
}

TEST(UIRaceTest, GlyphsAreCellsOfTheDashFont)
{
    // w is the width of one font cell, 37 / 255.
    const float w = 37.0f / 255.0f;
    const struct
    {
        unsigned char glyph;
        float u1, u2, v1, v2;
    } cases[] = {
        {0, 0.0f, w, 0.0f, 0.238f},          {5, 5 * w, 6 * w, 0.0f, 0.238f},
        {6, 0.0f, w, 0.239f, 0.476f},        {9, 3 * w, 4 * w, 0.239f, 0.476f},
        {'/', 0.5803922f, 0.7254902f, 0.239f, 0.476f},
        {'-', 0.0f, w, 0.477f, 0.714f},      {':', w, 0.2901961f, 0.477f, 0.714f},
        {'r', 2 * w, 0.43529415f, 0.477f, 0.714f}, {'n', 3 * w, 4 * w, 0.477f, 0.714f},
        {10, 0.0f, 0.0f, 0.0f, 0.0f},        {'0', 0.0f, 0.0f, 0.0f, 0.0f},
        {255, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for(const auto& c : cases)
    {
        const auto x = UIRace::getDashDigitOffsetX(c.glyph), y = UIRace::getDashDigitOffsetY(c.glyph);
        EXPECT_NEAR(c.u1, x.first, 1e-6f) << int(c.glyph);
        EXPECT_NEAR(c.u2, x.second, 1e-6f) << int(c.glyph);
        EXPECT_NEAR(c.v1, y.first, 1e-6f) << int(c.glyph);
        EXPECT_NEAR(c.v2, y.second, 1e-6f) << int(c.glyph);
    }
    // The sample's speed strip starts at 5/255, 24/255 a digit; above 9 reads as 9.
    Display d;
    const struct
    {
        unsigned char digit;
        float from;
    } digits[] = {{0, 5.0f}, {1, 29.0f}, {9, 221.0f}, {12, 221.0f}};
    for(const auto& c : digits)
    {
        const auto u = d.display.getTachoDigitOffset(c.digit);
        EXPECT_NEAR(c.from / 255.0f, u.first, 1e-5f) << int(c.digit);
        EXPECT_NEAR((c.from + 24.0f) / 255.0f, u.second, 1e-5f) << int(c.digit);
    }
}

TEST(UIRaceTest, SpeedShowsUpToThreeDigits)
{
    const struct
    {
        float speed;
        bool kilometres;
        const char* shown;
    } cases[] = {
        {0.0f, true, "0"},    {9.99f, true, "9"},     {10.0f, true, "10"},  {99.9f, true, "99"},
        {100.0f, true, "100"}, {1234.0f, true, "234"}, {-57.5f, true, "57"}, {180.0f, false, "100"},
        {17.0f, false, "9"},  {1e30f, true, "999"},
    };
    Display d;
    for(const auto& c : cases)
    {
        d.race.state.mSpeedo = c.kilometres;
        d.display.setCarSpeed(c.speed);
        const std::string text = d.display.getReadoutText();
        EXPECT_EQ(std::string("Speed ") + c.shown, text.substr(text.rfind("Speed "))) << c.speed;
    }
    d.display.setCarSpeed(0.0f);
    // At zero only the units digit is shown.
    EXPECT_FALSE(shown("TachoDigit2"));
    EXPECT_FALSE(shown("TachoDigit3"));
}

TEST(UIRaceTest, LapPositionGearAndTimeShowInGlyphs)
{
    const float Tl = 528.307f, Gw = 15.637f;
    Display d;
    const struct
    {
        uint16_t lap, laps, position, cars;
        unsigned char gear;
        const char* time;
        const char* shown;
    } cases[] = {
        {0, 3, 1, 4, 1, "00:00:00", "Lap 1/3   Position 1/4   0:00.00   Gear 1"},
        {5, 3, 3, 12, 255, "01:02.03", "Lap 3/3   Position 3/12   1:02.03   Gear r"},
        {12, 12, 12, 12, 0, "12:34.56", "Lap 12/12   Position 12/12   12:34.56   Gear n"},
        // Cut short: missing characters read as zeros; a separator is no glyph.
        {2, 3, 2, 3, 3, "9:5", "Lap 2/3   Position 2/3   9?:00.00   Gear 3"},
    };
    for(const auto& c : cases)
    {
        d.display.setCurrentLap(c.lap, c.laps);
        d.display.setCarPos(c.position, c.cars);
        d.display.setCarGear(c.gear);
        d.display.setRaceTime(c.time);
        const std::string text = d.display.getReadoutText();
        EXPECT_EQ(c.shown, text.substr(0, text.rfind("   Speed"))) << c.time;
        // A one-digit total stands right behind the divider, a two-digit one's units where load put them.
        const bool twoLaps = c.laps > 9, twoCars = c.cars > 9;
        // Three laps put the units at Tl - 18.5 Gw, twelve at Tl - 17.5 Gw.
        EXPECT_NEAR(Tl - (twoLaps ? 17.5f : 18.5f) * Gw, element("DashDigitTotalLap1")->getLeft(), 0.01f) << c.time;
        EXPECT_NEAR(Tl - (twoCars ? 26.5f : 27.5f) * Gw, element("DashDigitTotalCars1")->getLeft(), 0.01f) << c.time;
        // The minutes' tens glyph shows only when the time does not start with '0'.
        EXPECT_EQ(c.time[0] != '0', shown("DashDigitTime6")) << c.time;
    }
}

TEST(UIRaceTest, TimeTrialShowsNeitherTotalLapsNorPosition)
{
    Display d(DisplaySetup{"", RaceTimeTrial});
    // Built by the switcher, so the display gets the switcher's context and reads the time-trial
    // mode from it.
    ASSERT_EQ(RaceTimeTrial, d.switcher->getMode());
    EXPECT_FALSE(shown("DashDigitLapDiv"));
    EXPECT_FALSE(shown("DashDigitTotalCarsDiv"));
    // The laps count on past the race's number.
    d.display.setCurrentLap(5, 3);
    d.display.setCarPos(1, 1);
    d.display.setCarGear(2);
    d.display.setRaceTime("00:00:00");
    // The readout starts with the lap, then the time: no position part at all.
    EXPECT_EQ(0u, d.display.getReadoutText().find("Lap 5   0:00.00   Gear 2"));
    d.display.setCurrentLap(11, 12);
    EXPECT_EQ(0u, d.display.getReadoutText().find("Lap 11   "));
    for(const char* hidden : {"DashDigitTotalLap1", "DashDigitTotalLap2", "DashDigitPos1", "DashDigitPos2",
                              "DashDigitTotalCars1", "DashDigitTotalCars2"})
        EXPECT_FALSE(shown(hidden)) << hidden;
}

TEST(UIRaceTest, NeedleTurnsOnItsCurveAndThePointerSlides)
{
    {
        // Without the needle the needle calls do nothing.
        Display d;
        // With no scene manager there is no needle or pointer, and each call returns without
        // touching anything.
        EXPECT_NO_THROW(d.display.setEngineRPM(5000.0f));
        EXPECT_NO_THROW(d.display.setPointerPosition(0.5f, true));
        EXPECT_NO_THROW(d.display.setVisibleTachoNeedleAndPointer(false));
    }
    DebugScene scene;
    Display d(DisplaySetup{"", RaceSingle, scene.get()});
    Ogre::SceneManager* sm = scene.get();
    ASSERT_TRUE(sm->hasManualObject("ManualTachoNeedle"));
    Ogre::ManualObject* needle = sm->getManualObject("ManualTachoNeedle");
    EXPECT_EQ("Test/TachoFrantic", needle->getSections()[0]->getMaterialName());
    // Render queue group 101 for the needle.
    EXPECT_EQ(101, needle->getRenderQueueGroup());
    EXPECT_EQ("Test/CustomColor", sm->getManualObject("ManualPointer")->getSections()[0]->getMaterialName());
    // The sample's pivot (584, 428) from the centre of the viewport, y up.
    Ogre::SceneNode* node = needle->getParentSceneNode();
    // From the centre of 640 x 480 with y up: 584 - 320 = 264 and 240 - 428 = -188.
    EXPECT_EQ(Ogre::Vector3(264.0f, -188.0f, 0.0f), node->getParentSceneNode()->getPosition());

    // "revs zero angle" 245 and "revs 10k delta angle" -225 are the defaults.
    const struct
    {
        float rpm, degrees;
    } curve[] = {{0.0f, 155.0f}, {1000.0f, 155.0f}, {5500.0f, 42.5f}, {10000.0f, -70.0f}, {20000.0f, -70.0f}};
    for(const auto& c : curve)
    {
        d.display.setEngineRPM(c.rpm);
        EXPECT_NEAR(c.degrees, d.display.getNeedleAngle(c.rpm), 1e-3f) << c.rpm;
        // The needle's node carries the angle as its roll, so the node must match getNeedleAngle.
        EXPECT_NEAR(c.degrees, node->getOrientation().getRoll().valueDegrees(), 1e-2f) << c.rpm;
    }

    // The pointer keeps W/256 from either edge; it points the other way to the steering.
    Ogre::ManualObject* arrow = sm->getManualObject("ManualPointerArrow");
    Ogre::SceneNode* pointer = arrow->getParentSceneNode();
    const struct
    {
        float steering, x;
    } slides[] = {{1.0f, -317.5f}, {-1.0f, 317.5f}, {0.0f, 0.0f}, {0.5f, -158.75f}};
    for(const auto& s : slides)
    {
        d.display.setPointerPosition(s.steering, false);
        EXPECT_FLOAT_EQ(s.x, pointer->getPosition().x) << s.steering;
        EXPECT_FLOAT_EQ(0.0f, pointer->getPosition().y) << s.steering;
    }
    // Positioned with the filled pointer off, the arrow stays hidden.
    EXPECT_FALSE(arrow->getVisible());
    d.display.setVisibleTachoNeedleAndPointer(false);
    EXPECT_FALSE(needle->getVisible());
    EXPECT_FALSE(arrow->getVisible());
    d.display.setVisibleTachoNeedleAndPointer(true);
    EXPECT_TRUE(needle->getVisible());
    EXPECT_FALSE(arrow->getVisible()) << "the filled pointer stays off while not enabled";
    d.display.setPointerPosition(0.0f, true);
    EXPECT_TRUE(arrow->getVisible());
    // Showing again brings the arrow back only because the last position call enabled it.
    d.display.setVisibleTachoNeedleAndPointer(false);
    EXPECT_FALSE(arrow->getVisible());
    d.display.setVisibleTachoNeedleAndPointer(true);
    EXPECT_TRUE(arrow->getVisible());
    // The pointer's outline object is visible with the rest.
    EXPECT_TRUE(sm->getManualObject("ManualPointer")->getVisible());
}

TEST(UIRaceTest, NeedleSettingsThatAreMissingOrShortReadAsZero)
{
    DebugScene scene;
    // A needle region of two items, no angles: the curve lies flat at -90 degrees.
    Display d(DisplaySetup{dashKeys({{"needle texture region 1", "{1,2}"}, {"revs zero angle", ""},
                              {"revs 10k delta angle", ""}}),
                    RaceSingle, scene.get()});
    // Empty angles read as zero, so every speed gives 0 - 90 = -90.
    EXPECT_FLOAT_EQ(-90.0f, d.display.getNeedleAngle(0.0f));
    EXPECT_FLOAT_EQ(-90.0f, d.display.getNeedleAngle(50000.0f));
    // A needle region of only two items still leaves the needle built.
    EXPECT_TRUE(scene.get()->hasManualObject("ManualTachoNeedle"));
}
