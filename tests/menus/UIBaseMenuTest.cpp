// The menu screens' control panels (rows, captions, clicks, sounds for each
// mouse sequence; the pictures chosen for mode, track and car) and the shared
// menu pictures and materials: their names and files, and what loading the
// sample gameshell makes of them.
#include "MenuFixture.h"

#include "SampleMenus.h"

#include <OgreMaterialManager.h>
#include <OgrePanelOverlayElement.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

#include <gtest/gtest.h>

#include <set>
#include <sstream>

using namespace OverlayFixture;
using MenuFixture::Background;

namespace
{
    // Design points: on "Race" (index 4), on "Exit" (5), on neither.
    const Ogre::Vector2 OnRace(470, 430), OnExit(570, 430), Nowhere(320, 200);

    // Turns the control's top texture coordinate into a digit by rounding it to the nearest
    // quarter, so a top of 0.5 gives '2' and 0.75 gives '3'. In the cases below, '0' is the
    // resting row, '1' follows a move onto Race, '2' shows while pressed and '3' shows when
    // inactive.
    char row(const Background& menu, unsigned int control)
    {
        return char('0' + int(topV(menu.getControl(control)) * 4.0f + 0.5f));
    }

    // Steps: P press, R release, M move; then r (on Race), e (on Exit) or - (neither).
    // Returns the Race control's row after each step.
    std::string run(Background& menu, const std::string& steps)
    {
        // Steps are split on whitespace, and each step needs at least two characters because
        // step[1] is read without a check.
        std::istringstream in(steps);
        std::string step, rows;
        while(in >> step)
        {
            // Any second letter other than 'r' or 'e' sends the event to Nowhere, which lies on no
            // control.
            const Ogre::Vector2 at = step[1] == 'r' ? OnRace : step[1] == 'e' ? OnExit : Nowhere;
            // Every release goes out as the right mouse button, yet "Rr" still counts as a Race
            // hit in the cases, so the menu's click does not depend on the left button here.
            if(step[0] == 'P')
                menu.mousePressed(at);
            else if(step[0] == 'R')
                menu.mouseReleased(at, OIS::MB_Right);
            else
                menu.mouseMoved(at);
            // One digit is added per step, so the result is as long as the step list: "Pr M- R-"
            // reads press 2, move off 0, release 0, giving "200".
            rows += row(menu, 4);
        }
        return rows;
    }

    // Each test starts with a fresh temporary resource group, and the common materials are created
    // there before any controls are built, because the controls' panels use those materials.
    struct ControlsTest : ::testing::Test
    {
        ControlsTest()
        {
            MenuFixture::freshTempRes();
            // The temporary Background lives only long enough to create the shared materials. Each
            // test then builds its own Background against the same race context.
            Background(race.context(), Screen().metrics).createCommonMaterials();
        }

        // The controls on a 640 x 480 screen.
        static void build(Background& menu, const Screen& screen)
        {
            // The screen's root element is passed on as the panel parent, and its matrix maps the
            // 640 x 480 design space onto the screen.
            menu.createControls(screen.matrix, static_cast<Ogre::PanelOverlayElement*>(screen.parent()));
        }

        // Supplies the context for every Background built in these tests.
        RaceState race;
    };
}

