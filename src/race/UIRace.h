// The race display of one race mode: what the player reads over the race
// picture. The nine start lights, the cheat icon, the finish sign, the "PAUSED"
// panel, two free text boxes, five message lines and the position strip with
// the cars' icons are pictures of the older game's data laid out from the
// 640 x 480 design space; lap, position, race time, gear and speed are still one
// plain text line. The race mode makes it with itself, builds it in initCamera
// (load), feeds it every frame and destroys it as the last step of clearData.
// Everything is made once in load; the per-frame setters only change existing
// elements, and captions only when their text changed.
#pragma once

#include "app/ModeContext.h"
#include "state/InputKeyMapping.h"
#include "ui/UIBase.h"

#include <OgreColourValue.h>
#include <OgreVector.h>

#include <array>
#include <cstdint>
#include <string>

namespace Ogre
{
    class Camera;
    class OverlayContainer;
    class RenderTarget;
    class RenderTargetListener;
    class Root;
    class SceneManager;
    class TextAreaOverlayElement;
    class Viewport;
}
class CustomTrayManager;
class GameState;
class PFLoader;

class UIRace : public UIBase
{
public:
    static constexpr unsigned int MessageLines = 5;
    static constexpr unsigned int DashboardCars = 12;   // the player's icon and eleven computer cars'
    static constexpr unsigned int StartLights = 9;

    explicit UIRace(const ModeContext& context);
    ~UIRace() override;

    // Builds every texture, material and element of the display for the
    // viewport's size, on the tray manager's free tray (nowhere without one).
    // Everything but the readout line is left hidden.
    void load(CustomTrayManager* trayManager, const GameState& state);
    // The same for a viewport of width x height, on the given container (none: attached nowhere).
    void load(Ogre::OverlayContainer* freeTray, float width, float height, const GameState& state);
    void destroy(CustomTrayManager* trayManager) override;
    bool isLoaded() const { return mIsLoaded; }

    // The HUD textures "Original..." of the data pack into "tempRes". A missing
    // file makes no texture (logged by its reader) and the rest still loads.
    void loadMisc(const GameState& state, const PFLoader& dataPack);
    // The chroma-keyed icon texture of every available character; an icon
    // material that exists already is pointed at its new texture.
    static void loadDashboardCars(const GameState& state);

    // Start lights: each stage shows its left, centre and right light; a stage
    // shown after another without hideAllStart adds to it.
    void hideAllStart();
    void showBeforeStart1();
    void showBeforeStart2();
    void showBeforeStart3();

    // The finish sign of the player's final position (1, 2, 3, any other: the fourth picture).
    void setVisibleFinishSign(bool visible, unsigned int position);
    // The icon of the stunt cheat in use (12 to 19); another key shows the icon unchanged.
    void setVisibleCheat(bool visible, InputKeyMapping key);
    void setShowPausedPanel(bool show);

    // The free text box at the left (time trial: the best lap) and the one at the right (frame rate).
    void setShowMiscText(bool show);
    void setMiscText(const std::string& text, const Ogre::ColourValue& colour);
    void setShowMiscTextRight(bool show);
    void setMiscTextRight(const std::string& text);
    // A message line at the top; the older lines move down, the oldest goes.
    // Before load nothing happens.
    void addMiscPanelText(const std::string& text, const Ogre::ColourValue& colour);
    void clearMiscPanelText();

    // The position strip: the player's icon stands still at its middle, the
    // computer cars' icons by how far they are ahead or behind.
    void hideAIDashboardCars();
    void setPlayerDashBoardSkin(const GameState& state);
    // index: computer car 0 to 10; others are ignored.
    void setAIDashBoardSkin(const GameState& state, unsigned int index, const std::string& character);
    // Lap positions are the fractions of the lap covered, 0 to 1.
    void setDashCarPos(unsigned int index, unsigned int playerLap, float playerLapPosition, unsigned int carLap,
                       float carLapPosition);

    // Readouts, fed every frame (one text line for now).
    void setEngineRPM(float revs);
    void setCarSpeed(float speed);
    void setCurrentLap(uint16_t lap, uint16_t laps);
    void setCarGear(unsigned char gear);
    void setCarPos(uint16_t position, uint16_t cars);
    void setRaceTime(const std::string& time);
    void setPointerPosition(float steering, bool visible);

    // The rear-view mirror (UIRace_mirror.cpp): the render texture
    // "RearViewMirrorTex" in "tempRes" (the race mode listens to its updates),
    // the material "Test/RearViewMirror" that shows it mirrored, and the panel
    // "MirrorPanel" at the top centre. The texture calls need the texture; the
    // panel calls do nothing while there is no panel.
    void createRearViewMirrorPanelTexture(Ogre::RenderTargetListener* mode, Ogre::Root* root, int width, int height);
    Ogre::Viewport* rearViewMirrorPanelTextureAddViewport(Ogre::Camera* camera);
    // How many viewports went.
    unsigned short rearViewMirrorPanelTextureRemoveAllViewports();
    bool hasRearViewMirrorTexture() const { return mRearViewMirrorTarget != nullptr; }
    // The panel for the overlay viewport's size, on the tray manager's free tray.
    void createRearViewMirrorPanel(CustomTrayManager* trayManager, bool withMirror);
    // The same for a viewport of width x height, on the given container (none: attached nowhere).
    void createRearViewMirrorPanel(Ogre::OverlayContainer* freeTray, float width, float height, bool withMirror);
    void setRearViewMirrorPanelMaterial(const std::string& materialName);
    void setRearViewMirrorPanelShow(bool show);
    bool isRearViewMirrorPanelShown() const;
    // The panel's (left, top, width, height) in pixels of a width x height viewport.
    static Ogre::Vector4 rearViewMirrorPanelRect(float width, float height);

