// kw-app-engine-check PLUGINS_CFG CONFIG_DIR [--max-seconds N]
// The game's engine layer on a real window: the custom scene manager made by its
// type name, a mode that releases only its own viewport, overlay text drawn
// through the custom font's shaders, the tray cursor, and the keyboard and
// mouse opened through the input library. Each check
// logs a line to Ogre.log ("[AppEngineCheck]: ..."); a failed check ends the
// program with 1. Then it draws until SIGTERM (exit 0) or the time limit (exit 3),
// logging every key and mouse press it receives.
#include "CheckEngine.h"
#include "CheckProgram.h"
#include "app/BaseMode.h"
#include "app/CustomFont.h"
#include "app/CustomOverlaySystem.h"
#include "app/CustomSceneManager.h"
#include "app/CustomSceneManagerFactory.h"
#include "app/CustomTrayManager.h"
#include "app/InputHandler.h"
#include "app/InputTarget.h"
#include "app/ModeContext.h"
#include "media/MusicProcessor.h"
#include "media/SoundsProcesser.h"
#include "state/GameState.h"
#include "platform/MessageBox.h"
#include "platform/PluginRoot.h"
#include "platform/StopSignal.h"
#include "vehicles/KWCarFactory.h"

#include <Ogre.h>
#include <OgreFontManager.h>
#include <OgreOverlay.h>
#include <OgreOverlayContainer.h>
#include <OgreOverlayManager.h>
#include <OgreParticleSystem.h>
#include <OgreParticleSystemManager.h>
#include <OgreTextAreaOverlayElement.h>
#include <OgreWindowEventUtilities.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

// Last: its macros (None, Bool) would break the names of the headers above.
#include <X11/Xlib.h>

namespace
{
    // Title of the window that initialise creates.
    const char* const kTitle = "Kartwell Vavura app engine check";

    // Every line goes to the engine's log with the prefix the test script looks for.
    void say(const std::string& text)
    {
        Ogre::LogManager::getSingleton().logMessage("[AppEngineCheck]: " + text);
    }

    // Throws instead of returning, so the first failed check abandons run with std::runtime_error.
    void check(bool condition, const std::string& what)
    {
        if(!condition)
            throw std::runtime_error("check failed: " + what);
    }

