#include "race/UIRace.h"

#include "state/GameState.h"

#include <OgreOverlay.h>
#include <OgreOverlayContainer.h>
#include <OgreOverlayManager.h>
#include <OgreRenderWindow.h>
#include <OgreTextAreaOverlayElement.h>

#include <cmath>

namespace
{
    const char* const OverlayName = "UIRace/Stand";
    const char* const Prefix = "UIRace/Stand/";
    const Ogre::ColourValue Amber(1.0f, 0.75f, 0.0f);
    const Ogre::ColourValue Green(0.1f, 1.0f, 0.2f);

    const char* cheatName(InputKeyMapping key)
    {
        switch(key)
        {
        case CheatSticky: return "STICKY";
        case CheatSpider: return "SPIDER";
        case CheatICBM: return "ICBM";
        case CheatApollo: return "APOLLO";
        case CheatLunar: return "LUNAR";
        case CheatJump: return "JUMP";
        case CheatHover: return "HOVER";
        case CheatGlider: return "GLIDER";
        default: return nullptr;
        }
    }
}

UIRace::UIRace(const ModeContext& context) : mModeContext(context)
{
}

UIRace::~UIRace() = default;

std::string UIRace::ordinal(unsigned int position)
{
    const unsigned int lastTwo = position % 100;
    const char* suffix = "th";
    if(lastTwo < 11 || lastTwo > 13)
    {
        switch(position % 10)
        {
        case 1: suffix = "st"; break;
        case 2: suffix = "nd"; break;
        case 3: suffix = "rd"; break;
        default: break;
        }
    }
    return std::to_string(position) + suffix;
}

Ogre::TextAreaOverlayElement* UIRace::makeText(const std::string& name, float left, float top, float height,
                                              const Ogre::ColourValue& colour)
{
    auto* text = static_cast<Ogre::TextAreaOverlayElement*>(createTextArea(Prefix + name, 10.0f, height, left, top));
    setUpText(text, height);
    text->setColour(colour);
    text->hide();
    mScreen->addChild(text);
    return text;
}

void UIRace::load(CustomTrayManager*, const GameState& state)
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if(!overlays || mIsLoaded)
        return;
    float width = 800.0f, height = 600.0f;
    if(Ogre::RenderWindow* window = mModeContext.getRenderWindow())
    {
        width = static_cast<float>(window->getWidth());
        height = static_cast<float>(window->getHeight());
    }
    mSpeedInMiles = !state.mSpeedo;

    mScreen = static_cast<Ogre::OverlayContainer*>(createEmptyPanel(std::string(Prefix) + "Screen", width, height, 0, 0));
    mOverlay = overlays->create(OverlayName);
    // Above the tray widgets and the loading pictures' layer.
    mOverlay->setZOrder(600);
    mOverlay->add2D(mScreen);

    const float line = height / 24.0f;
    mReadoutText = makeText("Readout", line * 0.5f, line * 0.4f, line, Ogre::ColourValue::White);
    for(unsigned int i = 0; i < MessageLines; ++i)
        mMiscPanelText[i] = makeText("Message" + std::to_string(i), line * 0.5f, line * (1.8f + 0.9f * i),
                                     line * 0.8f, Ogre::ColourValue::White);
    mMiscTextBox = makeText("MiscText", line * 0.5f, height * 0.5f, line, Ogre::ColourValue::White);
    mMiscTextBoxRight = makeText("MiscTextRight", width - line * 0.5f, line * 0.4f, line, Ogre::ColourValue::White);
    mMiscTextBoxRight->setAlignment(Ogre::TextAreaOverlayElement::Right);
    mCheatText = makeText("Cheat", width - line * 0.5f, line * 1.6f, line, Amber);
    mCheatText->setAlignment(Ogre::TextAreaOverlayElement::Right);
    mStartText = makeText("Start", width * 0.5f, height * 0.25f, line * 2.5f, Ogre::ColourValue::Red);
    mStartText->setAlignment(Ogre::TextAreaOverlayElement::Center);
    mPausedText = makeText("Paused", width * 0.5f, height * 0.45f, line * 2.0f, Ogre::ColourValue::White);
    mPausedText->setAlignment(Ogre::TextAreaOverlayElement::Center);
    mFinishText = makeText("Finish", width * 0.5f, height * 0.35f, line * 2.0f, Amber);
    mFinishText->setAlignment(Ogre::TextAreaOverlayElement::Center);
    mOverlay->show();
    mIsLoaded = true;

    refreshStart();
    refreshReadout();
    refreshMessages();
    setShowPausedPanel(mPaused);
    setVisibleFinishSign(mFinishShown, mFinishPosition);
    setVisibleCheat(mCheatShown, mCheat);
    setShowMiscText(mMiscTextShown);
    setShowMiscTextRight(mMiscTextRightShown);
}

void UIRace::destroy(CustomTrayManager* trayManager)
{
    if(Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr(); overlays && mOverlay)
    {
        // The overlay only holds the screen; the registered elements go with UIBase.
        mOverlay->remove2D(mScreen);
        overlays->destroy(mOverlay);
    }
    mOverlay = nullptr;
    UIBase::destroy(trayManager);
    mScreen = nullptr;
    mStartText = mReadoutText = mPausedText = mFinishText = mCheatText = mMiscTextBox = mMiscTextBoxRight = nullptr;
    mMiscPanelText.fill(nullptr);
    mIsLoaded = false;
}

void UIRace::show(Ogre::TextAreaOverlayElement* text, const std::string& caption, bool visible)
{
    if(!text)
        return;
    if(visible)
    {
        const Ogre::DisplayString display = toCaption(caption);
        if(text->getCaption() != display)
            text->setCaption(display);
        text->show();
    }
    else
        text->hide();
}

