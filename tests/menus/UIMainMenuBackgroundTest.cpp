// The main menu's background layer: the character key read from the icons, the
// picture files behind each texture, the progress it reports while loading, the
// panels' places, and what the logos, grid, podium and trophies show and do
// under the mouse.
#include "MenuFixture.h"

#include "SampleMenus.h"
#include "SampleWorld.h"
#include "app/LoaderListener.h"
#include "rules/finishBoardElement.h"
#include "vehicles/KWAICar.h"
#include "vehicles/KWPlayerCar.h"

#include <OgreMaterialManager.h>
#include <OgrePanelOverlayElement.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

#include <gtest/gtest.h>

using namespace OverlayFixture;
using MenuFixture::Background;

namespace
{
    // Records every loader report in the order it arrives, so the test can check both the
    // fractions and the texts.
    struct Progress : LoaderListener
    {
        void loadState(float fraction, const std::string& text) override { reports.push_back({fraction, text}); }
        std::vector<std::pair<float, std::string>> reports;
    };

    // The centre of a design rectangle, on a 640 x 480 screen.
    Ogre::Vector2 centre(const Ogre::Vector4& r)
    {
        // The centre of a design rectangle, given as left, top, right, bottom in x, y, z, w.
        return Ogre::Vector2((r.x + r.z) / 2.0f, (r.y + r.w) / 2.0f);
    }

    // A whole main menu background on the sample data, 640 x 480.
    struct LoadedTest : ::testing::Test
    {
        // Each test gets a clean resource group and a fully built menu on the sample data, and the
        // destructor tears the menu down again.
        LoadedTest()
        {
            MenuFixture::freshTempRes();
            menu.build(screen);
        }
        ~LoadedTest() override { menu.destroy(nullptr); }

        // The centre of the trophy panel for the given flag index, so a mouse event sent there
        // lands on that trophy.
        Ogre::Vector2 on(unsigned int bit) const
        {
            return centre(MenuFixture::rectOf(screen, menu.mBackgroundTrophies[bit]));
        }

        MenuFixture::SampleState sample;
        Screen screen;
        // Members are built in the order they are declared. Because sample and screen come first,
        // they already exist when the menu takes sample.context() and screen.metrics.
        Background menu{sample.context(), screen.metrics};
    };
}

TEST(UIMainMenuBackgroundTest, CharacterPicturesFromTheIcon)
{
    struct Case
    {
        const char* icon;
        unsigned int x, y;
        const char* large;
        const char* small;
    };
    // parseIcon reads x and y from a name such as "car7_2s.bmp". A missing part gives 0, as in
    // "car4s.bmp" giving 4, 0. A negative x also gives 0, and an overlong x ends up as 1000000.
    // The large and small file names are then built from x and y alone.
    const Case cases[] = {
        {"car7_2s.bmp", 7, 2, "car7_2.bmp", "char7_2s.bmp"},
        {"car3_1s.bmp", 3, 1, "char3_1.bmp", "char3_1s.bmp"},
        {"car6_0s.bmp", 6, 0, "car6_0.bmp", "char6_0s.bmp"},
        {"car5_3s.bmp", 5, 3, "char5_3.bmp", "char5_3s.bmp"},
        {"car4s.bmp", 4, 0, "char4_0.bmp", "char4_0s.bmp"},
        {"icon.bmp", 0, 0, "char0_0.bmp", "char0_0s.bmp"},
        {"car-3_2s.bmp", 0, 2, "char0_2.bmp", "char0_2s.bmp"},
        {"car99999999999999999999_1s.bmp", 1000000, 1, "car1000000_1.bmp", "char1000000_1s.bmp"},
    };
    for(const Case& c : cases)
    {
        // Both values start at 99, so each case shows that parseIcon writes x and y itself, even
        // for "icon.bmp", which gives 0, 0.
        unsigned int x = 99, y = 99;
        UIMainMenuBackground::parseIcon(c.icon, x, y);
        EXPECT_EQ(c.x, x) << c.icon;
        EXPECT_EQ(c.y, y) << c.icon;
        EXPECT_EQ(c.large, UIMainMenuBackground::largeCharacterFile(x, y)) << c.icon;
        EXPECT_EQ(c.small, UIMainMenuBackground::smallCharacterFile(x, y)) << c.icon;
    }

    // Characters without an icon have the default one.
    RaceState race("available characters", "{frantic,nobody}");
    // Both listed characters lack an icon entry, and each key falls back to car0_0s.bmp.
    const auto keys = UIMainMenuBackground::characterKeys(race.state.getSTRKartwell());
    ASSERT_EQ(2u, keys.size());
    EXPECT_EQ("car0_0s.bmp", keys[0].icon);
    EXPECT_EQ("car0_0s.bmp", keys[1].icon);
}

