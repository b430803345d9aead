/*
 * Builds and drives the six control panels along the bottom of a menu screen. createControls makes
 * each panel from the Controls table with a hidden centred caption, then sets the mode picture.
 * The mouse handlers move each panel between the four rows of its picture strip, show the caption
 * while hovered and hand a release over a panel to panelHit with a click sound. Active, pressed
 * and hovered flags are kept per control, and only a control that exists, is active and is visible
 * takes the mouse. destroy nulls the element pointers so later calls skip them.
 */
#include "menus/UIBaseMenu.h"

#include "media/SoundsProcesser.h"

#include <OgrePanelOverlayElement.h>
#include <OgreTextAreaOverlayElement.h>

namespace
{
    // The rows of a control's picture strip from top to bottom; each is a quarter of the texture's
    // height.
    enum Row : unsigned int
    {
        Normal = 0,
        Over = 1,
        Pressed = 2,
        Inactive = 3
    };

    // One control: panel name, rectangle in design units (left, top, right, bottom), starting
    // material, caption element name, caption text and caption x offset.
    struct Control
    {
        const char* panel;
        float left, top, right, bottom;
        const char* material;
        const char* text;
        const char* caption;
        float captionX;
    };

    // The order sets the indexes: selectMode changes index 0, selectTrack 1 and selectCar 2.
    const Control Controls[UIBaseMenu::ControlCount] = {
        {"Mode", 1, 392, 109, 475, "Test/BackgroundSingle", "ModeTextBox", "MODE", 54},
        {"Track", 116, 392, 210, 475, "Test/Background_Controls_Track_0", "TracksTextBox", "TRACKS", 47},
        {"Car", 212, 392, 318, 475, "Test/Background_Controls_Car_0", "CarsTextBox", "CARS", 53},
        {"Option", 335, 392, 409, 475, "Test/BackgroundOption", "OptionTextBox", "OPTIONS", 37},
        {"Race", 435, 392, 516, 475, "Test/BackgroundRace", "RaceTextBox", "RACE", 40.5f},
        {"Exit", 542, 392, 608, 475, "Test/BackgroundExit", "ExitTextBox", "EXIT", 33},
    };
    // The caption sits 15 design units above the panel's top, at text size 26.
    constexpr float CaptionY = -15.0f;
    constexpr float CaptionSize = 26.0f;

    void showRow(Ogre::PanelOverlayElement* panel, unsigned int row)
    {
        // Example: row 2 (Pressed) shows v from 0.5 to 0.75.
        panel->setUV(0.0f, 0.25f * float(row), 1.0f, 0.25f * float(row + 1));
    }
}

UIBaseMenu::UIBaseMenu(const ModeContext& context, GameMode mode, const UIElementMetrics* metrics)
    : UIBase(metrics),
      mTrackIndexes{{"desert track", 0}, {"speedway track", 1}, {"dam", 2}, {"mountain forest track", 3},
                    {"mineshaft", 4}, {"alpine track", 5}, {"city track", 6}, {"nutopia track", 7},
                    {"stunt track", 8}, {"luge track", 9}, {"Vededadaz2 track", 10}, {"Vededadaz1 track", 11}},
      mCarIndexes{{"feral max", 0}, {"mustang", 1}, {"pickup", 2}, {"exotic", 3},
                  {"orc", 4}, {"skeeto", 5}, {"supercar", 6}},
      mModeContext(context), mGameMode(mode)
{
    // Controls start active; the pressed and hovered flags start false.
    mControlActive.fill(true);
}

UIBaseMenu::~UIBaseMenu() = default;

void UIBaseMenu::destroy(CustomTrayManager* trayManager)
{
    UIBase::destroy(trayManager);
    // Nulling after UIBase::destroy makes the setters, the select calls and the mouse handlers
    // skip the destroyed elements.
    mControls.fill(nullptr);
    mControlTexts.fill(nullptr);
}

void UIBaseMenu::createControls(const Ogre::Matrix4& screenMatrix, Ogre::PanelOverlayElement* parent)
{
    // Caption height follows the screen matrix's vertical scale; e.g. with scale 1 it is 480 * 26
    // / 1024 = 12.1875 pixels.
    const float charHeight = 480.0f * screenMatrix[1][1] * CaptionSize / 1024.0f;
    for(unsigned int i = 0; i < ControlCount; ++i)
    {
        const Control& c = Controls[i];
        const Ogre::Vector4 rect = toPixels(screenMatrix, Ogre::Vector4(c.left, c.top, c.right, c.bottom));
        mControls[i] = static_cast<Ogre::PanelOverlayElement*>(createPanel(c.panel, rect, c.material));
        showRow(mControls[i], Normal);
        parent->addChild(mControls[i]);

        // Only a point is converted: zero width and height, offset relative to the panel the
        // caption is added to.
        const Ogre::Vector4 offset = toPixels(screenMatrix, Ogre::Vector4(c.captionX, CaptionY, 0.0f, 0.0f));
        mControlTexts[i] =
            static_cast<Ogre::TextAreaOverlayElement*>(createTextArea(c.text, 0.0f, 0.0f, offset.x, offset.y));
        mControlTexts[i]->setCaption(c.caption);
        setUpText(mControlTexts[i], charHeight, Ogre::TextAreaOverlayElement::Center);
        mControlTexts[i]->hide();
        mControls[i]->addChild(mControlTexts[i]);
    }
    // Called last so the first panel's picture follows mGameMode rather than the table's starting
    // material.
    selectMode();
}

