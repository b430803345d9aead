// kw-loading-screens-check PLUGINS_CFG CONFIG_DIR SAMPLE_DATA_DIR
// The loading screens on a 1024 x 768 window with the sample data, whose
// pictures are flat colours of their own (SampleLoading), so one pixel names
// the picture a screen shows. Each screen is made as the game makes it, shown
// and hidden twice, and fed progress 0, 0.5 and 1; after each hide no viewport,
// scene manager or element of the screens is left. Then the game's mode
// switcher goes from the first menu to a race and back with the trays hidden
// before each switch (as a cleared menu leaves them), and the modes look at the
// window while they report their progress. Every check is a log line
// "[LoadingScreensCheck]: ok: ..." or "... FAILED: ..."; each look at the window
// is saved as <name>.png in the working folder. Ends with "failures N": exit 0
// when nothing failed, else 5.
#include "CheckEngine.h"
#include "CheckProgram.h"
#include "SampleLoading.h"
#include "app/CustomTrayManager.h"
#include "app/DefaultGameModeFactory.h"
#include "app/GameModeSwitcher.h"
#include "app/LoaderListener.h"
#include "app/ModeContext.h"
#include "media/MusicProcessor.h"
#include "media/SoundsProcesser.h"
#include "menus/MenuMode.h"
#include "race/SinglePlayerMode.h"
#include "state/GameState.h"
#include "vehicles/KWCarFactory.h"
#include "ui/UIBackground.h"
#include "ui/UIBackgroundLoaderProgress.h"
#include "ui/UIBackgroundLoaderProgressTracks.h"
#include "ui/UIBackgroundLoaderProgressTracksChampionship.h"