TEST(UIMainMenuBackgroundTest, ProgressWhileThePicturesLoad)
{
    struct Case
    {
        const char* characters;
        std::vector<float> characterReports;
    };
    // The expected fractions fit 0.4 + 0.6 × k / n after every second character k of n. With 32
    // characters the first report is 0.4 + 0.6 × 2/32 = 0.4375. Three characters give only k = 2,
    // which is 0.8, and one character gives no report.
    const Case cases[] = {
        {"{frantic,cyber,radiation}", {0.8f}},
        {"{frantic}", {}},
        {"", {0.4375f, 0.475f, 0.5125f, 0.55f, 0.5875f, 0.625f, 0.6625f, 0.7f, 0.7375f, 0.775f, 0.8125f, 0.85f,
              0.8875f, 0.925f, 0.9625f, 1.0f}},   // the sample world's 32
    };
    for(const Case& c : cases)
    {
        MenuFixture::freshTempRes();
        // An empty list keeps the default RaceState and its full character list.
        const auto race = *c.characters ? std::make_unique<RaceState>("available characters", c.characters)
                                        : std::make_unique<RaceState>();
        Screen screen;
        Background menu(race->context(), screen.metrics);
        Progress progress;
        menu.createBackgroundTextures(race->state.getPFLoaderGameshell(), &progress);
        ASSERT_GE(progress.reports.size(), 2u);
        // The first two reports are fixed, and they come before any character report.
        EXPECT_EQ((std::pair<float, std::string>(0.2f, "backgrounds loaded")), progress.reports[0]);
        EXPECT_EQ((std::pair<float, std::string>(0.4f, "track textures loaded")), progress.reports[1]);
        ASSERT_EQ(c.characterReports.size() + 2, progress.reports.size()) << c.characters;
        for(size_t i = 0; i < c.characterReports.size(); ++i)
            EXPECT_FLOAT_EQ(c.characterReports[i], progress.reports[i + 2].first) << c.characters << " " << i;
        if(!c.characterReports.empty())
        {
            // The first character report names the character just loaded, which is the second one
            // in both lists.
            EXPECT_EQ("cyber loaded", progress.reports[2].second);
        }
    }
}