void UIBaseMenu::setControlActive(unsigned int index, bool active)
{
    if(index >= ControlCount)
        return;
    // The flag is stored even before the panel exists; only the picture change waits for a panel.
    mControlActive[index] = active;
    if(!mControls[index])
        return;
    if(active)
    {
        showRow(mControls[index], Normal);
        return;
    }
    // Going inactive hides the caption; going active does not show it again, the next mouse move
    // over the control does.
    mControlTexts[index]->hide();
    showRow(mControls[index], Inactive);
}

void UIBaseMenu::setControlShow(unsigned int index, bool show)
{
    if(index >= ControlCount || !mControls[index])
        return;
    if(show)
    {
        mControls[index]->show();
        return;
    }
    mControls[index]->hide();
    // The caption is hidden on its own so that showing the panel again does not bring it back with
    // the panel.
    mControlTexts[index]->hide();
}

void UIBaseMenu::selectMode()
{
    if(!mControls[0])
        return;
    mControls[0]->setMaterialName(mGameMode == MenuChampionship ? "Test/BackgroundChampionship"
                                  : mGameMode == MenuTimeTrial  ? "Test/BackgroundTimetrial"
                                                                : "Test/BackgroundSingle");
}

void UIBaseMenu::selectTrack(const std::string& trackId)
{
    const auto found = mTrackIndexes.find(trackId);
    // Unknown ids and a missing panel change nothing; e.g. "dam" selects the material ending in 2.
    if(found != mTrackIndexes.end() && mControls[1])
        mControls[1]->setMaterialName("Test/Background_Controls_Track_" + std::to_string(found->second));
}

void UIBaseMenu::selectCar(const std::string& carId)
{
    const auto found = mCarIndexes.find(carId);
    if(found != mCarIndexes.end() && mControls[2])
        mControls[2]->setMaterialName("Test/Background_Controls_Car_" + std::to_string(found->second));
}

bool UIBaseMenu::hearsMouse(unsigned int index) const
{
    // Callers pass indexes below ControlCount; there is no range check here.
    return mControls[index] && mControlActive[index] && mControls[index]->isVisible();
}

void UIBaseMenu::mousePressed(const Ogre::Vector2& position)
{
    for(unsigned int i = 0; i < ControlCount; ++i)
    {
        if(!hearsMouse(i) || !isCursorOver(mControls[i], position))
            continue;
        // Each listening control under the cursor is marked pressed.
        showRow(mControls[i], Pressed);
        mControlPressed[i] = true;
    }
}

void UIBaseMenu::mouseReleased(const Ogre::Vector2& position, OIS::MouseButtonID)
{
    // A release over a control is a click wherever the press was.
    for(unsigned int i = 0; i < ControlCount; ++i)
    {
        if(!hearsMouse(i))
            continue;
        // Every listening control goes back to Normal and unpressed first, so a press that ends
        // off its control leaves no Pressed row.
        showRow(mControls[i], Normal);
        mControlPressed[i] = false;
        if(!isCursorOver(mControls[i], position))
            continue;
        // Only a control under the cursor at release shows Over, reaches panelHit and clicks.
        showRow(mControls[i], Over);
        panelHit(mControls[i]);
        playClickSound();
    }
}

void UIBaseMenu::mouseMoved(const Ogre::Vector2& position)
{
    for(unsigned int i = 0; i < ControlCount; ++i)
    {
        if(!hearsMouse(i))
            continue;
        if(!isCursorOver(mControls[i], position))
        {
            // Clearing the hover flag on leaving lets the hover sound play again on the next
            // entry.
            mControlOver[i] = false;
            showRow(mControls[i], Normal);
            mControlTexts[i]->hide();
            continue;
        }
        // A control still pressed keeps its Pressed row while the cursor is over it.
        showRow(mControls[i], mControlPressed[i] ? Pressed : Over);
        mControlTexts[i]->show();
        if(!mControlOver[i])
        {
            // The flag makes the hover sound play once per entry, not once per move.
            mControlOver[i] = true;
            playHoverSound();
        }
    }
}

void UIBaseMenu::playHoverSound()
{
    mModeContext.getSoundsProcesser().playUIOver();
}

void UIBaseMenu::playClickSound()
{
    mModeContext.getSoundsProcesser().playUIDown();
}

Ogre::TextAreaOverlayElement* UIBaseMenu::createCaption(const Ogre::Matrix4& screen, Ogre::OverlayContainer* parent,
                                                        const std::string& name, float x, float y, float size,
                                                        const std::string& caption, const Ogre::ColourValue& colour,
                                                        Ogre::TextAreaOverlayElement::Alignment alignment,
                                                        bool fitHeight)
{
    const Ogre::Vector4 at = toPixels(screen, Ogre::Vector4(x, y, 0.0f, 0.0f));
    // Position is converted from design units; the height comes from charHeight for this
    // viewport's height and the given size.
    const float height = charHeight(viewportHeight(screen), size);
    auto* text = static_cast<Ogre::TextAreaOverlayElement*>(createTextArea(name, 0.0f, 0.0f, at.x, at.y));
    text->setCaption(toCaption(caption));
    setUpText(text, height, alignment);
    text->setColour(colour);
    // Without fitHeight the element's height stays as setUpText left it.
    if(fitHeight)
        text->setHeight(height);
    // With a null parent the caller must attach the returned text itself.
    if(parent)
        parent->addChild(text);
    return text;
}
