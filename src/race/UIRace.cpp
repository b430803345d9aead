/*
 * Runs the race display's overlay elements once they exist: the start lights, finish sign, cheat
 * icon, paused panel, two free text boxes and the scrolling message lines, plus getters that read
 * back what is on screen. Most setters return at once until mIsLoaded is set, and destroy nulls
 * every element pointer and clears that flag, so calls after destroy do nothing. The start-light
 * calls guard on mBeforeStartReadyL instead, which destroy also nulls. The getters go through
 * isShown, which treats a null element as hidden, so they are usable before load.
 */
#include "race/UIRace.h"

#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreOverlayManager.h>
#include <OgreTextAreaOverlayElement.h>

UIRace::UIRace(const ModeContext& context) : mModeContext(context)
{
}

UIRace::~UIRace() = default;

std::string UIRace::ordinal(unsigned int position)
{
    // The teens take "th" whatever their last digit: 112 gives lastTwo 12 and "112th", while 22
    // gives lastTwo 22, last digit 2 and "22nd"; 0 falls to the default and reads "0th".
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

std::string UIRace::finishSignMaterial(unsigned int position)
{
    // Any position outside 1 to 3, including 0, uses the fourth picture: 7 gives
    // "Test/FinishSign4".
    return "Test/FinishSign" + std::to_string(position >= 1 && position <= 3 ? position : 4);
}

const char* UIRace::cheatMaterial(InputKeyMapping key)
{
    switch(key)
    {
    case CheatSticky: return "Test/CheatSticky";
    case CheatSpider: return "Test/CheatSpider";
    case CheatICBM: return "Test/CheatICBM";
    case CheatApollo: return "Test/CheatApollo";
    case CheatLunar: return "Test/CheatLunar";
    case CheatJump: return "Test/CheatJump";
    case CheatHover: return "Test/CheatHover";
    case CheatGlider: return "Test/CheatGlider";
    // Callers test for null and keep the panel's current material.
    default: return nullptr;
    }
}

void UIRace::destroy(CustomTrayManager* trayManager)
{
    UIBase::destroy(trayManager);
    mCheatPanel = nullptr;
    mBeforeStartReadyL = mBeforeStartReadyC = mBeforeStartReadyR = nullptr;
    mBeforeStartSetL = mBeforeStartSetC = mBeforeStartSetR = nullptr;
    mBeforeStartGoL = mBeforeStartGoC = mBeforeStartGoR = nullptr;
    mDashboardCars.fill(nullptr);
    mPausedPanel = mFinishSignPanel = nullptr;
    mMiscTextBox = mMiscTextBoxRight = nullptr;
    mMiscPanelText.fill(nullptr);
    mRearViewMirrorPanel = nullptr;
    mRearViewMirrorTarget = nullptr;
    // The needle and the pointer go with the display's scene manager.
    mTachoNeedleNode = mPointerNode = nullptr;
    mTachoNeedle = mPointer = mPointerArrow = nullptr;
    mTachoLamps.clear();
    mTachoRevRanges.clear();
    mTachoDigit1 = mTachoDigit2 = mTachoDigit3 = nullptr;
    mDashDigitTotalCars1 = mDashDigitTotalCars2 = mDashDigitPos1 = mDashDigitPos2 = mDashDigitTotalCarsDiv = nullptr;
    mDashDigitLap1 = mDashDigitLap2 = mDashDigitTotalLap1 = mDashDigitTotalLap2 = mDashDigitLapDiv = nullptr;
    mDashDigitTime.fill(nullptr);
    mDashDigitGear = nullptr;
    // With the flag cleared, every setter guarded by mIsLoaded does nothing until the next load.
    mIsLoaded = false;
}

void UIRace::setCaption(Ogre::TextAreaOverlayElement* text, const std::string& caption)
{
    // The caption is converted before comparing, so both sides of the test are display strings.
    const Ogre::DisplayString display = toCaption(caption);
    if(text->getCaption() != display)
        text->setCaption(display);
}

void UIRace::setMaterial(Ogre::OverlayElement* element, const std::string& material)
{
    if(element->getMaterialName() != material)
        element->setMaterialName(material);
}

void UIRace::setShown(Ogre::OverlayElement* element, bool shown)
{
    if(shown)
        element->show();
    else
        element->hide();
}

bool UIRace::isShown(const Ogre::OverlayElement* element)
{
    return element && element->isVisible();
}

std::string UIRace::getStartText() const
{
    std::string words;
    // Only each stage's left light is checked; with Ready and Set shown the result is "READY
    // SET".
    const auto add = [&words](const Ogre::OverlayElement* light, const char* word) {
        if(isShown(light))
            words += (words.empty() ? "" : "  ") + std::string(word);
    };
    add(mBeforeStartReadyL, "READY");
    add(mBeforeStartSetL, "SET");
    add(mBeforeStartGoL, "GO!");
    return words;
}

void UIRace::hideAllStart()
{
    // A non-null left Ready light is taken to mean all nine lights exist.
    if(!mBeforeStartReadyL)
        return;
    for(Ogre::OverlayElement* light : {mBeforeStartReadyL, mBeforeStartReadyC, mBeforeStartReadyR, mBeforeStartSetL,
                                       mBeforeStartSetC, mBeforeStartSetR, mBeforeStartGoL, mBeforeStartGoC,
                                       mBeforeStartGoR})
        light->hide();
}

void UIRace::showBeforeStart1()
{
    if(!mBeforeStartReadyL)
        return;
    mBeforeStartReadyL->show();
    mBeforeStartReadyC->show();
    mBeforeStartReadyR->show();
}

void UIRace::showBeforeStart2()
{
    if(!mBeforeStartReadyL)
        return;
    mBeforeStartSetL->show();
    mBeforeStartSetC->show();
    mBeforeStartSetR->show();
}

void UIRace::showBeforeStart3()
{
    if(!mBeforeStartReadyL)
        return;
    mBeforeStartGoL->show();
    mBeforeStartGoC->show();
    mBeforeStartGoR->show();
}

void UIRace::setVisibleFinishSign(bool visible, unsigned int position)
{
    // Stored before the load check, so getFinishPosition reports the last position even when
    // nothing can be shown.
    mFinishPosition = position;
    if(!mIsLoaded)
        return;
    if(visible)
        setMaterial(mFinishSignPanel, finishSignMaterial(position));
    setShown(mFinishSignPanel, visible);
}

void UIRace::setVisibleCheat(bool visible, InputKeyMapping key)
{
    if(!mIsLoaded)
        return;
    // When hiding, or for a key with no icon, the material stays, so an unknown key shows the
    // previous icon.
    if(const char* material = visible ? cheatMaterial(key) : nullptr)
        setMaterial(mCheatPanel, material);
    setShown(mCheatPanel, visible);
}

void UIRace::setShowPausedPanel(bool show)
{
    if(mIsLoaded)
        setShown(mPausedPanel, show);
}

void UIRace::setShowMiscText(bool show)
{
    if(mIsLoaded)
        setShown(mMiscTextBox, show);
}

void UIRace::setMiscText(const std::string& text, const Ogre::ColourValue& colour)
{
    if(!mIsLoaded)
        return;
    mMiscTextBox->setColour(colour);
    setCaption(mMiscTextBox, text);
}

void UIRace::setShowMiscTextRight(bool show)
{
    if(mIsLoaded)
        setShown(mMiscTextBoxRight, show);
}

void UIRace::setMiscTextRight(const std::string& text)
{
    if(mIsLoaded)
        setCaption(mMiscTextBoxRight, text);
}

void UIRace::addMiscPanelText(const std::string& text, const Ogre::ColourValue& colour, bool logged)
{
    if(!mIsLoaded)
        return;
    // A line shows once a shown line moved into it, so after a clear the lines
    // fill from the top; the captions move down whether shown or not.
    for(int k = static_cast<int>(MessageLines) - 2; k >= 0; --k)
    {
        Ogre::TextAreaOverlayElement* above = mMiscPanelText[k];
        Ogre::TextAreaOverlayElement* below = mMiscPanelText[k + 1];
        if(above->isVisible())
            below->show();
        // Colour moves with the caption, so each message keeps its colour as it scrolls.
        below->setColour(above->getColour());
        if(below->getCaption() != above->getCaption())
            below->setCaption(above->getCaption());
    }
    mMiscPanelText[0]->setColour(colour);
    setCaption(mMiscPanelText[0], text);
    // The newest line always shows, even right after clearMiscPanelText.
    mMiscPanelText[0]->show();
    // What the player read stays in the log: the lines scroll away in seconds.
    if(logged)
        Ogre::LogManager::getSingleton().logMessage("[UIRace::addMiscPanelText]: " + text);
}

void UIRace::clearMiscPanelText()
{
    if(!mIsLoaded)
        return;
    // Captions stay; hidden lines still read as empty through getMessage and reappear only as new
    // messages push them down.
    for(Ogre::TextAreaOverlayElement* line : mMiscPanelText)
        line->hide();
}

bool UIRace::isPausedShown() const
{
    return isShown(mPausedPanel);
}

bool UIRace::isFinishSignShown() const
{
    return isShown(mFinishSignPanel);
}

bool UIRace::isCheatShown() const
{
    return isShown(mCheatPanel);
}

std::string UIRace::getMiscText() const
{
    // Before load there is no box, so the text reads as empty.
    return mMiscTextBox ? mMiscTextBox->getCaption().asUTF8() : std::string();
}

bool UIRace::isMiscTextShown() const
{
    return isShown(mMiscTextBox);
}

std::string UIRace::getMiscTextRight() const
{
    return mMiscTextBoxRight ? mMiscTextBoxRight->getCaption().asUTF8() : std::string();
}

std::string UIRace::getMessage(unsigned int line) const
{
    // A line number of MessageLines or more, or a hidden line, reads as empty.
    return line < MessageLines && isShown(mMiscPanelText[line]) ? mMiscPanelText[line]->getCaption().asUTF8()
                                                                 : std::string();
}

Ogre::ColourValue UIRace::getMessageColour(unsigned int line) const
{
    // Out of range or before load the colour reads as white, though captions read empty then.
    return line < MessageLines && mMiscPanelText[line] ? mMiscPanelText[line]->getColour() : Ogre::ColourValue::White;
}