TEST_F(LoadedTest, EveryTextureFromItsFile)
{
    EXPECT_EQ(0u, sample.log.criticalCount()) << "the sample gameshell holds every picture the menu loads"
        << MenuFixture::criticalLines(sample.log);
    auto& textures = static_cast<NamedTextureManager&>(Ogre::TextureManager::getSingleton());
    // Reads the centre pixel as 0..255 integers, rounded, so it can be compared with the colour
    // that SampleMenus gives each file.
    const auto rgb = [&](const std::string& texture) {
        const size_t middle = SampleMenus::Side / 2;
        const Ogre::ColourValue c = textures.mImages.at(texture).getColourAt(middle, middle, 0);
        return std::array<int, 3>{int(c.r * 255.0f + 0.5f), int(c.g * 255.0f + 0.5f), int(c.b * 255.0f + 0.5f)};
    };
    // The pairings are not index for index. OriginalTrack0 comes from track1.bmp, and OriginalCar2
    // comes from car5_0.bmp.
    const std::pair<const char*, const char*> files[] = {
        {"OriginalTrack0", "track1.bmp"},          {"OriginalTrack1", "track0.bmp"},
        {"OriginalTrack11", "track10.bmp"},        {"OriginalCar2", "car5_0.bmp"},
        {"OriginalCarS2", "carst5.bmp"},           {"OriginalFruitCherries", "cherries.bmp"},
        {"OriginalFruitCherries+", "cherry+.bmp"}, {"OriginalFruitPapaya6", "papaya6.bmp"},
        {"OriginalFruitRberry+", "rberry+.bmp"},   {"OriginalMainBackground", "bg.bmp"},
        {"OriginalGrid11", "grid11.bmp"},          {"Original3rd", "3rd.bmp"},
        {"OriginalChar7_2", "car7_2.bmp"},         {"OriginalCharS7_2", "char7_2s.bmp"},
        {"OriginalChar3_1", "char3_1.bmp"},        {"OriginalBackgroundName", "name_bge.bmp"},
    };
    for(const auto& [texture, file] : files)
        EXPECT_EQ(SampleMenus::colourOf(file), rgb(texture)) << texture << " from " << file;

    // The gamma of the two dim backgrounds: 0.5 darkens.
    EXPECT_LT(rgb("OriginalMainBackgroundPB")[0], SampleMenus::colourOf("pb.bmp")[0]);
    EXPECT_EQ(640u, textures.mImages.at("VideoTexture").getWidth()) << "no render system: any size goes";
    // The chroma texture for an icon keeps the picture's own width of 64.
    EXPECT_EQ(64u, textures.mImages.at("chroma_car7_2s.bmp").getWidth());

    // Materials name their textures; the video material gets this menu's texture.
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    // Character 30's materials show the textures loaded from its icon car7_2s.bmp, and the icon's
    // own material shows the chroma texture.
    const std::pair<const char*, const char*> shown[] = {
        {"Test/Background_Character_30", "OriginalChar7_2"},
        {"Test/Background_Character_Small_30", "OriginalCharS7_2"},
        {"Test/car7_2s.bmp", "chroma_car7_2s.bmp"},
        {"Test/Background_FruitMango+", "OriginalFruitMango+"},
        {"Test/Background_Grid_4", "OriginalGrid4"},
    };
    for(const auto& [material, texture] : shown)
    {
        const Ogre::MaterialPtr m = materials.getByName(material, "tempRes");
        ASSERT_TRUE(m) << material;
        EXPECT_EQ(texture, m->getTechnique(0)->getPass(0)->getTextureUnitState(0)->getTextureName()) << material;
    }
    // The video material lives in the default group rather than tempRes, and its texture unit is
    // found by the name "video".
    Ogre::TextureUnitState* video = materials.getByName("Test/VideoTexture", Ogre::RGN_DEFAULT)
                                        ->getTechnique(0)->getPass(0)->getTextureUnitState("video");
    EXPECT_EQ("VideoTexture", video->getTextureName());
    menu.destroy(nullptr);
    EXPECT_TRUE(video->isBlank()) << "the lasting material lets go of the menu's texture";
}

TEST(UIMainMenuBackgroundTest, RepeatedAndMissingIconsFallBack)
{
    // Every character on the default icon, none of whose pictures exist.
    MenuFixture::freshTempRes();
    // A plain RaceState has no sample pictures, so every texture the menu asks for is missing from
    // the store.
    RaceState race;
    Screen screen;
    Background menu(race.context(), screen.metrics);
    // Building must still succeed, and it must still create every material.
    EXPECT_NO_THROW(menu.build(screen));
    EXPECT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists("Test/car0_0s.bmp", "tempRes"));
    // Material 31 exists, so there is one material per available character, even when all of them
    // share the default icon.
    EXPECT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists("Test/Background_Character_31", "tempRes"));
    const Ogre::MaterialPtr plain = Ogre::MaterialManager::getSingleton().getByName("Test/MainBackground", "tempRes");
    EXPECT_EQ("", plain->getTechnique(0)->getPass(0)->getTextureUnitState(0)->getTextureName())
        << "a picture the store lacks leaves its material without one";

    // A character that is not available shows as the first one.
    race.state.setAICountInRace(3);
    race.state.getAICar(1).setCharacterName("stranger");
    EXPECT_NO_THROW(menu.showBackgroundCharacterSmall());
    EXPECT_EQ("Test/Background_Character_Small_0", menu.mBackgroundCharacterSmall[1]->getMaterialName());
    menu.destroy(nullptr);
}

