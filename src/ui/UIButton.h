// A picture button on an overlay panel: its picture holds four bands stacked top
// to bottom (normal, cursor over, pressed, inactive); it shows the band that
// matches the mouse and reports presses, releases and hovering to its screen.
// The menu screens lay it out in the 640 x 480 design space and forward mouse
// events to it.
#pragma once

#include "ui/UIBase.h"

#include <OgreNameGenerator.h>

#include <string>

namespace Ogre
{
    class OverlayContainer;
    class PanelOverlayElement;
}
class UIButton;

// How a button (or a tick box, as its UIButton) reports to its screen. Never
// deleted through this interface.
class UIButtonOnAction
{
public:
    virtual void onButtonPressed(UIButton* button) = 0;
    virtual void onButtonReleased(UIButton* button) = 0;
    virtual void onButtonOver(UIButton* button) = 0;

protected:
    ~UIButtonOnAction() = default;
};

class UIButton : public UIBase
{
public:
    static Ogre::NameGenerator nameGenMaterials;   // "UIButton/Material" + counter
    static Ogre::NameGenerator nameGenPanel;       // "UIButton/Panel" + counter

    explicit UIButton(const UIElementMetrics* metrics = nullptr);

    // The button's own material from a texture (group "tempRes"); or, instead,
    // a ready-made material. One of the two comes before init.
    void loadBackground(const std::string& texture);
    void setBackgroundMaterial(const std::string& material);

    // rect: (left, top, width, height) in design units. Makes the panel (band 0,
    // or 3 when inactive) and adds it to the parent.
    void init(const Ogre::Matrix4& screen, Ogre::OverlayContainer* parent, const Ogre::Vector4& rect, bool active);

    // Cursor in viewport pixels. A pressed button reports its release wherever
    // the cursor is then; only the band depends on where.
    void mousePressed(const Ogre::Vector2& cursor);
    void mouseReleased(const Ogre::Vector2& cursor);
    void mouseMoved(const Ogre::Vector2& cursor);

    void show();
    void hide();

    bool isActive() const { return mActive; }
    Ogre::PanelOverlayElement* getPanel() const { return mPanel; }

    UIButtonOnAction* mListener = nullptr;

protected:
    // Band 0 to 3 of the picture.
    void showBand(unsigned int band);
    // The mouse reaches a button that exists, is shown and active.
    bool hearsMouse() const;

    bool mVisible = true;
    bool mPressed = false;
    bool mActive = false;
    bool mOver = false;
    std::string mMaterialName;
    std::string mPanelName;
    Ogre::PanelOverlayElement* mPanel = nullptr;
};