    // Writes every key and mouse press to the log, for the test script to find.
    class LoggingTarget : public InputTarget
    {
    public:
        // event.text is zero for keys that produce no character. Otherwise it is pushed as one
        // Unicode character and logged as UTF-8 after the key code.
        void keyDown(const OIS::KeyEvent& event) override
        {
            Ogre::UTFString text;
            if(event.text)
                text.push_back(static_cast<Ogre::UTFString::unicode_char>(event.text));
            say("key pressed " + std::to_string(event.key) + " text " + text.asUTF8());
        }
        void keyUp(const OIS::KeyEvent&) override {}
        void mouseMoved(const OIS::MouseEvent&) override {}
        // Logs the OIS button number and the absolute pointer position, which is clipped to the
        // width and height that run sets on the mouse state.
        void mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button) override
        {
            say("mouse pressed " + std::to_string(button) + " at " + std::to_string(event.state.X.abs) + " " +
                std::to_string(event.state.Y.abs));
        }
        void mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID) override {}
        bool setShutdown(bool) override { return false; }
        GameState& getGameState() override { return mState; }

    private:
        // getGameState has to return a game state, so the target keeps one built with a
        // KWCarFactory.
        GameState mState{KWCarFactory()};
    };

    void checkSceneManager(Ogre::SceneManager* scene)
    {
        // A failed cast stops at the next check, so custom is never used while null below.
        auto* custom = dynamic_cast<CustomSceneManager*>(scene);
        check(custom != nullptr, "the scene manager made by type name is a CustomSceneManager");
        say("scene manager type: " + scene->getTypeName());
        check(custom->_getFullOrderedLightList().empty(), "a new scene manager has no lights");

        // One unnamed light between two named ones shows that the list follows creation order, not
        // name order.
        custom->createLight("a");
        Ogre::Light* unnamed = custom->createLight();
        custom->createLight("b");
        std::string names;
        const Ogre::LightList lights = custom->_getFullOrderedLightList();
        for(Ogre::Light* light : lights)
            names += (names.empty() ? "" : ", ") + light->getName();
        say("lights in creation order: " + names);
        check(lights.size() == 3 && lights[0]->getName() == "a" && lights[1] == unnamed &&
                  lights[2]->getName() == "b",
              "lights a, unnamed, b are listed in that order");

        // The template lives in General, yet the system made from it must report tempRes, the
        // group that run creates before this check. Quota 7 shows the template's settings were
        // used.
        Ogre::ParticleSystemManager::getSingleton().createTemplate("Check/Sparks", "General")->setParticleQuota(7);
        Ogre::ParticleSystem* sparks = custom->createParticleSystem("Sparks", "Check/Sparks");
        check(sparks && sparks->getParticleQuota() == 7 && sparks->getResourceGroupName() == "tempRes",
              "a particle system is made from its template, in tempRes");
        say("particle system from template: quota " + std::to_string(sparks->getParticleQuota()));
    }

    // A mode with a scene and a viewport of its own, made and released as the
    // mode switcher does.
    class ViewportMode : public BaseMode
    {
    public:
        using BaseMode::BaseMode;
        // initData and initCamera make the mode's scene and viewport, and clearData destroys them,
        // as the switcher would.
        void initData(LoaderListener*) override { createScene(); }
        void initCamera() override { createCameraViewport("ModeCamera", Ogre::ColourValue::Black); }
        void clearData() override { destroyScene(); }
        void frameStarted(const Ogre::FrameEvent&) override {}
        void frameRenderingQueued(const Ogre::FrameEvent&) override {}
    };

    // While another part of the game shows a viewport of its own (as loading
    // screens and race views do), a mode's clearData removes only the mode's.
    void checkModeViewports(Ogre::Root* root, Ogre::RenderWindow* window, CustomOverlaySystem* overlays)
    {
        // A second scene manager, with a camera and a viewport at z-order 5, plays the other part
        // of the game.
        Ogre::SceneManager* other = root->createSceneManager(CustomSceneManagerFactory::FACTORY_TYPE_NAME);
        Ogre::Camera* camera = other->createCamera("OtherCamera");
        other->getRootSceneNode()->attachObject(camera);
        window->addViewport(camera, 5);

        GameState state{KWCarFactory()};
        SoundsProcesser sounds;
        MusicProcessor music;
        // state, sounds and music are locals declared before the mode, so they outlive it.
        ViewportMode mode(ModeContext(root, window, nullptr, nullptr, overlays, nullptr, state, nullptr, sounds, music));
        mode.initData(nullptr);
        mode.initCamera();
        // Two viewports: the one at z-order 5 and the mode's own.
        check(window->getNumViewports() == 2, "the mode adds its viewport");
        mode.clearData();
        check(window->getNumViewports() == 1 && window->hasViewportWithZOrder(5),
              "a mode's clearData leaves the viewports others made");
        say("a mode's clearData leaves the other viewports");
        // Removed here so the window has no viewports left when run adds its own.
        window->removeViewport(5);
        root->destroySceneManager(other);
    }

    void checkFonts()
    {
        // Both fonts come from the General group that run initialised.
        for(const char* name : {"SdkTrays/Caption", "SdkTrays/Value"})
        {
            Ogre::FontPtr font = Ogre::FontManager::getSingleton().getByName(name, "General");
            check(font != nullptr, std::string("the font ") + name + " is defined");
            check(dynamic_cast<CustomFont*>(font.get()) != nullptr, std::string(name) + " is a CustomFont");
            // Loaded first, because the font's material and pass are read only after loading.
            font->load();
            Ogre::Pass* pass = font->getMaterial()->getTechnique(0)->getPass(0);
            check(pass->hasVertexProgram() && pass->hasFragmentProgram(), std::string(name) + " has programs");
            say(std::string("font pass of ") + name + ": " + pass->getVertexProgramName() + "/" +
                pass->getFragmentProgramName());
        }
    }

    // White text in the window's top left part, on an empty panel.
    void showText()
    {
        // Panel and text are sized in pixels, and the panel covers the whole 640 x 480 window.
        Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
        auto* panel = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", "Check/Panel"));
        panel->setMetricsMode(Ogre::GMM_PIXELS);
        panel->setPosition(0, 0);
        panel->setDimensions(640, 480);

        // Uses SdkTrays/Caption, one of the fonts that checkFonts confirmed.
        auto* text = static_cast<Ogre::TextAreaOverlayElement*>(overlays.createOverlayElement("TextArea", "Check/Text"));
        text->setMetricsMode(Ogre::GMM_PIXELS);
        text->setPosition(40, 40);
        text->setDimensions(500, 80);
        text->setFontName("SdkTrays/Caption");
        text->setCharHeight(64);
        text->setColour(Ogre::ColourValue::White);
        text->setCaption("KARTWELL");
        panel->addChild(text);

        // The overlay is drawn through the overlay system that run registers as a render queue
        // listener.
        Ogre::Overlay* overlay = overlays.create("Check/Overlay");
        overlay->add2D(panel);
        overlay->show();
    }

    void checkTrayCursor(CustomTrayManager& tray)
    {
        tray.hideCursor();
        check(!tray.isCursorVisible(), "the tray cursor hides");
        say("tray cursor hidden");

        OIS::MouseState state;
        state.X.abs = 200;
        state.Y.abs = 150;
        tray.injectMouseMove(OIS::MouseEvent(nullptr, state));   // hidden: only the position follows
        tray.showCursor();
        check(tray.isCursorVisible(), "the tray cursor shows");
        // The cursor must now sit where the hidden move left it, at 200, 150.
        const Ogre::OverlayContainer* cursor = tray.getCursorContainer();
        say("tray cursor shown at " + std::to_string(int(cursor->getLeft())) + " " +
            std::to_string(int(cursor->getTop())));
        check(int(cursor->getLeft()) == 200 && int(cursor->getTop()) == 150, "the cursor follows the mouse");
        tray.hideCursor();
    }

    int run(const std::string& pluginsFile, const std::string& configDir, double maxSeconds)
    {
        // The root loads plug-ins from pluginsFile, has no config file, and logs to Ogre.log,
        // where say writes.
        auto root = std::make_unique<platform::PluginRoot>(pluginsFile, "", "Ogre.log");
        // The overlay system exists before General is initialised below, so the font and overlay
        // definitions found there are parsed.
        auto overlaySystem = std::make_unique<CustomOverlaySystem>();
        addResourceLocations(configDir, "General");
        // tempRes must exist before checkSceneManager, whose particle system is put into it.
        Ogre::ResourceGroupManager::getSingleton().createResourceGroup("tempRes");

        check(!root->getAvailableRenderers().empty(), "a render system is available");
        // Takes the first render system found, windowed at 640 x 480, the size that showText
        // fills.
        root->setRenderSystem(root->getAvailableRenderers().front());
        root->getRenderSystem()->setConfigOption("Full Screen", "No");
        root->getRenderSystem()->setConfigOption("Video Mode", "640 x 480");
        Ogre::RenderWindow* window = root->initialise(true, kTitle);
        // The engine's message pump closes the window on the close button only
        // when it knows that message by name; a fresh X server knows it only
        // once a client made it, which loading the plug-ins does.
        Atom closeMessage = 0;
        Display* display = nullptr;
        window->getCustomAttribute("ATOM", &closeMessage);
        window->getCustomAttribute("XDISPLAY", &display);
        // XInternAtom with only-if-exists True returns 0 for a name the server does not know, so a
        // match shows the name exists and the window holds it.
        check(display && closeMessage != 0 && closeMessage == XInternAtom(display, "WM_DELETE_WINDOW", True),
              "the engine knows the close button's message");

        // The factory stays owned here. It is removed from root before root goes, then freed when
        // run returns.
        auto factory = std::make_unique<CustomSceneManagerFactory>();
        root->addSceneManagerFactory(factory.get());
        // General is initialised only after the factory and the overlay system are in place.
        Ogre::ResourceGroupManager::getSingleton().initialiseResourceGroup("General");

        // Runs before the main scene manager and viewport exist, so the viewport counts start from
        // none.
        checkModeViewports(root.get(), window, overlaySystem.get());
        Ogre::SceneManager* scene = root->createSceneManager(CustomSceneManagerFactory::FACTORY_TYPE_NAME);
        checkSceneManager(scene);
        // Makes overlays render in this scene's viewport.
        scene->addRenderQueueListener(overlaySystem.get());
        Ogre::Camera* camera = scene->createCamera("CheckCamera");
        scene->getRootSceneNode()->attachObject(camera);
        // Default z-order 0, with a dark blue background behind the text.
        window->addViewport(camera)->setBackgroundColour(Ogre::ColourValue(0.0f, 0.0f, 0.5f));

        checkFonts();
        showText();
        auto tray = std::make_unique<CustomTrayManager>("InterfaceName", window);
        checkTrayCursor(*tray);

        LoggingTarget target;
        // Opens keyboard and mouse on the window and sends their events to target.
        InputHandler input(window, &target);
        check(input.getInputContext().mKeyboard && input.getInputContext().mMouse, "keyboard and mouse open");
        // OIS keeps width and height mutable in the state, so they can be set through this const
        // reference; absolute positions are clipped to them.
        const OIS::MouseState& mouse = input.getInputContext().mMouse->getMouseState();
        mouse.width = int(window->getWidth());
        mouse.height = int(window->getHeight());
        say("keyboard and mouse open");

        const auto start = std::chrono::steady_clock::now();
        int frames = 0;
        int status = 0;
        while(!platform::isStopRequested())
        {
            // Pumps window messages each frame so that isClosed can see the close button.
            OgreBites::WindowEventUtilities::messagePump();
            if(window->isClosed() || !root->renderOneFrame())
            {
                // A closed window or a failed frame ends the run with status 4.
                status = 4;
                break;
            }
            // Input is captured after each frame, and LoggingTarget logs any presses it receives.
            input.getInputContext().capture();
            // Logged once, on the third frame.
            if(++frames == 3)
                say("frame rendered");
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            if(elapsed.count() > maxSeconds)
            {
                // When the time limit is reached, an error box is shown and the status is 3.
                platform::showErrorMessageBox("App engine check failed:", "time limit reached");
                status = 3;
                break;
            }
        }

        // Down in the game's order: devices, trays, scene, factory, overlays, root.
        input.detach();
        tray.reset();
        root->destroySceneManager(scene);
        root->removeSceneManagerFactory(factory.get());
        overlaySystem.reset();
        root.reset();
        return status;
    }
}

int main(int argc, char** argv)
{
    // Passes the usage text and a count of two positional arguments, the plug-ins file and the
    // config directory, which the lambda hands to run with the --max-seconds value.
    return runCheckProgram(argc, argv, "kw-app-engine-check PLUGINS_CFG CONFIG_DIR [--max-seconds N]", 2,
                           [](const std::vector<std::string>& a, double maxSeconds) { return run(a[0], a[1], maxSeconds); });
}