TEST(UIMainMenuBackgroundTest, PanelsInTheDesignSpaceAt1280x960)
{
    MenuFixture::freshTempRes();
    MenuFixture::SampleState sample;
    // Twice the 640 x 480 design size, so every design rectangle shows up doubled on the screen.
    Screen screen(1280.0f, 960.0f);
    Background menu(sample.context(), screen.metrics);
    menu.build(screen);

    EXPECT_EQ(Ogre::Vector4(0, 0, 1280, 960), MenuFixture::rectOf(screen, menu.mMainBackground));
    const Ogre::Vector4 track = MenuFixture::rectOf(screen, menu.mBackgroundTrack);
    // The track logo measures 626 by 436 screen pixels at this size.
    EXPECT_EQ(Ogre::Vector2(626, 436), Ogre::Vector2(track.z - track.x, track.w - track.y));
    // Grid slots alternate between two rows and step 100 design pixels per pair. Slot 11 is in
    // pair 5, giving x = 500 + 40 = 540 on the lower row at y = 209.
    const std::pair<unsigned int, Ogre::Vector4> grid[] = {
        {0, {0, 59, 83, 189}}, {1, {40, 209, 123, 339}}, {10, {500, 59, 583, 189}}, {11, {540, 209, 623, 339}}};
    for(const auto& [i, rect] : grid)
    {
        EXPECT_EQ(rect, UIMainMenuBackground::gridRect(i)) << i;
        EXPECT_EQ(rect * 2.0f, MenuFixture::rectOf(screen, menu.mBackgroundCharacterSmall[i])) << i;
    }
    // Podium characters are children of their places.
    EXPECT_EQ(menu.mBackgroundPodium[1], menu.mBackgroundCharacterPodium[1]->getParent());
    // The podium character sits 30 pixels left of its place.
    EXPECT_FLOAT_EQ(-30.0f, menu.mBackgroundCharacterPodium[1]->getLeft());
    menu.mBackgroundPodium[0]->setLeft(menu.mBackgroundPodium[0]->getLeft() + 10.0f);
    // Shifting a place by 10 pixels shifts its character by the same 10 pixels on screen.
    EXPECT_FLOAT_EQ((17.0f + 57.0f) * 2.0f + 10.0f, MenuFixture::rectOf(screen, menu.mBackgroundCharacterPodium[0]).x);

    // All 58 shown, the enlarged trophy with the Brussel picture.
    unsigned int shown = 0;
    for(const char* name : {"MainBackground", "BackgroundA", "BackgroundB", "BackgroundTrack", "BackgroundCar",
                            "BackgroundCarS", "BackgroundCharacter", "BackgroundExitSign", "Background1st",
                            "Background2nd", "Background3rd", "Background_FruitEnlarge"})
        shown += Ogre::OverlayManager::getSingleton().getOverlayElement(name)->isVisible();
    for(const auto& panels : {std::vector<Ogre::PanelOverlayElement*>(menu.mBackgroundCharacterSmall.begin(),
                                                                      menu.mBackgroundCharacterSmall.end()),
                              std::vector<Ogre::PanelOverlayElement*>(menu.mBackgroundTrophies.begin(),
                                                                      menu.mBackgroundTrophies.end()),
                              std::vector<Ogre::PanelOverlayElement*>(menu.mBackgroundCharacterPodium.begin(),
                                                                      menu.mBackgroundCharacterPodium.end())})
        for(Ogre::PanelOverlayElement* panel : panels)
            shown += panel->isVisible();
    // The 58 counts the twelve named panels plus every grid, trophy and podium-character panel.
    EXPECT_EQ(58u, shown);
    EXPECT_EQ("Test/Background_FruitBrussel+", menu.mBackgroundTrophyEnlarge->getMaterialName());
    EXPECT_EQ("Background_FruitMango2", menu.mBackgroundTrophies[17]->getName());

    // Hiding all backgrounds leaves the main background visible, while trophies and podium
    // characters go hidden.
    menu.hideAllBackgrounds();
    EXPECT_TRUE(menu.mMainBackground->isVisible());
    EXPECT_FALSE(menu.mBackgroundTrophies[30]->isVisible());
    EXPECT_FALSE(menu.mBackgroundCharacterPodium[2]->isVisible());
    menu.destroy(nullptr);
}