#include <OgreResourceGroupManager.h>
#include <Ogre.h>
#include <OgreOverlayManager.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace
{
    // Design points are multiplied by this to reach window pixels: design (320, 240) is pixel
    // (512, 384), so the 640 x 480 design space spans the 1024 x 768 window.
    constexpr float Scale = 1.6f;   // 1024 x 768 pixels per design unit
    // Counted by check and read by run for the final log line and the exit code.
    int failures = 0;

    void say(const std::string& text)
    {
        Ogre::LogManager::getSingleton().logMessage("[LoadingScreensCheck]: " + text);
    }

    // Each check writes one log line whether it passes or fails; only failures change the count.
    void check(bool ok, const std::string& what)
    {
        say(std::string(ok ? "ok: " : "FAILED: ") + what);
        if(!ok)
            ++failures;
    }

    using Colour = std::array<int, 3>;

    std::string text(const Colour& c)
    {
        return std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]);
    }

    // The flat colour SampleLoading gives the sample picture with this folder and file name.
    Colour picture(const std::string& folder, const std::string& file)
    {
        return SampleLoading::colourOf(folder, file);
    }

    // dark("desert", "thirds") asks for "desert-dark.tga" in "data/misc/loading/thirds"; light
    // does the same with "-light.tga".
    Colour dark(const char* slice, const char* strip)
    {
        return picture(std::string("data/misc/loading/") + strip, std::string(slice) + "-dark.tga");
    }

    Colour light(const char* slice, const char* strip)
    {
        return picture(std::string("data/misc/loading/") + strip, std::string(slice) + "-light.tga");
    }

    // A look at the window: saved, then asked about pixels.
    class Look
    {
    public:
        // The window is read and saved once, here, so a Look keeps what was shown at that moment
        // even after more frames are drawn.
        Look(const CheckEngine& engine, const std::string& name) : mName(name)
        {
            engine.readWindow(mImage);
            mImage.save(name + ".png");
        }

        Colour pixel(int x, int y) const
        {
            const Ogre::ColourValue c = mImage.getColourAt(size_t(x), size_t(y), 0);
            // Rounds each 0 to 1 channel to 0 to 255: 0.5 becomes 128.
            return {int(c.r * 255.0f + 0.5f), int(c.g * 255.0f + 0.5f), int(c.b * 255.0f + 0.5f)};
        }

        // The pixel at design point (x, y), or at window pixels when asked.
        void expect(const std::string& what, float x, float y, const Colour& expected, bool pixels = false) const
        {
            // Design points are scaled and truncated (320 becomes 512); with pixels set, x and y
            // are used as given, so 1000 stays 1000.
            const int px = pixels ? int(x) : int(x * Scale), py = pixels ? int(y) : int(y * Scale);
            const Colour got = pixel(px, py);
            // An expected colour with a negative first channel fails whatever the pixel is;
            // otherwise every channel must be within 24 of the expected one.
            bool near = expected[0] >= 0;
            for(int i = 0; i < 3; ++i)
                near = near && std::abs(got[i] - expected[i]) <= 24;
            check(near, mName + ": " + what + " at (" + std::to_string(px) + ", " + std::to_string(py) + ") is " +
                            text(got) + ", expected " + text(expected));
        }

        // Nearly white pixels in a design rectangle: where a text is.
        void expectText(const std::string& what, float left, float top, float right, float bottom) const
        {
            // Counts pixels with all three channels above 200 inside the scaled rectangle; more
            // than 10 of them counts as text being drawn there.
            int bright = 0;
            for(int y = int(top * Scale); y < int(bottom * Scale); ++y)
                for(int x = int(left * Scale); x < int(right * Scale); ++x)
                {
                    const Colour c = pixel(x, y);
                    bright += c[0] > 200 && c[1] > 200 && c[2] > 200;
                }
            check(bright > 10, mName + ": " + what + " shows (" + std::to_string(bright) + " bright pixels)");
        }

    private:
        std::string mName;
        Ogre::Image mImage;
    };

    // The bar of a screen at three reports: 0 (the right cap touches the left
    // one), 0.5 and 1, against the background's colour.
    void checkBar(const CheckEngine& engine, UIBackgroundLoaderProgress& screen, const std::string& name, float top,
                  float bottom, float left, float right, const Colour& background)
    {
        const Colour cap = picture("data/misc/loading", "end.tga");
        const Colour middle = picture("data/misc/loading", "middle.tga");
        const float y = (top + bottom) / 2.0f;
        // The middle of the bar's span, e.g. 65 to 570 for the menu gives 317.5, which is where
        // the right cap should sit at a report of 0.5.
        const float half = left + (right - left) / 2.0f;

        screen.setPercent(0.0f, "nothing loaded");
        Look zero(engine, name + "-0");
        // The left cap is looked for 8 design units left of where the bar begins, so it shows at
        // every report.
        zero.expect("left cap", left - 8.0f, y, cap);
        // At 0 the right cap sits right against the left one, 7 units into the span.
        zero.expect("right cap at the start", left + 7.0f, y, cap);
        zero.expect("no bar", half, y, background);
        zero.expectText("info text", 290.0f, top + 20.0f, 350.0f, top + 32.0f);

        screen.setPercent(0.5f, "half loaded");
        Look mid(engine, name + "-50");
        mid.expect("bar to the middle", (left + half) / 2.0f, y, middle);
        mid.expect("right cap at the middle", half + 7.0f, y, cap);
        // A point three quarters along the span plus 8 units, well past the half-full bar and its
        // cap.
        mid.expect("nothing beyond", (half + right) / 2.0f + 8.0f, y, background);

        screen.setPercent(1.0f, "all loaded");
        Look full(engine, name + "-100");
        // Just inside the span's end, so at 1 the bar fills all of it and the cap moves past
        // right.
        full.expect("bar to the end", right - 3.0f, y, middle);
        full.expect("right cap after the end", right + 7.0f, y, cap);
    }

    // After a hide: nothing of the screens is left.
    void checkGone(const CheckEngine& engine, const std::string& name)
    {
        Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
        bool elements = false;
        // Any one of these element names still registered counts as a leftover.
        for(const char* element : {"LoaderScreen", "LoaderScreenProgressBegin", "LoaderScreenProgressMiddle",
                                   "LoaderScreenProgressEnd", "LoaderScreenProgressInfo", "LoaderScreenProgressTrack",
                                   "LoaderScreenProgressTrackTitle", "LoaderScreenProgressUIStrength",
                                   "LoaderScreenProgressBestTime", "LoaderScreenProgressBestTimeChampionship",
                                   "LoaderScreenProgressTrack0", "LoaderScreenProgressTrack7"})
            elements = elements || overlays.hasOverlayElement(element);
        // The screens make their own viewport and scene manager, so after a hide the window must
        // have none and the root must list no scene manager.
        check(engine.getWindow()->getNumViewports() == 0 && !elements &&
                  engine.getRoot()->getSceneManagers().empty(),
              name + " hidden: no viewport, no scene manager, no element left");
    }

    void checkMaterials()
    {
        Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
        Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
        unsigned int count = 0;
        bool programs = true;
        // Counting stops at the first missing number, so count is the length of the unbroken run
        // from "Loaders/Material1"; a gap ends it early.
        for(Ogre::MaterialPtr material; (material = materials.getByName(
                                             "Loaders/Material" + std::to_string(count + 1), "General"));
            ++count)
        {
            const Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
            programs = programs && pass->getVertexProgramName() == "loader_basicVS" &&
                       pass->getFragmentProgramName() == "loader_basicFS";
        }
        unsigned int textureCount = 0;
        while(textures.getByName("Loaders/Texture" + std::to_string(textureCount + 1), "General"))
            ++textureCount;
        // Textures are counted the same way and must match the materials one for one.
        check(count > 60 && count == textureCount,
              std::to_string(count) + " materials and " + std::to_string(textureCount) + " textures, numbered from 1");
        check(programs, "every material draws with loader_basicVS and loader_basicFS");
    }

    void checkScreens(const CheckEngine& engine, const ModeContext& context, GameState& state)
    {
        DefaultGameModeFactory factory;
        // All four screens are made before any is shown, and the materials are checked after that.
        const std::shared_ptr<UIBackground> splash = factory.createSplashScreen(context);
        const auto tracks = factory.createTrackLoadingScreen(context);
        const auto championship = factory.createChampionshipLoadingScreen(context);
        const auto menu = factory.createMenuLoadingScreen(context);
        checkMaterials();

        const Colour raceBackground = picture("data/misc/loading", "background.tga");
        const Colour menuBackground = picture("data/misc/loading/interface", "background.tga");
        const Colour hard = picture("data/misc/loading", "hard-english.tga");
        // Two rounds show that showing again after a hide rebuilds each screen from nothing.
        for(int round = 1; round <= 2; ++round)
        {
            const std::string r = "-" + std::to_string(round);
            splash->show();
            check(Ogre::OverlayManager::getSingleton().getOverlayElement("LoaderScreen")->getMaterialName() ==
                      "Loaders/Material1",
                  "the splash has the first material");
            // Design (320, 240) is the middle of the window, where the splash picture shows.
            Look(engine, "splash" + r).expect("picture", 320, 240, picture("data/gameshell", "em.bmp"));
            splash->hide();
            checkGone(engine, "splash" + r);

            menu->show();
            checkBar(engine, *menu, "menu" + r, 414, 430, 65, 570, menuBackground);
            menu->hide();
            checkGone(engine, "menu" + r);

            // Expert is set so the race screen must show the hard badge picture.
            state.setRaceParameters("dam", Expert);
            tracks->show(context, true);
            Look race(engine, "track-dam" + r);
            race.expect("track picture", 320, 234, picture("data/tracks/dam/misc/loading", "loading.tga"));
            race.expect("title", 314, 361, picture("data/tracks/dam/misc/loading", "text-english.tga"));
            race.expect("Expert badge", 140, 60, hard);
            race.expectText("best time", 250, 442, 390, 458);
            // The track picture spans y = 224 to 524.8 pixels of the whole width.
            race.expect("picture's top row", 1000, 226, picture("data/tracks/dam/misc/loading", "loading.tga"), true);
            race.expect("above the picture", 1000, 221, raceBackground, true);
            race.expect("picture's bottom row", 20, 522, picture("data/tracks/dam/misc/loading", "loading.tga"), true);
            race.expect("below the picture", 20, 528, raceBackground, true);
            // The track screen's bar lies from 85 to 555 at design y 381 to 399.
            checkBar(engine, *tracks, "track-dam" + r, 381, 399, 85, 555, raceBackground);
            tracks->hide();
            checkGone(engine, "track screen" + r);
        }

        // A time trial on the night speedway: the speedway's pictures, no badge.
        state.setRaceParameters("speedway night track", Novice);
        // The second argument is false here and true above; with it false the screen must show no
        // badge.
        tracks->show(context, false);
        Look trial(engine, "track-time-trial");
        trial.expect("speedway picture", 320, 234, picture("data/tracks/speedway/misc/loading", "loading.tga"));
        trial.expect("no badge", 140, 60, raceBackground);
        tracks->hide();

        // One championship screen to check: the strength set before showing, the index passed to
        // show, the strip folder whose slice pictures must show, and sample slices.
        struct Strip
        {
            AIStrength strength;
            unsigned int index;
            const char* file;
            std::vector<std::pair<float, Colour>> slices;   // design x, colour
        };
        const Strip strips[] = {
            {Novice, 1, "thirds", {{106, dark("desert", "thirds")}, {320, light("speedway", "thirds")},
                                   {533, dark("dam", "thirds")}}},
            {Insane, 7, "eighths", {{40, dark("desert", "eighths")}, {520, dark("city", "eighths")},
                                    {600, light("nutopia", "eighths")}}},
            {Advanced, 5, "fifths", {{64, dark("desert", "fifths")}, {576, dark("mineshaft", "fifths")}}},
        };
        // Each strip sets its strength, shows the championship screen with its index, checks the
        // slice pictures and then hides it.
        for(const Strip& strip : strips)
        {
            state.setRaceParameters("desert track", strip.strength);
            championship->show(strip.index, context, true);
            Look look(engine, std::string("championship-") + strip.file + "-" + std::to_string(strip.index));
            for(const auto& [x, colour] : strip.slices)
                look.expect("slice", x, 234, colour);
            look.expect("title", 314, 361, picture("data/tracks/desert/misc/loading", "text-english.tga"));
            if(strip.strength == Insane)
            {
                // In window pixels the eighths strip splits 1024 into slices of 128, so pixel 126
                // is still slice 0 and pixel 130 is slice 1.
                look.expect("slice 0 to x = 127", 126, 400, dark("desert", "eighths"), true);
                look.expect("slice 1 from x = 128", 130, 400, dark("speedway", "eighths"), true);
            }
            // Hide counts the slices the show made, whatever the strength is now.
            state.mAIStrength = Novice;
            championship->hide();
            checkGone(engine, std::string("championship screen, ") + strip.file);
        }
    }

    // Modes that look at the window while they report their progress.
    struct Watch
    {
        // The callback is given the mode's kind and its listener before that mode loads anything.
        const CheckEngine& engine;
        std::function<void(const std::string& mode, LoaderListener* listener)> onInit;
    };

    // A mode of the game that shows the watch its loading first.
    template <typename Mode>
    class Watched : public Mode
    {
    public:
        // Every further argument goes to the mode's own constructor; kind is kept as a pointer, so
        // it must outlive the mode, as the literals passed here do.
        template <typename... Args>
        Watched(Watch& watch, const char* kind, Args&&... args)
            : Mode(std::forward<Args>(args)...), mWatch(watch), mKind(kind)
        {
        }
        void initData(LoaderListener* listener) override
        {
            // The watch sees the listener first, so its looks at the window happen before the mode
            // loads its data.
            mWatch.onInit(mKind, listener);
            // The watched race is on a track of pictures only: what it shows while
            // it loads is the point here; a race's own loading is checked by main_menu.
            // Its display still builds in initCamera, into the group a race's loading makes.
            if constexpr(!std::is_base_of_v<BaseRaceMode, Mode>)
                Mode::initData(nullptr);
            else if(!Ogre::ResourceGroupManager::getSingleton().resourceGroupExists("tempRes"))
                Ogre::ResourceGroupManager::getSingleton().createResourceGroup("tempRes", true);
        }

    private:
        Watch& mWatch;
        const char* mKind;
    };

    // Only the menu and single-player race modes are replaced by watched ones; every other mode
    // comes from the default factory.
    class WatchedModes : public DefaultGameModeFactory
    {
    public:
        explicit WatchedModes(Watch& watch) : mWatch(watch) {}
        std::shared_ptr<MenuMode> createMenuMode(const ModeContext& c, GameMode mode,
                                                 SinglePlayerMenuStates screen) override
        {
            return std::make_shared<Watched<MenuMode>>(mWatch, "menu", c, mode, screen);
        }
        std::shared_ptr<BaseRaceMode> createSinglePlayerMode(const ModeContext& c) override
        {
            return std::make_shared<Watched<SinglePlayerMode>>(mWatch, "race", c);
        }

    private:
        Watch& mWatch;
    };

    void checkSwitcher(const CheckEngine& engine, const ModeContext& context, GameState& state)
    {
        const Colour raceBackground = picture("data/misc/loading", "background.tga");
        const Colour menuBackground = picture("data/misc/loading/interface", "background.tga");
        const Colour middle = picture("data/misc/loading", "middle.tga");
        int menus = 0;
        Watch watch{engine, [&](const std::string& mode, LoaderListener* listener) {
                        // True only on the first menu; menus still counts every menu built, for
                        // the check after the switches.
                        if(mode == "menu" && menus++ == 0)
                        {
                            listener->loadState(0.5f, "first menu");
                            Look(engine, "switcher-first-menu")
                                .expect("the splash, no bar", 320, 422, picture("data/gameshell", "em.bmp"));
                            return;
                        }
                        if(mode == "race")
                        {
                            listener->loadState(0.0f, "world inited");
                            Look(engine, "switcher-race-0").expect("track screen, trays hidden before", 320, 100,
                                                                    raceBackground);
                            listener->loadState(0.5f, "half");
                            // At 0.5 the track bar reaches its middle, 320, so design x 200 on its
                            // row y 390 must show the bar; at 1 x 540 lies inside the full bar.
                            Look(engine, "switcher-race-50").expect("bar at half", 200, 390, middle);
                            listener->loadState(1.0f, "all loaded");
                            Look(engine, "switcher-race-100").expect("bar full", 540, 390, middle);
                            return;
                        }
                        // Any later menu, here the one after the race: its screen and its bar must
                        // show.
                        listener->loadState(0.5f, "menu half");
                        Look look(engine, "switcher-menu-after-race");
                        look.expect("menu screen, trays hidden before", 320, 100, menuBackground);
                        // The menu bar's middle is 317.5, so x 200 is inside it at a report of
                        // 0.5.
                        look.expect("menu progress moves the bar", 200, 422, middle);
                    }};
        WatchedModes modes(watch);
        state.setRaceParameters("dam", Novice);
        {
            // The switcher lives only in this block, so its modes are torn down before
            // checkSwitcher returns.
            GameModeSwitcher switcher(context, modes);
            CustomTrayManager* trays = context.getTrayManager();
            // One frame is drawn before the trays are hidden and each switch; each switch is
            // followed by frameEnded and another drawn frame.
            engine.getRoot()->renderOneFrame();
            trays->hideTrays();   // what clearing a menu does
            switcher.switchMode(RaceSingle);
            switcher.frameEnded();
            engine.getRoot()->renderOneFrame();
            trays->hideTrays();
            switcher.switchMode(MenuSinglePlayer);
            switcher.frameEnded();
            engine.getRoot()->renderOneFrame();
            // Two menus: the one the switcher starts with and the one after the race.
            check(menus == 2, "the switcher built the first menu and the menu after the race");
            // Exactly one viewport, the menu's, with no loading picture left behind.
            check(engine.getWindow()->getNumViewports() == 1 &&
                      !Ogre::OverlayManager::getSingleton().hasOverlayElement("LoaderScreen"),
                  "after menu, race, menu: the menu's viewport only, no loading picture");
        }
    }

    int run(const std::string& pluginsFile, const std::string& configDir, const std::string& dataDir)
    {
        // The window is 1024 x 768, the size Scale is worked out for.
        CheckEngine engine(pluginsFile, configDir, "Kartwell Vavura loading screens check", nullptr, "1024 x 768");
        addResourceLocations(configDir, "UI");   // every menu loads it
        std::filesystem::create_directories("user");
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        // A "user" folder in the working folder joins "PF" by its absolute path, not searched into
        // subfolders and not read-only, ahead of the sample data.
        groups.addResourceLocation(std::filesystem::absolute("user").string(), "FileSystem", "PF", false, false);
        groups.addResourceLocation(dataDir, "FileSystem", "PF");
        // Only "PF" is initialised here.
        groups.initialiseResourceGroup("PF");

        GameState state{KWCarFactory()};
        state.initOriginalData();
        // Logged as a check; the run goes on even when the data is not found.
        check(state.mOriginalDataFound, "the sample data is read");
        SoundsProcesser sounds;
        MusicProcessor music;
        const ModeContext context(engine.getRoot(), engine.getWindow(), nullptr, engine.getTrayManager(),
                                  engine.getOverlaySystem(), nullptr, state, nullptr, sounds, music);
        checkScreens(engine, context, state);
        checkSwitcher(engine, context, state);
        say("failures " + std::to_string(failures));
        // Exit 0 when no check failed, else 5.
        return failures == 0 ? 0 : 5;
    }
}

int main(int argc, char** argv)
{
    // Three positional arguments are needed; the time limit runCheckProgram passes is not used.
    return runCheckProgram(argc, argv, "kw-loading-screens-check PLUGINS_CFG CONFIG_DIR SAMPLE_DATA_DIR", 3,
                           [](const std::vector<std::string>& a, double) { return run(a[0], a[1], a[2]); });
}
