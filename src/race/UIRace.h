// The race display of one race mode: what the player reads over the race
// picture. For now a plain-text display on an overlay of its own: the start
// lights as words, a line with lap, position, race time, gear and speed, the
// paused and finish signs, the cheat in use, five message lines and two free
// text boxes. The race mode makes it with itself, builds it in initCamera
// (load), feeds it every frame and destroys it as the last step of clearData.
// Every setter only changes a caption when the text changed, so feeding it each
// frame costs a few string compares.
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
    class Overlay;
    class OverlayContainer;
    class TextAreaOverlayElement;
}
class CustomTrayManager;
class GameState;

class UIRace : public UIBase
{
public:
    static constexpr unsigned int MessageLines = 5;

    explicit UIRace(const ModeContext& context);
    ~UIRace() override;

    // Builds every element, all hidden but the readout line.
    void load(CustomTrayManager* trayManager, const GameState& state);
    void destroy(CustomTrayManager* trayManager) override;
    bool isLoaded() const { return mIsLoaded; }

    // Start lights: the three stages each show their own word; a stage shown
    // after another without hideAllStart adds to it.
    void hideAllStart();
    void showBeforeStart1();
    void showBeforeStart2();
    void showBeforeStart3();

    // The finish sign with the player's final position (1st, 2nd, 3rd, else "Nth").
    void setVisibleFinishSign(bool visible, unsigned int position);
    // The sign of the stunt cheat in use (12 to 19); another key shows the sign unchanged.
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

    // Readouts, fed every frame.
    void setEngineRPM(float revs);
    void setCarSpeed(float speed);
    void setCurrentLap(uint16_t lap, uint16_t laps);
    void setCarGear(unsigned char gear);
    void setCarPos(uint16_t position, uint16_t cars);
    void setRaceTime(const std::string& time);
    void setPointerPosition(float steering, bool visible);

    // The mirror panel; this display draws no mirror, so it only remembers the wish.
    void setRearViewMirrorPanelShow(bool show) { mMirrorShown = show; }
    bool isRearViewMirrorPanelShown() const { return mMirrorShown; }

    // The display takes no mouse input.
    void mousePressed(const Ogre::Vector2&) {}
    void mouseReleased(const Ogre::Vector2&) {}
    void mouseMoved(const Ogre::Vector2&) {}

    // What the display shows, as a player would read it.
    std::string getStartText() const;
    bool isPausedShown() const { return mPaused; }
    bool isFinishSignShown() const { return mFinishShown; }
    unsigned int getFinishPosition() const { return mFinishPosition; }
    bool isCheatShown() const { return mCheatShown; }
    const std::string& getMiscText() const { return mMiscText; }
    bool isMiscTextShown() const { return mMiscTextShown; }
    const std::string& getMiscTextRight() const { return mMiscTextRight; }
    // Line 0 is the newest; hidden lines read as empty.
    std::string getMessage(unsigned int line) const;
    Ogre::ColourValue getMessageColour(unsigned int line) const;
    std::string getReadoutText() const;

    // "1st", "2nd", "3rd", "4th" ... ("0th" for no position).
    static std::string ordinal(unsigned int position);

private:
    struct Message
    {
        std::string text;
        Ogre::ColourValue colour = Ogre::ColourValue::White;
        bool visible = false;
    };

    Ogre::TextAreaOverlayElement* makeText(const std::string& name, float left, float top, float height,
                                          const Ogre::ColourValue& colour);
    // Only a text that changed reaches the engine.
    static void show(Ogre::TextAreaOverlayElement* text, const std::string& caption, bool visible);
    void refreshStart();
    void refreshReadout();
    void refreshMessages();

    ModeContext mModeContext;
    bool mIsLoaded = false;
    Ogre::Overlay* mOverlay = nullptr;
    Ogre::OverlayContainer* mScreen = nullptr;
    Ogre::TextAreaOverlayElement* mStartText = nullptr;
    Ogre::TextAreaOverlayElement* mReadoutText = nullptr;
    Ogre::TextAreaOverlayElement* mPausedText = nullptr;
    Ogre::TextAreaOverlayElement* mFinishText = nullptr;
    Ogre::TextAreaOverlayElement* mCheatText = nullptr;
    Ogre::TextAreaOverlayElement* mMiscTextBox = nullptr;
    Ogre::TextAreaOverlayElement* mMiscTextBoxRight = nullptr;
    std::array<Ogre::TextAreaOverlayElement*, MessageLines> mMiscPanelText{};

    bool mReady = false, mSet = false, mGo = false;
    bool mPaused = false;
    bool mFinishShown = false;
    unsigned int mFinishPosition = 0;
    bool mCheatShown = false;
    InputKeyMapping mCheat = CheatSticky;
    bool mMiscTextShown = false;
    std::string mMiscText;
    Ogre::ColourValue mMiscTextColour = Ogre::ColourValue::White;
    bool mMiscTextRightShown = false;
    std::string mMiscTextRight;
    std::array<Message, MessageLines> mMessages;
    bool mMirrorShown = false;
    bool mSpeedInMiles = false;

    uint16_t mLap = 0, mLaps = 0, mPosition = 0, mCars = 0;
    unsigned char mGear = 0;
    float mSpeed = 0.0f;
    std::string mRaceTime = "00:00:00";
};