TEST_F(ControlsTest, RowsClicksCaptionsAndSoundsForEachMouseSequence)
{
    struct Case
    {
        const char* what;
        bool active, shown;
        const char* steps;
        const char* rows;
        // The names of the controls the menu reported as clicked, each followed by one space, in
        // the same form that the loop below builds.
        const char* hits;
        // These count the hover and click sounds the menu asked for during the whole step
        // sequence.
        unsigned int hovers, clicks;
        bool caption;   // the Race caption shows at the end
    };
    // A click comes from the release alone. Pressing elsewhere and releasing on Exit still counts
    // as an Exit hit, while pressing on Race and releasing elsewhere gives none. Moving back over
    // a pressed Race shows row 2 again and plays one hover sound. Repeated moves inside Race do
    // not repeat that sound, which is why "Mr Mr M- Mr" gives 2 sounds.
    const Case cases[] = {
        {"press on Race, move off, release elsewhere", true, true, "Pr M- R-", "200", "", 0, 0, false},
        {"press elsewhere, release on Exit", true, true, "P- Re", "00", "Exit ", 0, 1, false},
        {"press and release on Race", true, true, "Pr Rr", "21", "Race ", 0, 1, false},
        {"back over a pressed control shows it pressed", true, true, "Pr M- Mr", "202", "", 1, 0, true},
        {"hover sound once per entry", true, true, "Mr Mr M- Mr", "1101", "", 2, 0, true},
        {"inactive: ignores the mouse, no caption", false, true, "Mr Pr Rr", "333", "", 0, 0, false},
        {"hidden: ignores the mouse", true, false, "Mr Pr Rr", "000", "", 0, 0, false},
    };
    // Each case gets its own screen and menu, so the hit list and sound counters start empty.
    for(const Case& c : cases)
    {
        Screen screen;
        Background menu(race.context(), screen.metrics);
        build(menu, screen);
        menu.setControlActive(4, c.active);
        menu.setControlShow(4, c.shown);
        EXPECT_EQ(c.rows, run(menu, c.steps)) << c.what;
        std::string hits;
        for(const std::string& hit : menu.hits)
            hits += hit + " ";
        EXPECT_EQ(c.hits, hits) << c.what;
        EXPECT_EQ(c.hovers, menu.hoverSounds) << c.what;
        EXPECT_EQ(c.clicks, menu.clickSounds) << c.what;
        EXPECT_EQ(c.caption, menu.getControlText(4)->isVisible()) << c.what;
        // The menu is destroyed before the next case so that the next menu can create its overlay
        // elements under the same names.
        menu.destroy(nullptr);
    }
}

TEST_F(ControlsTest, ControlsStandInTheDesignSpaceWithHiddenCaptions)
{
    Screen screen;
    Background menu(race.context(), screen.metrics);
    build(menu, screen);
    // Names in control index order; index 4 is the Race control that run() watches.
    const char* const names[] = {"Mode", "Track", "Car", "Option", "Race", "Exit"};
    for(unsigned int i = 0; i < UIBaseMenu::ControlCount; ++i)
    {
        EXPECT_EQ(names[i], menu.getControl(i)->getName());
        EXPECT_EQ('0', row(menu, i));
        EXPECT_FALSE(menu.getControlText(i)->isVisible());
        // The caption is a child of its control's panel, so moving a panel carries its caption
        // along.
        EXPECT_EQ(menu.getControl(i), menu.getControlText(i)->getParent()) << "captions move with their panels";
    }
    // Race covers 435..516 by 392..475 in design pixels, so OnRace at (470, 430) falls inside it.
    EXPECT_EQ(Ogre::Vector4(435, 392, 516, 475), MenuFixture::rectOf(screen, menu.getControl(4)));
    EXPECT_EQ("RACE", menu.getControlText(4)->getCaption().asUTF8());
    // A left of 40.5 is half of Race's width of 516 - 435 = 81.
    EXPECT_FLOAT_EQ(40.5f, menu.getControlText(4)->getLeft());
    EXPECT_FLOAT_EQ(-15.0f, menu.getControlText(4)->getTop());
    // 480 x 26 / 1024 pixels, of which the engine keeps whole ones.
    EXPECT_FLOAT_EQ(12.0f, menu.getControlText(4)->getCharHeight());

    // Inactive, then active again: the normal row; a caption stays hidden.
    menu.setControlActive(2, false);
    // An inactive control shows row 3, and turning it active again brings back row 0.
    EXPECT_EQ('3', row(menu, 2));
    menu.setControlActive(2, true);
    EXPECT_EQ('0', row(menu, 2));
    // Indices 6 and 9 lie past the six named controls. The test only requires these calls to
    // return.
    menu.setControlActive(6, false);
    menu.setControlShow(9, false);
    menu.destroy(nullptr);
}

