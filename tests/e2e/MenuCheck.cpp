// kw-menu-check PLUGINS_CFG CONFIG_DIR SAMPLE_DATA_DIR
// The game's first menu on a 1024 x 768 window with the sample data, whose menu
// pictures are flat colours of their own (SampleMenus), so one pixel names the
// picture: built, looked at and cleared three times, as the mode switcher
// builds and clears menus. Each time the menu reports its loading, the window
// shows the background with the six controls, the cursor is "Test/Cursor" at
// 24 x 24, the shared pictures are keyed, a control under the mouse shows its
// "over" band and caption; after each clear no resource group "tempRes",
// viewport, scene manager, overlay element or material of the menu is left.
// Every check is a log line "[MenuCheck]: ok: ..." or "... FAILED: ..."; each
// look at the window is saved as <name>.png. Ends with "failures N": exit 0
// when nothing failed, else 5.
#include "CheckEngine.h"
#include "CheckProgram.h"
#include "SampleMenus.h"
#include "app/CustomTrayManager.h"
#include "app/DefaultGameModeFactory.h"
#include "app/LoaderListener.h"
#include "app/ModeContext.h"
#include "media/MusicProcessor.h"
#include "media/SoundsProcesser.h"
#include "menus/MenuMode.h"
#include "menus/UIBaseMenu.h"
#include "state/GameState.h"
#include "vehicles/KWCarFactory.h"

