/*
 * Implements the four-band picture button. init converts the design rectangle into a pixel panel
 * on the parent, and showBand selects a quarter of the texture by UV. The mouse methods act only
 * while the panel exists, is shown and is active; they switch bands and notify mListener. A press
 * inside starts the pressed state, the release ends it, and the first move into the panel reports
 * hovering.
 */
#include "ui/UIButton.h"

#include <OgreOverlayContainer.h>
#include <OgrePanelOverlayElement.h>

Ogre::NameGenerator UIButton::nameGenMaterials("UIButton/Material");
Ogre::NameGenerator UIButton::nameGenPanel("UIButton/Panel");

namespace
{
    // Each band is a quarter of the picture's height, so band b shows v from 0.25 b to 0.25 (b +
    // 1); Pressed is 0.5 to 0.75.
    enum Band : unsigned int
    {
        Normal = 0,
        Over = 1,
        Pressed = 2,
        Inactive = 3
    };
}

// Generated names are unique, so many buttons can coexist in the overlay manager.
UIButton::UIButton(const UIElementMetrics* metrics)
    : UIBase(metrics), mMaterialName(nameGenMaterials.generate()), mPanelName(nameGenPanel.generate())
{
}

void UIButton::loadBackground(const std::string& texture)
{
    createWidgetMaterial(mMaterialName, texture);
}

void UIButton::setBackgroundMaterial(const std::string& material)
{
    // Replaces the generated name; it must come before init, which reads mMaterialName.
    mMaterialName = material;
}

void UIButton::init(const Ogre::Matrix4& screen, Ogre::OverlayContainer* parent, const Ogre::Vector4& rect,
                    bool active)
{
    mActive = active;
    // rect is (left, top, width, height) in design units and becomes a pixel rectangle here.
    const Ogre::Vector4 pixels = toPixels(screen, designRect(rect.x, rect.y, rect.z, rect.w));
    mPanel = static_cast<Ogre::PanelOverlayElement*>(createPanel(mPanelName, pixels, mMaterialName));
    showBand(active ? Normal : Inactive);
    parent->addChild(mPanel);
}

void UIButton::showBand(unsigned int band)
{
    if(mPanel)
        mPanel->setUV(0.0f, 0.25f * float(band), 1.0f, 0.25f * float(band + 1));
}

bool UIButton::hearsMouse() const
{
    return mPanel && mVisible && mActive;
}

void UIButton::mousePressed(const Ogre::Vector2& cursor)
{
    if(!hearsMouse() || !isCursorOver(mPanel, cursor))
        return;
    showBand(Pressed);
    mPressed = true;
    if(mListener)
        mListener->onButtonPressed(this);
}

void UIButton::mouseReleased(const Ogre::Vector2& cursor)
{
    // A release only counts after a press on this button; mPressed ignores releases of presses
    // made elsewhere.
    if(!hearsMouse() || !mPressed)
        return;
    // Over if the cursor is still on the button, else Normal; the listener hears the release
    // either way.
    showBand(isCursorOver(mPanel, cursor) ? Over : Normal);
    mPressed = false;
    if(mListener)
        mListener->onButtonReleased(this);
}

void UIButton::mouseMoved(const Ogre::Vector2& cursor)
{
    if(!hearsMouse())
        return;
    if(!isCursorOver(mPanel, cursor))
    {
        // Leaving shows Normal even while held; mPressed stays set, so the release still reports.
        showBand(Normal);
        mOver = false;
        return;
    }
    // While held, moving inside keeps the Pressed band.
    showBand(mPressed ? Pressed : Over);
    // Only the move that enters reports hovering; later moves inside do not repeat it until the
    // cursor leaves and returns.
    const bool entered = !mOver;
    mOver = true;
    if(entered && mListener)
        mListener->onButtonOver(this);
}

void UIButton::show()
{
    if(mPanel)
        mPanel->show();
    mVisible = true;
}

void UIButton::hide()
{
    if(mPanel)
        mPanel->hide();
    mVisible = false;
}