TEST_F(ControlsTest, PicturesOfModeTrackAndCar)
{
    Screen screen;
    Background menu(race.context(), screen.metrics);
    build(menu, screen);
    // Multiplayer shares the single-player picture.
    const struct
    {
        GameMode mode;
        const char* material;
    } modes[] = {{MenuSinglePlayer, "Test/BackgroundSingle"},
                 {MenuChampionship, "Test/BackgroundChampionship"},
                 {MenuTimeTrial, "Test/BackgroundTimetrial"},
                 {MenuMultiplayer, "Test/BackgroundSingle"}};
    for(const auto& m : modes)
    {
        menu.setGameMode(m.mode);
        // The mode is set and then selected, and control 0's material is read after each
        // selection.
        menu.selectMode();
        EXPECT_EQ(m.material, menu.getControl(0)->getMaterialName()) << m.mode;
    }

    // The same id goes to both selectTrack and selectCar. A null entry means that control must
    // keep the material it had, so "dam" changes only the track picture, and "no such id" changes
    // neither.
    const struct
    {
        const char* id;
        const char* track;
        const char* car;
    } selections[] = {
        {"Vededadaz1 track", "Test/Background_Controls_Track_11", nullptr},
        {"Vededadaz2 track", "Test/Background_Controls_Track_10", nullptr},
        {"dam", "Test/Background_Controls_Track_2", nullptr},
        {"supercar", nullptr, "Test/Background_Controls_Car_6"},
        {"exotic", nullptr, "Test/Background_Controls_Car_3"},
        {"no such id", nullptr, nullptr},
    };
    for(const auto& s : selections)
    {
        // The materials are recorded before the calls, so that an unmatched id can be checked for
        // leaving them untouched.
        const std::string trackBefore = menu.getControl(1)->getMaterialName();
        const std::string carBefore = menu.getControl(2)->getMaterialName();
        menu.selectTrack(s.id);
        menu.selectCar(s.id);
        EXPECT_EQ(s.track ? s.track : trackBefore, menu.getControl(1)->getMaterialName()) << s.id;
        EXPECT_EQ(s.car ? s.car : carBefore, menu.getControl(2)->getMaterialName()) << s.id;
    }
    menu.destroy(nullptr);
}

TEST(UIBaseMenuTest, SixtyFourPicturesUnderTheirNamesFromTheirFiles)
{
    std::vector<UIBaseMenu::TextureEntry> all = UIBaseMenu::uiTextures();
    for(const auto& part : {UIBaseMenu::colorTextures(), UIBaseMenu::controlTextures()})
        all.insert(all.end(), part.begin(), part.end());
    // The set removes repeated names. Expecting 64 both in the set and in the list means no two
    // entries share a name.
    std::set<std::string> names;
    std::map<std::string, std::string> files;
    for(const auto& entry : all)
    {
        names.insert(entry.name);
        files[entry.name] = entry.file;
    }
    EXPECT_EQ(64u, names.size()) << "64 textures, none named twice";
    EXPECT_EQ(64u, all.size());

    const std::pair<const char*, const char*> expected[] = {
        {"OriginalCursor", "cursor.bmp"},
        {"OriginalLTable0", "line1.bmp"},
        {"OriginalLTable11", "line12.bmp"},
        {"OriginalRTable11", "r_line12.bmp"},
        {"OriginalButtonTickMulti", "mtickbox.bmp"},
        {"OriginalBackgroundChamp", "champ.bmp"},
        {"OriginalBackground_Textures_Controls_Track_2", "track.bmp"},
        {"OriginalBackground_Textures_Controls_Track_7", "underg.bmp"},
        {"OriginalBackground_Textures_Controls_Track_11", "fox1.bmp"},
        {"OriginalBackground_Textures_Controls_Car_3", "sabre.bmp"},
        {"OriginalBackground_Textures_Controls_Car_6", "truck.bmp"},
        {"CustomBackgroundRedTransparent", ""},
    };
    for(const auto& [name, file] : expected)
        EXPECT_EQ(file, files[name]) << name;

    // Every material shows a texture of the table; the controls' are see-through.
    for(const auto& part : {UIBaseMenu::colorMaterials(), UIBaseMenu::controlMaterials()})
        for(const auto& material : part)
            EXPECT_EQ(1u, names.count(material.texture)) << material.name;
    // All 25 control materials are built on the transparent diffuse base.
    EXPECT_EQ(25u, UIBaseMenu::controlMaterials().size());
    for(const auto& material : UIBaseMenu::controlMaterials())
        EXPECT_EQ("Test/DiffuseTransparent", material.base) << material.name;
}