TEST_F(LoadedTest, StartingGridWithThreeAndElevenComputerCars)
{
    const std::vector<std::string> characters = sample.state.getSTRKartwell().getArrayValue("", "available characters");
    // The player is given character 3 so that the player's slot can be told apart from the AI
    // slots.
    sample.state.getPlayerCar().setCharacterName("zig");   // character 3
    for(unsigned int count : {3u, 11u})
    {
        sample.state.setAICountInRace(count);
        for(unsigned int i = 0; i < count; ++i)
            sample.state.getAICar(i).setCharacterName(characters[10 + i]);
        menu.hideAllBackgrounds();
        menu.showBackgroundCharacterSmall();
        for(unsigned int i = 0; i < UIMainMenuBackground::GridCount; ++i)
        {
            // AI cars fill the first count slots, and the player takes the slot right after them.
            // The slots after that show their empty grid picture. With 3 cars, slots 0-2 show
            // Small_10..12, slot 3 shows Small_3, and slots 4-11 show Grid_4..Grid_11.
            const std::string expected = i < count   ? "Test/Background_Character_Small_" + std::to_string(10 + i)
                                         : i == count ? "Test/Background_Character_Small_3"
                                                      : "Test/Background_Grid_" + std::to_string(i);
            EXPECT_EQ(expected, menu.mBackgroundCharacterSmall[i]->getMaterialName()) << count << " cars, " << i;
            EXPECT_TRUE(menu.mBackgroundCharacterSmall[i]->isVisible());
        }
    }
}

TEST_F(LoadedTest, PodiumWithOneAndFiveRows)
{
    // Builds a finish-board row that carries only a character name.
    const auto row = [](const char* name) {
        finishBoardElement e;
        e.mName = name;
        return e;
    };
    menu.hideAllBackgrounds();
    // The places are shown first, so that any place the call hides is the call's own doing.
    for(Ogre::PanelOverlayElement* place : menu.mBackgroundPodium)
        place->show();
    // Only the first three rows reach the podium. Here that is cyber, zag and stig, which are
    // characters 1, 4 and 6.
    menu.showBackgroundCharacterSmallPodium({row("cyber"), row("zag"), row("stig"), row("frantic"), row("zig")});
    const char* const five[] = {"1", "4", "6"};
    for(unsigned int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(menu.mBackgroundPodium[i]->isVisible());
        EXPECT_TRUE(menu.mBackgroundCharacterPodium[i]->isVisible());
        EXPECT_EQ(std::string("Test/Background_Character_Small_") + five[i],
                  menu.mBackgroundCharacterPodium[i]->getMaterialName());
    }

    menu.hideAllBackgrounds();
    for(Ogre::PanelOverlayElement* place : menu.mBackgroundPodium)
        place->show();
    // With a single row, only the first place stays shown, and the other places and their
    // characters are hidden.
    menu.showBackgroundCharacterSmallPodium({row("radiation")});
    EXPECT_TRUE(menu.mBackgroundPodium[0]->isVisible());
    EXPECT_FALSE(menu.mBackgroundPodium[1]->isVisible());
    EXPECT_FALSE(menu.mBackgroundPodium[2]->isVisible());
    EXPECT_EQ("Test/Background_Character_Small_2", menu.mBackgroundCharacterPodium[0]->getMaterialName());
    EXPECT_FALSE(menu.mBackgroundCharacterPodium[1]->isVisible());

    // An empty list returns without hiding the place it showed before.
    menu.showBackgroundCharacterSmallPodium({});   // changes nothing
    EXPECT_TRUE(menu.mBackgroundPodium[0]->isVisible());
}

TEST_F(LoadedTest, LogosFollowTheChoice)
{
    // Selecting a track changes both the background logo and the track control's picture.
    menu.selectTrack("luge track");
    EXPECT_EQ("Test/Background_Track_9", menu.mBackgroundTrack->getMaterialName());
    EXPECT_EQ("Test/Background_Controls_Track_9", menu.getControl(1)->getMaterialName());
    // An unknown id keeps the current logo.
    menu.selectTrack("unknown track");
    EXPECT_EQ("Test/Background_Track_9", menu.mBackgroundTrack->getMaterialName());

    sample.state.mTrackName = "speedway night track";
    menu.setCurrentTrackLogo();
    EXPECT_EQ("Test/Background_Track_1", menu.mBackgroundTrack->getMaterialName());
    sample.state.mTrackName = "no such track";
    // setCurrentTrackLogo reads the state's track name. Unlike selectTrack, it falls back to
    // Track_0 when the name is unknown.
    menu.setCurrentTrackLogo();
    EXPECT_EQ("Test/Background_Track_0", menu.mBackgroundTrack->getMaterialName());

    // Sample character i drives car i % 7: "stig" (6) the supercar, "zig" (3) the exotic.
    sample.state.getPlayerCar().setCharacterName("zig");
    // The small car logo follows the player's character, and zig drives car 3.
    menu.setCurrentCarLogo();
    EXPECT_EQ("Test/Background_CarS_3",
              Ogre::OverlayManager::getSingleton().getOverlayElement("BackgroundCarS")->getMaterialName());
    const std::pair<const char*, Ogre::Vector2> sizes[] = {{"stig", {311, 219}}, {"zig", {309, 358}}};
    for(const auto& [character, size] : sizes)
    {
        sample.state.getPlayerCar().setCharacterName(character);
        // The panel is hidden first, so isVisible proves that showBackgroundCharacter shows it.
        // The width and height differ with the character.
        menu.mBackgroundCharacter->hide();
        menu.showBackgroundCharacter();
        EXPECT_TRUE(menu.mBackgroundCharacter->isVisible());
        EXPECT_EQ(size, Ogre::Vector2(menu.mBackgroundCharacter->getWidth(), menu.mBackgroundCharacter->getHeight()))
            << character;
    }
}

