// kw-ui-widgets-check PLUGINS_CFG CONFIG_DIR [--max-seconds N]
// One widget of each kind in a 640 x 480 window (design units are pixels here),
// fed by the window's real mouse and keyboard as a menu screen feeds them: a
// label, a picture button, a tick box, an edit box, a narrow edit box and a
// table. Pictures are flat bands: button red, green, blue, grey (normal, over,
// pressed, inactive); tick box yellow, magenta (ticked, not ticked); table rows
// dark cyan over bright cyan. Every report of a widget is a log line
// "[UIWidgetsCheck]: ..."; "ready" follows the checks of the real font's caption
// fitting. Then it draws until SIGTERM (exit 0) or the time limit (exit 3).
#include "CheckEngine.h"
#include "CheckProgram.h"
#include "app/CustomOverlaySystem.h"
#include "app/InputHandler.h"
#include "app/InputTarget.h"
#include "state/GameState.h"
#include "vehicles/KWCarFactory.h"
#include "ui/UIButton.h"
#include "ui/UIButtonTick.h"
#include "ui/UIEditBox.h"
#include "ui/UILabel.h"
#include "ui/UITable.h"

#include <Ogre.h>
#include <OgreOverlay.h>
#include <OgreOverlayContainer.h>
#include <OgreOverlayManager.h>
#include <OgrePanelOverlayElement.h>
#include <OgreTextAreaOverlayElement.h>

#include <initializer_list>
#include <stdexcept>
#include <string>

namespace
{
    // The window title given to CheckEngine.
    const char* const Title = "Kartwell Vavura widgets check";

    // The harness reads these log lines; every report from a widget goes through here.
    void say(const std::string& text)
    {
        Ogre::LogManager::getSingleton().logMessage("[UIWidgetsCheck]: " + text);
    }

    // A failed check throws std::runtime_error instead of counting, so the first failure ends the
    // remaining checks in checkCaptionFitting.
    void check(bool condition, const std::string& what)
    {
        if(!condition)
            throw std::runtime_error("check failed: " + what);
    }

    // Horizontal bands, top to bottom, 8 pixels each, as a texture of "tempRes".
    void bandTexture(const std::string& name, std::initializer_list<Ogre::ColourValue> bands)
    {
        // For example, four bands give a 16 x 32 image. RGBA bytes keep each band's colour exact.
        Ogre::Image image(Ogre::PF_BYTE_RGBA, 16, 8 * uint32_t(bands.size()));
        uint32_t y = 0;
        for(const Ogre::ColourValue& colour : bands)
        {
            // y is not reset between bands, so each colour takes the next 8 rows.
            for(uint32_t row = 0; row < 8; ++row, ++y)
                for(uint32_t x = 0; x < 16; ++x)
                    image.setColourAt(colour, x, y, 0);
        }
        // The final 0 asks for no mipmaps.
        Ogre::TextureManager::getSingleton().loadImage(name, "tempRes", image, Ogre::TEX_TYPE_2D, 0);
    }

    // The test's base material of widgets, unless the game's media bring one.
    void ensureWidgetBaseMaterial()
    {
        Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
        // RGN_AUTODETECT searches every group. The fallback is created in "General" with a texture
        // unit that has no texture.
        if(!materials.getByName("Test/Diffuse", Ogre::RGN_AUTODETECT))
            materials.create("Test/Diffuse", "General")->getTechnique(0)->getPass(0)->createTextureUnitState();
    }

    // It is the engine's input target and the listener of every widget. It owns all six widgets
    // and passes the window's mouse and key events to them. build must run before any event
    // arrives, and destroy must run before the overlay holding them goes away.
    class Widgets : public InputTarget, public UILabelOnAction, public UIButtonOnAction, public UITableOnAction
    {
    public:
        Widgets() : mEdit(20), mNarrow(50) {}