TEST(UIBaseMenuTest, SampleGameshellGivesEveryPictureKeyedAsItsKindSays)
{
    MenuFixture::freshTempRes();
    MenuFixture::SampleState sample;
    Screen screen;
    Background menu(sample.context(), screen.metrics);
    // The textures are loaded from the sample gameshell before the materials are created, since
    // the materials refer to those texture names.
    menu.loadCommonTextures(sample.state.getPFLoaderGameshell());
    menu.createCommonMaterials();
    EXPECT_EQ(0u, sample.log.criticalCount()) << "the sample data holds every picture"
        << MenuFixture::criticalLines(sample.log);

    // The cast gives access to mImages, the decoded image kept under each texture name, so single
    // pixels can be read.
    auto& textures = static_cast<NamedTextureManager&>(Ogre::TextureManager::getSingleton());
    const auto alphaAt = [&](const std::string& name, size_t x, size_t y) {
        return textures.mImages.at(name).getColourAt(x, y, 0).a;
    };
    // The corner pixel and the centre pixel of a picture that is Side pixels across.
    const size_t edge = 0, inside = SampleMenus::Side / 2;
    struct Case
    {
        const char* texture;
        float edgeAlpha, insideAlpha;
    };
    // Keyed pictures lose their edges, going to alpha 0 at the corner while staying opaque inside.
    // The edit box stays opaque everywhere. The custom black texture is half transparent
    // throughout.
    const Case cases[] = {
        {"OriginalCursor", 0.0f, 1.0f},                                  // the green frame goes
        {"OriginalBackground_Textures_Controls_Track_11", 0.0f, 1.0f},   // the black edges go
        {"OriginalBackgroundExit", 0.0f, 1.0f},
        {"OriginalEditBox", 1.0f, 1.0f},                                 // plain
        {"CustomBackgroundBlackTransparent", 0.5f, 0.5f},
    };
    for(const Case& c : cases)
    {
        ASSERT_TRUE(textures.resourceExists(c.texture, "tempRes")) << c.texture;
        EXPECT_NEAR(c.edgeAlpha, alphaAt(c.texture, edge, edge), 0.01f) << c.texture;
        EXPECT_NEAR(c.insideAlpha, alphaAt(c.texture, inside, inside), 0.01f) << c.texture;
    }
    const Ogre::ColourValue cursorEdge = textures.mImages.at("OriginalCursor").getColourAt(0, 0, 0);
    EXPECT_EQ(0.0f, cursorEdge.g) << "keyed green becomes black";
    // Row 2 at the middle column lies inside the Exit picture, which keeps the red channel of
    // exit.bmp.
    const Ogre::ColourValue controlInside = textures.mImages.at("OriginalBackgroundExit").getColourAt(inside, 2, 0);
    EXPECT_NEAR(SampleMenus::colourOf("exit.bmp")[0] / 255.0f, controlInside.r, 0.01f);

    for(const char* name : {"Test/Cursor", "Test/Background_Controls_Track_11", "Test/CustomBackgroundRed"})
        ASSERT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists(name, "tempRes")) << name;
    const Ogre::Pass* pass = Ogre::MaterialManager::getSingleton()
                                 .getByName("Test/Background_Controls_Track_11", "tempRes")
                                 ->getTechnique(0)->getPass(0);
    EXPECT_EQ("OriginalBackground_Textures_Controls_Track_11", pass->getTextureUnitState(0)->getTextureName());
    // The control material's pass has depth checking turned off and clamps its texture in u.
    EXPECT_FALSE(pass->getDepthCheckEnabled());
    EXPECT_EQ(Ogre::TAM_CLAMP, pass->getTextureUnitState(0)->getTextureAddressingMode().u);
    menu.destroy(nullptr);
}