    // The tachometer needle and the steering pointer: screen-space objects in the
    // display's own scene manager, hidden while the mirror is drawn.
    void initTachoNeedleAndPointer(Ogre::SceneManager* sceneManager, const GameState& state);
    void setVisibleTachoNeedleAndPointer(bool visible);

    // The display takes no mouse input.
    void mousePressed(const Ogre::Vector2&) {}
    void mouseReleased(const Ogre::Vector2&) {}
    void mouseMoved(const Ogre::Vector2&) {}

    // What the display shows, as a player would read it.
    // The stages whose lights show, "READY", "SET", "GO!", two blanks apart.
    std::string getStartText() const;
    bool isPausedShown() const;
    bool isFinishSignShown() const;
    unsigned int getFinishPosition() const { return mFinishPosition; }
    bool isCheatShown() const;
    std::string getMiscText() const;
    bool isMiscTextShown() const;
    std::string getMiscTextRight() const;
    // Line 0 is the newest; hidden lines read as empty.
    std::string getMessage(unsigned int line) const;
    Ogre::ColourValue getMessageColour(unsigned int line) const;
    std::string getReadoutText() const;

    // "1st", "2nd", "3rd", "4th" ... ("0th" for no position).
    static std::string ordinal(unsigned int position);
    // "Test/FinishSign1" to "Test/FinishSign3" for the first three, else "Test/FinishSign4".
    static std::string finishSignMaterial(unsigned int position);
    // The icon material of a stunt cheat; null for any other key.
    static const char* cheatMaterial(InputKeyMapping key);
    // A picture file from a settings value: lower-cased (A to Z only), its last
    // four characters dropped when it has four, then the suffix ("_m_3.tex").
    static std::string hudFileName(const std::string& value, const std::string& suffix);
    // The left edge on the strip of a computer car's icon, g = W/18 + W/3 being
    // the player's: false when the car is more than a lap ahead or behind.
    static bool stripLeft(float viewportWidth, unsigned int playerLap, float playerLapPosition, unsigned int carLap,
                          float carLapPosition, float& left);
    // "Test/" + icon when that material exists, else the engine's plain white:
    // an icon nobody made shows as a blank square instead of stopping the race.
    static std::string iconMaterial(const std::string& icon);

private:
    // The size the overlays were last drawn at; before any drawing, the window's
    // (640 x 480 without a window).
    Ogre::Vector2 overlayViewportSize() const;
    Ogre::TextAreaOverlayElement* makeText(const std::string& name, float width, float height, float left,
                                           float top, const std::string& caption, float charHeight,
                                           Ogre::TextAreaOverlayElement::Alignment alignment,
                                           const Ogre::ColourValue& colour);
    void loadStartLights(Ogre::OverlayContainer* freeTray, const GameState& state, float width, float height);
    void loadPositionStrip(Ogre::OverlayContainer* freeTray, const GameState& state, float width, float height);
    // Only a text that changed reaches the engine.
    static void setCaption(Ogre::TextAreaOverlayElement* text, const std::string& caption);
    static void setMaterial(Ogre::OverlayElement* element, const std::string& material);
    static void setShown(Ogre::OverlayElement* element, bool shown);
    static bool isShown(const Ogre::OverlayElement* element);
    void refreshReadout();

    ModeContext mModeContext;
    bool mIsLoaded = false;
    Ogre::OverlayElement* mCheatPanel = nullptr;
    Ogre::OverlayElement* mBeforeStartReadyL = nullptr;
    Ogre::OverlayElement* mBeforeStartReadyC = nullptr;
    Ogre::OverlayElement* mBeforeStartReadyR = nullptr;
    Ogre::OverlayElement* mBeforeStartSetL = nullptr;
    Ogre::OverlayElement* mBeforeStartSetC = nullptr;
    Ogre::OverlayElement* mBeforeStartSetR = nullptr;
    Ogre::OverlayElement* mBeforeStartGoL = nullptr;
    Ogre::OverlayElement* mBeforeStartGoC = nullptr;
    Ogre::OverlayElement* mBeforeStartGoR = nullptr;
    std::array<Ogre::OverlayElement*, DashboardCars> mDashboardCars{};
    Ogre::OverlayElement* mPausedPanel = nullptr;
    Ogre::TextAreaOverlayElement* mMiscTextBox = nullptr;
    Ogre::TextAreaOverlayElement* mMiscTextBoxRight = nullptr;
    std::array<Ogre::TextAreaOverlayElement*, MessageLines> mMiscPanelText{};
    Ogre::OverlayElement* mFinishSignPanel = nullptr;
    // Stand-in of the dashboard's readouts.
    Ogre::TextAreaOverlayElement* mReadoutText = nullptr;

    float mViewportWidth = DesignWidth;
    unsigned int mFinishPosition = 0;
    // The mirror texture's target (the texture owns it) and the panel; the
    // panel goes with the other elements in destroy.
    Ogre::RenderTarget* mRearViewMirrorTarget = nullptr;
    Ogre::OverlayElement* mRearViewMirrorPanel = nullptr;
    bool mSpeedInMiles = false;
    uint16_t mLap = 0, mLaps = 0, mPosition = 0, mCars = 0;
    unsigned char mGear = 0;
    float mSpeed = 0.0f;
    std::string mRaceTime = "00:00:00";
};