#include <Ogre.h>
#include <OgreOverlayManager.h>
#include <OgreTextureManager.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
    // Design coordinates are 640 x 480 units, and each multiplies by 1.6 to give a window pixel:
    // the point (475, 420) reads pixel (760, 672).
    constexpr float Scale = 1.6f;   // 1024 x 768 pixels per design unit
    // One log shared by every check in this program; its failure count decides the exit code that
    // finish returns.
    CheckLog checks("MenuCheck");

    using Colour = std::array<int, 3>;

    // Formats a colour as "r g b" so that a failed pixel check prints both the colour it got and
    // the colour it expected.
    std::string text(const Colour& c)
    {
        return std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]);
    }

    struct Progress : LoaderListener
    {
        // Rounds the fraction to a whole percent, so fraction 0.2 with step "backgrounds loaded"
        // appends "20 backgrounds loaded, ". The trailing ", " lets the loading check match an
        // exact opening and a run of final steps inside one string.
        void loadState(float fraction, const std::string& step) override
        {
            reports += std::to_string(int(fraction * 100.0f + 0.5f)) + " " + step + ", ";
        }
        // Every report from one initData call, in the order they arrived.
        std::string reports;
    };

    // A look at the window: saved, then asked about pixels at design points.
    class Look
    {
    public:
        // The window is read once and saved as name.png, so every later expect call on this object
        // tests that same frame, even if the window is redrawn in between.
        Look(const CheckEngine& engine, const std::string& name) : mName(name)
        {
            engine.readWindow(mImage);
            mImage.save(name + ".png");
        }

        // Scales the design point to a pixel and rounds each channel to 0..255. The check passes
        // only when all three channels are within 12 of the expected values. An expected colour
        // whose red is negative never passes, because near starts false.
        void expect(const std::string& what, float x, float y, const Colour& expected) const
        {
            // The cast truncates, so the design point 542.5 becomes pixel 868.
            const Ogre::ColourValue c = mImage.getColourAt(size_t(x * Scale), size_t(y * Scale), 0);
            const Colour got = {int(c.r * 255.0f + 0.5f), int(c.g * 255.0f + 0.5f), int(c.b * 255.0f + 0.5f)};
            // The starting value also decides the negative-red case: any such expected colour
            // fails whatever the three channel distances are.
            bool near = expected[0] >= 0;
            for(int i = 0; i < 3; ++i)
                near = near && std::abs(got[i] - expected[i]) <= 12;
            checks.check(near, mName + ": " + what + " at (" + std::to_string(x) + ", " + std::to_string(y) +
                                   ") is " + text(got) + ", expected " + text(expected));
        }

    private:
        std::string mName;
        Ogre::Image mImage;
    };

    // Draws two frames before each look, so the window read afterwards holds a finished picture of
    // the current menu state.
    void render(const CheckEngine& engine)
    {
        engine.getRoot()->renderOneFrame();
        engine.getRoot()->renderOneFrame();
    }

    // The texture's pixel, read back from the render system.
    Ogre::ColourValue texel(const std::string& name, size_t x, size_t y)
    {
        // Only the menu's "tempRes" group is searched. A missing texture yields all -1, so both
        // alpha tests that use it (== 0 and == 1) fail instead of crashing.
        const Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().getByName(name, "tempRes");
        if(!texture)
            return Ogre::ColourValue(-1.0f, -1.0f, -1.0f, -1.0f);
        Ogre::Image image;
        texture->convertToImage(image);
        return image.getColourAt(x, y, 0);
    }

    void checkLoaded(const CheckEngine& engine, const std::string& round)
    {
        // Joins the UI, colour and control texture lists into one list. Every entry must exist in
        // "tempRes" for the count to match.
        std::vector<UIBaseMenu::TextureEntry> common = UIBaseMenu::uiTextures();
        for(const auto& part : {UIBaseMenu::colorTextures(), UIBaseMenu::controlTextures()})
            common.insert(common.end(), part.begin(), part.end());
        unsigned int present = 0;
        for(const UIBaseMenu::TextureEntry& entry : common)
            present += Ogre::TextureManager::getSingleton().resourceExists(entry.name, "tempRes");
        checks.check(present == common.size(), round + ": " + std::to_string(present) + " of " +
                                                    std::to_string(common.size()) + " shared menu textures");
        // The shared pictures are colour-keyed: a keyed border pixel must have alpha 0 and a pixel
        // inside the picture alpha 1.
        checks.check(texel("OriginalCursor", 0, 0).a == 0.0f && texel("OriginalCursor", 16, 16).a == 1.0f,
                     round + ": the cursor's green frame is transparent, its middle opaque");
        checks.check(texel("OriginalBackgroundRace", 0, 4).a == 0.0f &&
                         texel("OriginalBackgroundRace", 16, 4).a == 1.0f,
                     round + ": a control strip's black edge is transparent, its picture opaque");

        // The cursor is checked through the tray manager, which keeps its cursor element after the
        // menu is cleared. checkCleared relies on this when it reads the same element.
        CustomTrayManager* trays = engine.getTrayManager();
        Ogre::OverlayElement* cursor = trays->getCursorImage();
        checks.check(trays->isCursorVisible() && cursor->getMaterialName() == "Test/Cursor" &&
                         cursor->getWidth() == 24.0f && cursor->getHeight() == 24.0f,
                     round + ": the cursor shows \"Test/Cursor\" at 24 x 24");
        // Exactly one viewport, on the menu's orthographic camera, must exist while the menu is
        // up. After clearData the count must drop back to 0.
        checks.check(engine.getWindow()->getNumViewports() == 1 &&
                         engine.getWindow()->getViewport(0)->getCamera()->getName() == "MenuCam" &&
                         engine.getWindow()->getViewport(0)->getCamera()->getProjectionType() == Ogre::PT_ORTHOGRAPHIC,
                     round + ": one viewport, of the orthographic camera \"MenuCam\"");
    }

    // Collects the names of all leftover overlay elements and materials into one string, so a
    // single failed check lists everything the menu failed to remove.
    void checkCleared(const CheckEngine& engine, const std::string& round)
    {
        Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
        std::string left;
        for(const char* element : {"MainBackground", "BackgroundCharacter_11", "BackgroundCharacterPodium_2",
                                   "Background_FruitBrussel", "Background_FruitEnlarge", "Mode", "Exit",
                                   "ExitTextBox", "MenuTitleText"})
            if(overlays.hasOverlayElement(element))
                left += std::string(element) + " ";
        for(const char* material : {"Test/Cursor", "Test/MainBackground", "Test/Background_Controls_Car_6",
                                    "Test/Background_Character_Small_0", "Test/car0_0s.bmp"})
            if(Ogre::MaterialManager::getSingleton().resourceExists(
                   material, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME))
                left += std::string(material) + " ";
        checks.check(left.empty(), round + " cleared: no element or material of the menu left: " + left);
        checks.check(!Ogre::ResourceGroupManager::getSingleton().resourceGroupExists("tempRes"),
                     round + " cleared: no group tempRes");
        // No scene manager may remain at all, which means the menu's scene manager is the only one
        // this program creates.
        checks.check(engine.getWindow()->getNumViewports() == 0 && engine.getRoot()->getSceneManagers().empty(),
                     round + " cleared: no viewport, no scene manager");
        checks.check(!engine.getTrayManager()->isCursorVisible() &&
                         engine.getTrayManager()->getCursorImage()->getMaterialName() == "BaseWhite",
                     round + " cleared: the cursor is hidden, on a lasting material");
        // "Test/VideoTexture" lives in "General" and stays after the clear. Only its "video"
        // texture unit must be emptied of the menu's texture.
        const Ogre::MaterialPtr video = Ogre::MaterialManager::getSingleton().getByName("Test/VideoTexture", "General");
        checks.check(video && video->getTechnique(0)->getPass(0)->getTextureUnitState("video")->isBlank(),
                     round + " cleared: the video material holds no texture of the menu");
    }

    int run(const std::string& pluginsFile, const std::string& configDir, const std::string& dataDir)
    {
        // Opens a 1024 x 768 window, the size that Scale is derived from.
        CheckEngine engine(pluginsFile, configDir, "Kartwell Vavura menu check", nullptr, "1024 x 768");
        addResourceLocations(configDir, "UI");
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        // The menu makes its own "tempRes".
        groups.destroyResourceGroup("tempRes");
        // The "user" folder is made relative to the working directory and created before it is
        // registered, so the location exists when the PF group is initialised.
        std::filesystem::create_directories("user");
        groups.addResourceLocation(std::filesystem::absolute("user").string(), "FileSystem", "PF", false, false);
        groups.addResourceLocation(dataDir, "FileSystem", "PF");
        // The PF group must be initialised before initOriginalData reads the sample data from it.
        groups.initialiseResourceGroup("PF");

        GameState state{KWCarFactory()};
        state.initOriginalData();
        checks.check(state.mOriginalDataFound, "the sample data is read");
        SoundsProcesser sounds;
        MusicProcessor music;
        const ModeContext context(engine.getRoot(), engine.getWindow(), nullptr, engine.getTrayManager(),
                                  engine.getOverlaySystem(), nullptr, state, nullptr, sounds, music);

        // Each sample menu picture is one flat colour, so a single pixel is enough to tell which
        // picture is drawn at a point.
        const Colour background = SampleMenus::colourOf("bg.bmp");
        const Colour race = SampleMenus::colourOf("race.bmp");
        DefaultGameModeFactory factory;
        // Three full build-and-clear rounds. Each round can only match the expected pixels if the
        // previous clearData removed every group, viewport and element it made.
        for(int round = 1; round <= 3; ++round)
        {
            const std::string name = "menu-" + std::to_string(round);
            // A new menu mode is made every round, as the mode switcher does, rather than reusing
            // the previous one.
            const std::shared_ptr<MenuMode> menu = factory.createMenuMode(context, MenuSinglePlayer, OptionChangeName);
            Progress progress;
            const auto start = std::chrono::steady_clock::now();
            menu->initData(&progress);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            checks.say(name + ": loaded in " + std::to_string(int(took.count())) + " ms");
            // rfind(..., 0) == 0 requires the reports to open with the backgrounds and track
            // texture steps. The closing "100 ..." steps may appear anywhere after them.
            checks.check(progress.reports.rfind("20 backgrounds loaded, 40 track textures loaded, ", 0) == 0 &&
                             progress.reports.find("100 punch loaded, 100 all loaded, 100 loaded, ") !=
                                 std::string::npos,
                         name + ": loading reported " + progress.reports);
            // The camera and viewport are made only after initData. Rendering then has to happen
            // before checkLoaded can see the viewport.
            menu->initCamera();
            render(engine);
            checkLoaded(engine, name);

            Look look(engine, name);
            look.expect("background", 320, 200, background);
            look.expect("background under the title", 600, 30, background);
            look.expect("\"Mode\", single race", 55, 420, SampleMenus::colourOf("single.bmp"));
            look.expect("\"Track\", desert", 163, 420, SampleMenus::colourOf("desert.bmp"));
            look.expect("\"Car\", first car", 265, 420, SampleMenus::colourOf("wart.bmp"));
            look.expect("\"Option\"", 372, 420, SampleMenus::colourOf("option.bmp"));
            look.expect("\"Race\"", 475, 420, race);
            look.expect("\"Exit\"", 575, 420, SampleMenus::colourOf("exit.bmp"));
            // The design x 542.5 falls on the keyed black edge of the "Exit" strip, so the
            // background colour must show through there.
            look.expect("the black edge of \"Exit\" shows the background", 542.5f, 420, background);

            // The window's pixels and the cursor positions the mode gets are the same here.
            menu->mouseMoved(Ogre::Vector2(475.0f * Scale, 420.0f * Scale));
            render(engine);
            Look over(engine, name + "-over-race");
            // bandColour(race, 1) is the colour of the picture's "over" band, which replaces the
            // normal band while the cursor is over "Race".
            over.expect("\"Race\" under the cursor", 475, 420, SampleMenus::bandColour(race, 1));
            over.expect("\"Exit\" stays normal", 575, 420, SampleMenus::colourOf("exit.bmp"));
            checks.check(Ogre::OverlayManager::getSingleton().getOverlayElement("RaceTextBox")->isVisible(),
                         name + ": the caption \"RACE\" shows under the cursor");

            // clearData is expected to undo everything initData and initCamera created;
            // checkCleared tests this right after.
            menu->clearData();
            checkCleared(engine, name);
        }
        // Returns 0 when no check failed, otherwise 5.
        return checks.finish();
    }
}

int main(int argc, char** argv)
{
    // Requires three positional arguments. The max-seconds value the harness passes is ignored,
    // because this check ends by itself.
    return runCheckProgram(argc, argv, "kw-menu-check PLUGINS_CFG CONFIG_DIR SAMPLE_DATA_DIR", 3,
                           [](const std::vector<std::string>& a, double) { return run(a[0], a[1], a[2]); });
}