        void build(Ogre::OverlayContainer* screen, InputHandler* input)
        {
            mInput = input;
            // The matrix is for 640 x 480, the same size as the pixel-metrics screen panel.
            const Ogre::Matrix4 matrix = UIBase::screenMatrix(640.0f, 480.0f);
            // The bands are, in order, normal, over, pressed and inactive, as the tests expect.
            bandTexture("Check/Button", {Ogre::ColourValue::Red, Ogre::ColourValue::Green, Ogre::ColourValue::Blue,
                                         Ogre::ColourValue(0.5f, 0.5f, 0.5f)});
            bandTexture("Check/Tick", {Ogre::ColourValue(1, 1, 0), Ogre::ColourValue(1, 0, 1),
                                       Ogre::ColourValue(0.5f, 0.5f, 0), Ogre::ColourValue(0.5f, 0, 0.5f)});
            bandTexture("Check/Edit", {Ogre::ColourValue(0.2f, 0.2f, 0.2f)});
            // There are twelve textures, "OriginalLTable0" to "OriginalLTable11", one for each of
            // the 12 rows shown below.
            for(int row = 0; row < 12; ++row)
                bandTexture("OriginalLTable" + std::to_string(row),
                            {Ogre::ColourValue(0, 0.3f, 0.3f), Ogre::ColourValue(0, 1, 1)});

            mLabel.init(0.0f, 0.0f, 40.0f, 30.0f);
            mLabel.mTextArea->setCharHeight(30.0f);
            mLabel.mTextArea->setSpaceWidth(UIBase::SpaceWidth);
            mLabel.mTextArea->setHeight(30.0f);
            mLabel.mTextArea->setCaption("Single Race");
            mLabel.setFixed(false);
            // Setting this routes label presses, releases and hovers to the onLabel methods here.
            mLabel.mListener = this;
            screen->addChild(mLabel.mTextArea);

            mButton.loadBackground("Check/Button");
            mButton.init(matrix, screen, Ogre::Vector4(40, 100, 120, 40), true);
            mButton.mListener = this;
            mTick.loadBackground("Check/Tick");
            mTick.init(matrix, screen, Ogre::Vector4(200, 100, 40, 40), true, true);
            mTick.mListener = this;

            mEdit.loadBackground("Check/Edit");
            mEdit.init(matrix, screen, Ogre::Vector4(40, 200, 200, 24), 30.0f, false);
            mNarrow.loadBackground("Check/Edit");
            mNarrow.init(matrix, screen, Ogre::Vector4(40, 260, 80, 24), 30.0f, false);

            mTable.loadBackground(false);
            mTable.init(matrix, screen, Ogre::Vector4(320, 40, 280, 20), 26.0f);
            // Rows 0, 2 and 3 get text; row 1 is left empty.
            mTable.setText("Room A", 0, Ogre::ColourValue::White);
            mTable.setText("Room C", 2, Ogre::ColourValue::White);
            // Characters the font lacks and bytes that are no UTF-8, as a server may send them.
            mTable.setText("Caf\xC3\xA9 \xCE\xA9 \xFF", 3, Ogre::ColourValue::White);
            mTable.show(12);
            mTable.mListener = this;
        }