TEST_F(LoadedTest, TrophiesShownByFlagEnlargedUnderTheMouseAndPlayedOnRelease)
{
    menu.hideAllBackgrounds();
    STRPlayerSettings::PlayerData player;
    // Every flag is set, so every trophy panel is shown.
    player.mFruit.assign(GameState::TrophyCount, true);
    menu.showBackgroundFruis(player);
    for(Ogre::PanelOverlayElement* trophy : menu.mBackgroundTrophies)
        EXPECT_TRUE(trophy->isVisible()) << trophy->getName();
    EXPECT_FALSE(menu.mBackgroundTrophyEnlarge->isVisible());

    // Hovering a trophy shows its enlarged picture, and several flags share one fruit's picture.
    const std::pair<unsigned int, const char*> hovers[] = {
        {0, "Test/Background_FruitApple+"},   {7, "Test/Background_FruitCherries+"},
        {11, "Test/Background_FruitPapaya+"}, {17, "Test/Background_FruitMango+"},
        {29, "Test/Background_FruitRberry+"}, {30, "Test/Background_FruitBrussel+"},
    };
    for(const auto& [bit, material] : hovers)
    {
        menu.mouseMoved(on(bit));
        EXPECT_TRUE(menu.mBackgroundTrophyEnlarge->isVisible()) << bit;
        EXPECT_EQ(material, menu.mBackgroundTrophyEnlarge->getMaterialName()) << bit;
    }
    // (600, 20) lies on no trophy, so the enlarged picture is hidden again.
    menu.mouseMoved(Ogre::Vector2(600, 20));
    EXPECT_FALSE(menu.mBackgroundTrophyEnlarge->isVisible()) << "off every trophy";

    // Overlapping pictures: a later group wins over Apple.
    menu.mBackgroundTrophies[0]->setPosition(150, 335);
    menu.mouseMoved(Ogre::Vector2(155, 340));
    EXPECT_EQ("Test/Background_FruitBrussel+", menu.mBackgroundTrophyEnlarge->getMaterialName());

    // A middle-button release on trophy 17 plays its video. The release on the hidden trophy 22
    // adds nothing to videos.
    menu.mouseReleased(on(17), OIS::MB_Middle);
    menu.mBackgroundTrophies[22]->hide();
    menu.mouseReleased(on(22), OIS::MB_Left);
    ASSERT_EQ(std::vector<unsigned int>{17}, menu.videos) << "hidden pictures do not play";
    EXPECT_EQ("mango.avi", UIMainMenuBackground::trophyVideo(17));
    EXPECT_EQ("cherry.avi", UIMainMenuBackground::trophyVideo(7));
    EXPECT_EQ("brussel.avi", UIMainMenuBackground::trophyVideo(30));

    // Flags past the pictures, or fewer flags than pictures, show what they can.
    menu.hideAllBackgrounds();
    // With only three flags, the panels past them stay hidden. Among the flags given, only the set
    // one is shown.
    player.mFruit.assign(3, false);
    player.mFruit[2] = true;
    menu.showBackgroundFruis(player);
    EXPECT_TRUE(menu.mBackgroundTrophies[2]->isVisible());
    EXPECT_FALSE(menu.mBackgroundTrophies[1]->isVisible());
}