std::string UIRace::getStartText() const
{
    std::string words;
    for(const auto& [on, word] : {std::make_pair(mReady, "READY"), std::make_pair(mSet, "SET"), std::make_pair(mGo, "GO!")})
    {
        if(on)
            words += (words.empty() ? "" : "  ") + std::string(word);
    }
    return words;
}

void UIRace::refreshStart()
{
    if(!mStartText)
        return;
    // The colour of the latest stage shown.
    mStartText->setColour(mGo ? Green : mSet ? Amber : Ogre::ColourValue::Red);
    const std::string words = getStartText();
    show(mStartText, words, !words.empty());
}

void UIRace::hideAllStart()
{
    if(!mReady && !mSet && !mGo)
        return;
    mReady = mSet = mGo = false;
    refreshStart();
}

void UIRace::showBeforeStart1()
{
    mReady = true;
    refreshStart();
}

void UIRace::showBeforeStart2()
{
    mSet = true;
    refreshStart();
}

void UIRace::showBeforeStart3()
{
    mGo = true;
    refreshStart();
}

void UIRace::setVisibleFinishSign(bool visible, unsigned int position)
{
    mFinishShown = visible;
    mFinishPosition = position;
    show(mFinishText, "FINISHED " + ordinal(position), visible);
}

void UIRace::setVisibleCheat(bool visible, InputKeyMapping key)
{
    mCheatShown = visible;
    if(cheatName(key))
        mCheat = key;
    show(mCheatText, cheatName(mCheat), visible);
}

void UIRace::setShowPausedPanel(bool show)
{
    if(show == mPaused && mIsLoaded)
        return;
    mPaused = show;
    UIRace::show(mPausedText, "PAUSED", show);
}

void UIRace::setShowMiscText(bool show)
{
    mMiscTextShown = show;
    UIRace::show(mMiscTextBox, mMiscText, show);
}

void UIRace::setMiscText(const std::string& text, const Ogre::ColourValue& colour)
{
    mMiscText = text;
    mMiscTextColour = colour;
    if(mMiscTextBox)
        mMiscTextBox->setColour(colour);
    show(mMiscTextBox, text, mMiscTextShown);
}

void UIRace::setShowMiscTextRight(bool show)
{
    mMiscTextRightShown = show;
    UIRace::show(mMiscTextBoxRight, mMiscTextRight, show);
}

void UIRace::setMiscTextRight(const std::string& text)
{
    if(text == mMiscTextRight)
        return;
    mMiscTextRight = text;
    show(mMiscTextBoxRight, text, mMiscTextRightShown);
}

void UIRace::addMiscPanelText(const std::string& text, const Ogre::ColourValue& colour)
{
    if(!mIsLoaded)
        return;
    // A line shows once a shown line moved into it, so after a clear the lines fill from the top.
    for(int k = static_cast<int>(MessageLines) - 2; k >= 0; --k)
    {
        Message& below = mMessages[k + 1];
        const Message& above = mMessages[k];
        below.visible = below.visible || above.visible;
        below.text = above.text;
        below.colour = above.colour;
    }
    mMessages[0] = {text, colour, true};
    refreshMessages();
}

void UIRace::clearMiscPanelText()
{
    for(Message& message : mMessages)
        message.visible = false;
    refreshMessages();
}

void UIRace::refreshMessages()
{
    for(unsigned int i = 0; i < MessageLines; ++i)
    {
        if(!mMiscPanelText[i])
            continue;
        mMiscPanelText[i]->setColour(mMessages[i].colour);
        show(mMiscPanelText[i], mMessages[i].text, mMessages[i].visible);
    }
}

std::string UIRace::getMessage(unsigned int line) const
{
    return line < MessageLines && mMessages[line].visible ? mMessages[line].text : std::string();
}

Ogre::ColourValue UIRace::getMessageColour(unsigned int line) const
{
    return line < MessageLines ? mMessages[line].colour : Ogre::ColourValue::White;
}

void UIRace::setEngineRPM(float)
{
    // The tachometer comes with the real dashboard.
}

void UIRace::setPointerPosition(float, bool)
{
    // The steering pointer comes with the real dashboard.
}

void UIRace::setCarSpeed(float speed)
{
    if(std::fabs(speed - mSpeed) < 0.5f)
        return;
    mSpeed = speed;
    refreshReadout();
}

void UIRace::setCurrentLap(uint16_t lap, uint16_t laps)
{
    if(lap == mLap && laps == mLaps)
        return;
    mLap = lap;
    mLaps = laps;
    refreshReadout();
}

void UIRace::setCarGear(unsigned char gear)
{
    if(gear == mGear)
        return;
    mGear = gear;
    refreshReadout();
}

void UIRace::setCarPos(uint16_t position, uint16_t cars)
{
    if(position == mPosition && cars == mCars)
        return;
    mPosition = position;
    mCars = cars;
    refreshReadout();
}

void UIRace::setRaceTime(const std::string& time)
{
    if(time == mRaceTime)
        return;
    mRaceTime = time;
    refreshReadout();
}

std::string UIRace::getReadoutText() const
{
    const float shown = mSpeedInMiles ? mSpeed / 1.8f : mSpeed;
    return "Lap " + std::to_string(mLap) + "/" + std::to_string(mLaps) + "   Position " + std::to_string(mPosition) +
           "/" + std::to_string(mCars) + "   " + mRaceTime + "   Gear " + std::to_string(mGear) + "   " +
           std::to_string(static_cast<int>(shown)) + (mSpeedInMiles ? " mph" : " km/h");
}

void UIRace::refreshReadout()
{
    show(mReadoutText, getReadoutText(), true);
}