        // The narrow box with a text far wider than itself shows the longest
        // end that fits, measured with the real font.
        void checkCaptionFitting()
        {
            // There are 26 letters, far more than the 80-pixel-wide box can hold.
            const Ogre::UTFString text("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
            mNarrow.setText(text);
            const std::string caption = mNarrow.getCaption().asUTF8();
            // The amount subtracted is 30 * 0.5 * 480 / 1024, about 7.03 pixels.
            const float room = mNarrow.getPanel()->getWidth() - 30.0f * 0.5f * 480.0f / 1024.0f;
            const float width = mNarrow.getTextArea()->getWidth();
            // This is the shown caption with one more letter in front. For example, a caption of 5
            // letters gives substr(20), "UVWXYZ".
            const std::string longer = text.asUTF8().substr(text.size() - caption.size() - 1);
            // The width is measured after _update, so it belongs to the longer caption and not the
            // fitted one.
            mNarrow.getTextArea()->setWidth(0.0f);
            mNarrow.getTextArea()->setCaption(longer);
            mNarrow.getTextArea()->_update();
            const float longerWidth = mNarrow.getTextArea()->getWidth();
            // This puts the box back to its fitted caption after the measurement.
            mNarrow.adjustCaptionLength();
            say("narrow caption '" + caption + "' " + std::to_string(width) + " of " + std::to_string(room) +
                " pixels, one more " + std::to_string(longerWidth));
            check(!caption.empty() && caption.size() < text.size(), "the narrow box shows part of its text");
            check(text.asUTF8().compare(text.size() - caption.size(), caption.size(), caption) == 0,
                  "the caption is the end of the text");
            check(width > 0.0f && width < room, "the caption fits the box");
            check(longerWidth >= room, "one character more would not fit");
        }

        void frameStarted()
        {
            // Ogre::FrameEvent() is value-initialised, so both of its times are zero.
            mEdit.frameStarted(Ogre::FrameEvent());
            mNarrow.frameStarted(Ogre::FrameEvent());
        }

        void destroy()
        {
            // Each widget is destroyed here, before run destroys the overlay and screen that hold
            // them.
            for(UIBase* widget : std::initializer_list<UIBase*>{&mLabel, &mButton, &mTick, &mEdit, &mNarrow, &mTable})
                widget->destroy(nullptr);
        }

        void keyDown(const OIS::KeyEvent&) override {}
        // Keys act on release only; keyDown does nothing. Without an input handler the key text is
        // 0. Only the wide edit box gets keys, and a line is logged only when its text changed.
        void keyUp(const OIS::KeyEvent& event) override
        {
            const MyGUI::KeyCode key = MyGUI::KeyCode::fromOIS(event.key);
            const std::string before = mEdit.mText.asUTF8();
            mEdit.keyUp(key, mInput ? mInput->getKeyText(key) : 0);
            if(mEdit.mText.asUTF8() != before)
                say("edit text '" + mEdit.mText.asUTF8() + "'");
        }
        // The tick box gets no mouseMoved, so every "over" line comes from the label, the button
        // or the table.
        void mouseMoved(const OIS::MouseEvent& event) override
        {
            const Ogre::Vector2 at = positionOf(event);
            mLabel.mouseMoved(at);
            mButton.mouseMoved(at);
            mTable.mouseMoved(at);
        }
        void mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button) override
        {
            // Right and middle presses are ignored.
            if(button != OIS::MB_Left)
                return;
            const Ogre::Vector2 at = positionOf(event);
            say("mouse pressed at " + std::to_string(int(at.x)) + " " + std::to_string(int(at.y)));
            mLabel.mousePressed(at);
            mButton.mousePressed(at);
            mTick.mousePressed(at);
            mTable.mousePressed(at);
            // As the main menu: its presses take the edit boxes' focus.
            const bool focused = mEdit.mFocused;
            mEdit.mouseReleased(at);
            mNarrow.mouseReleased(at);
            if(mEdit.mFocused != focused)
                say(std::string("edit focus ") + (mEdit.mFocused ? "1" : "0"));
        }
        void mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button) override
        {
            // On release the edit boxes get nothing; they have already acted on the press.
            if(button != OIS::MB_Left)
                return;
            const Ogre::Vector2 at = positionOf(event);
            mLabel.mouseReleased(at);
            mButton.mouseReleased(at);
            mTick.mouseReleased(at);
            mTable.mouseReleased(at);
        }
        bool setShutdown(bool) override { return false; }
        GameState& getGameState() override { return mState; }

