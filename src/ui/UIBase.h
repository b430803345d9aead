// The base of every 2D object on the engine's overlays (widgets, menu screens,
// the race display): creates overlay elements in pixels, remembers them, hides
// them and later shows again exactly those that were visible, and destroys them
// together. It also holds what every 2D layout shares: the 640 x 480 design
// space and its screen matrix, the character-height rule, the cursor hit test
// and the caption text of outside text. Main thread; setVisible runs every race
// frame and allocates nothing.
#pragma once

#include <OgreMaterial.h>
#include <OgreMatrix4.h>
#include <OgreOverlayElement.h>
#include <OgreTextAreaOverlayElement.h>
#include <OgreVector.h>

#include <string>
#include <vector>

namespace OgreBites
{
    class Widget;
}
namespace Ogre
{
    class RenderWindow;
}
class CustomTrayManager;
class UIElementMetrics;

class UIBase
{
public:
    static constexpr float DesignWidth = 640.0f;
    static constexpr float DesignHeight = 480.0f;
    static constexpr float SpaceWidth = 9.0f;   // pixels, whatever the text size
    static const char* const CaptionFont;         // "SdkTrays/Caption", of the tray media

    // metrics: not owned, must outlive the object; null uses the engine's.
    explicit UIBase(const UIElementMetrics* metrics = nullptr);
    // Frees the lists only: elements not destroyed stay in the overlay manager.
    virtual ~UIBase();
    UIBase(const UIBase&) = delete;
    UIBase& operator=(const UIBase&) = delete;

    // Destroys every element and tray widget made or registered here, then
    // empties the lists; the object can be filled again.
    virtual void destroy(CustomTrayManager* trayManager);

    // Shown, in pixels, aligned left and top, registered, attached nowhere. An
    // engine exception (name taken, material unknown) leaves nothing registered.
    Ogre::OverlayElement* createTextArea(const std::string& name, float width, float height, float left, float top);
    Ogre::OverlayElement* createEmptyPanel(const std::string& name, float width, float height, float left, float top);
    Ogre::OverlayElement* createPanel(const std::string& name, float width, float height, float left, float top,
                                      const std::string& material);
    // rect: (left, top, right, bottom) in pixels.
    Ogre::OverlayElement* createPanel(const std::string& name, const Ogre::Vector4& rect, const std::string& material);

    // false hides everything and remembers what was visible; true shows again
    // exactly what the last hide found visible (and touches nothing else).
    void setVisible(bool visible);

    // Whether the cursor (viewport pixels) is over the element; edges count.
    bool isCursorOver(Ogre::OverlayElement* element, const Ogre::Vector2& cursor) const;

    // The design space: the screen matrix of a W x H viewport is the diagonal
    // (W/640, H/480, W/640, H/480); a design rectangle (left, top, right, bottom)
    // times it gives the pixel rectangle, a point offset (x, y, 0, 0) its pixels.
    static Ogre::Matrix4 screenMatrix(float viewportWidth, float viewportHeight);
    static Ogre::Vector4 designRect(float left, float top, float width, float height);
    static Ogre::Vector4 toPixels(const Ogre::Matrix4& screen, const Ogre::Vector4& design);
    // H of the viewport the matrix was made for.
    static float viewportHeight(const Ogre::Matrix4& screen) { return screen[1][1] * DesignHeight; }
    // A text size s (1/1024 of the viewport height) in pixels.
    static float charHeight(float viewportHeight, float textSize) { return viewportHeight * textSize / 1024.0f; }
    // Edges inside.
    static bool isInside(const Ogre::Vector4& rect, const Ogre::Vector2& point);

    // The size the overlays were last drawn at; before any drawing, the
    // window's (when given), else the design space's.
    static Ogre::Vector2 overlayViewportSize(const Ogre::RenderWindow* window);

    // A screen material: a clone of base in "tempRes" showing the texture (none
    // when empty), no depth check, no lighting, clamped, linear filtering
    // without mipmaps.
    static Ogre::MaterialPtr createScreenMaterial(const std::string& name, const std::string& base,
                                                  const std::string& texture);

    // Text from files and peers as a caption: bytes that break UTF-8 and
    // characters the caption font cannot draw show as '?', so no caption throws.
    static Ogre::DisplayString toCaption(const std::string& utf8);

    // An element made in pixels, aligned left and top, without material, not
    // shown, registered nowhere: the first steps of every creator here and of the
    // loading screens.
    static Ogre::OverlayElement* makeElement(const std::string& type, const std::string& name, float width,
                                             float height, float left, float top);

    // What the edit box, the table and the loading screens set on their text
    // areas: the character height, space width 9, the alignment, the caption
    // font and white.
    static void setUpText(Ogre::TextAreaOverlayElement* text, float charHeight,
                          Ogre::TextAreaOverlayElement::Alignment alignment = Ogre::TextAreaOverlayElement::Left);

protected:
    // Tray widgets follow setVisible and destroy like elements.
    void registerWidget(OgreBites::Widget* widget);

    // The widget material: a screen material of "Test/Diffuse".
    static void createWidgetMaterial(const std::string& name, const std::string& texture);

    const UIElementMetrics& mMetrics;

private:
    Ogre::OverlayElement* registerElement(Ogre::OverlayElement* element);

    std::vector<bool> mElementsVisible;
    std::vector<Ogre::OverlayElement*> mElements;
    std::vector<bool> mWidgetsVisible;
    std::vector<OgreBites::Widget*> mWidgets;
};