        void onLabelPressed(UILabel*) override { say("label pressed"); }
        void onLabelReleased(UILabel*) override { say("label released"); }
        void onLabelOver(UILabel*) override { say("label over"); }
        // nameOf tells the two buttons apart by address, and the tick state is read at the moment
        // of the callback.
        void onButtonPressed(UIButton* button) override { say(nameOf(button) + " pressed" + tickState(button)); }
        void onButtonReleased(UIButton* button) override { say(nameOf(button) + " released" + tickState(button)); }
        void onButtonOver(UIButton* button) override { say(nameOf(button) + " over"); }
        void onTablePressed(UITable*, unsigned int row) override { say("table pressed " + std::to_string(row)); }
        void onTableReleased(UITable*, unsigned int row) override { say("table released " + std::to_string(row)); }

    private:
        static Ogre::Vector2 positionOf(const OIS::MouseEvent& event)
        {
            // These are absolute window pixels; design units are pixels here, so no scaling is
            // done.
            return Ogre::Vector2(float(event.state.X.abs), float(event.state.Y.abs));
        }
        std::string nameOf(UIButton* button) const { return button == &mTick ? "tick" : "button"; }
        std::string tickState(UIButton* button) const
        {
            return button == &mTick ? std::string(" ticked=") + (mTick.mTicked ? "1" : "0") : std::string();
        }

        GameState mState{KWCarFactory()};
        // This stays null until build runs; keyUp checks it before use.
        InputHandler* mInput = nullptr;
        UILabel mLabel;
        UIButton mButton;
        UIButtonTick mTick;
        UIEditBox mEdit;
        UIEditBox mNarrow;
        UITable mTable;
    };

    int run(const std::string& pluginsFile, const std::string& configDir, double maxSeconds)
    {
        // widgets is declared before engine, so engine is destroyed first and its pointer to
        // widgets never outlives them.
        Widgets widgets;
        CheckEngine engine(pluginsFile, configDir, Title, &widgets);
        ensureWidgetBaseMaterial();

        Ogre::SceneManager* scene = engine.getRoot()->createSceneManager("CustomSceneManager");
        // Registering the overlay system as a render queue listener is what draws the overlays in
        // this scene.
        scene->addRenderQueueListener(engine.getOverlaySystem());
        Ogre::Camera* camera = scene->createCamera("CheckCamera");
        scene->getRootSceneNode()->attachObject(camera);
        engine.getWindow()->addViewport(camera)->setBackgroundColour(Ogre::ColourValue(0.0f, 0.0f, 0.3f));

        Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
        // Pixel metrics with 640 x 480 dimensions make the widget rectangles plain pixel
        // positions.
        auto* screen = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", "Check/Screen"));
        screen->setMetricsMode(Ogre::GMM_PIXELS);
        screen->setDimensions(640.0f, 480.0f);
        Ogre::Overlay* overlay = overlays.create("Check/Overlay");
        overlay->add2D(screen);
        overlay->show();
        // The input handler is kept for turning key codes into text in keyUp.
        widgets.build(screen, engine.getInputHandler());

        int frames = 0;
        const int status = engine.runFrames(maxSeconds, [&] {
            widgets.frameStarted();
            // This runs once, on the third frame. "ready" is logged only if no check threw.
            if(++frames == 3)
            {
                widgets.checkCaptionFitting();
                say("ready");
            }
        });
        // Teardown runs from widgets to overlay to screen element to scene manager, each before
        // what it sits in.
        widgets.destroy();
        overlays.destroy(overlay);
        overlays.destroyOverlayElement(screen);
        engine.getRoot()->destroySceneManager(scene);
        return status;
    }
}

int main(int argc, char** argv)
{
    // The 2 matches the two positional arguments the lambda reads, a[0] and a[1].
    return runCheckProgram(argc, argv, "kw-ui-widgets-check PLUGINS_CFG CONFIG_DIR [--max-seconds N]", 2,
                           [](const std::vector<std::string>& a, double maxSeconds) {
                               return run(a[0], a[1], maxSeconds);
                           });
}
