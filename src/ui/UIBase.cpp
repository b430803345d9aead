/*
 * Creates engine overlay elements in pixel metrics and keeps each created element and each
 * registered tray widget in parallel lists, with one visibility flag each. Those flags let
 * setVisible hide everything and later restore only what was visible. destroy releases both lists
 * through the overlay manager and the tray manager, then empties them for reuse. Static helpers
 * convert the 640 x 480 design space to viewport pixels with a diagonal matrix, test points
 * against rectangles, choose the overlay viewport size, and build unlit, depth-test-free screen
 * materials and caption-style text areas.
 */
#include "ui/UIBase.h"

#include "app/CustomTrayManager.h"
#include "app/MaterialTools.h"
#include "state/DisplayText.h"
#include "ui/UIElementMetrics.h"

#include <OgreMaterial.h>
#include <OgreOverlayManager.h>
#include <OgrePass.h>
#include <OgreRenderWindow.h>
#include <OgreTechnique.h>
#include <OgreTextAreaOverlayElement.h>
#include <OgreTextureUnitState.h>

const char* const UIBase::CaptionFont = "SdkTrays/Caption";

// A null pointer binds the reference to the engine's shared metrics; a given one must outlive this
// object, since only a reference is kept.
UIBase::UIBase(const UIElementMetrics* metrics) : mMetrics(metrics ? *metrics : UIElementMetrics::engine())
{
}

UIBase::~UIBase() = default;

Ogre::OverlayElement* UIBase::makeElement(const std::string& type, const std::string& name, float width,
                                          float height, float left, float top)
{
    // Throws when the name is taken; at that point nothing has been registered yet.
    Ogre::OverlayElement* element = Ogre::OverlayManager::getSingleton().createOverlayElement(type, name);
    // Pixel metrics with left and top alignment make width, height, left and top plain pixel
    // offsets from the parent's top-left corner.
    element->setMetricsMode(Ogre::GMM_PIXELS);
    element->setWidth(width);
    element->setHeight(height);
    element->setTop(top);
    element->setLeft(left);
    element->setHorizontalAlignment(Ogre::GHA_LEFT);
    element->setVerticalAlignment(Ogre::GVA_TOP);
    return element;
}

Ogre::OverlayElement* UIBase::registerElement(Ogre::OverlayElement* element)
{
    // Registered elements start shown; the false flag is only a placeholder that the next
    // setVisible(false) overwrites.
    element->show();
    // Flag and element are pushed together so index i of both lists always refers to the same
    // element.
    mElementsVisible.push_back(false);
    mElements.push_back(element);
    return element;
}

Ogre::OverlayElement* UIBase::createTextArea(const std::string& name, float width, float height, float left,
                                             float top)
{
    return registerElement(makeElement("TextArea", name, width, height, left, top));
}

Ogre::OverlayElement* UIBase::createEmptyPanel(const std::string& name, float width, float height, float left,
                                               float top)
{
    return registerElement(makeElement("Panel", name, width, height, left, top));
}

Ogre::OverlayElement* UIBase::createPanel(const std::string& name, float width, float height, float left, float top,
                                          const std::string& material)
{
    Ogre::OverlayElement* element = makeElement("Panel", name, width, height, left, top);
    try
    {
        // Throws when the material is unknown.
        element->setMaterialName(material);
    }
    catch(...)
    {
        // Not registered, so nobody else would ever destroy it.
        Ogre::OverlayManager::getSingleton().destroyOverlayElement(element);
        throw;
    }
    return registerElement(element);
}

Ogre::OverlayElement* UIBase::createPanel(const std::string& name, const Ogre::Vector4& rect,
                                          const std::string& material)
{
    // rect holds edges, so width is right minus left: (10, 20, 110, 70) gives a 100 x 50 panel at
    // (10, 20).
    return createPanel(name, rect.z - rect.x, rect.w - rect.y, rect.x, rect.y, material);
}

void UIBase::registerWidget(OgreBites::Widget* widget)
{
    // Same parallel-list rule as for elements: flag i belongs to widget i.
    mWidgetsVisible.push_back(false);
    mWidgets.push_back(widget);
}

void UIBase::setVisible(bool visible)
{
    if(!visible)
    {
        // Records each element's visibility before hiding it, so the later show restores only what
        // was visible and elements hidden on their own stay hidden.
        for(size_t i = 0; i < mElements.size(); ++i)
        {
            mElementsVisible[i] = mElements[i]->isVisible();
            mElements[i]->hide();
        }
        for(size_t i = 0; i < mWidgets.size(); ++i)
        {
            mWidgetsVisible[i] = mWidgets[i]->getOverlayElement()->isVisible();
            mWidgets[i]->getOverlayElement()->hide();
        }
        return;
    }
    // A show before any hide shows nothing, because every flag still holds its false placeholder;
    // registration has already shown the elements.
    for(size_t i = 0; i < mElements.size(); ++i)
    {
        if(mElementsVisible[i])
            mElements[i]->show();
    }
    for(size_t i = 0; i < mWidgets.size(); ++i)
    {
        if(mWidgetsVisible[i])
            mWidgets[i]->getOverlayElement()->show();
    }
}

void UIBase::destroy(CustomTrayManager* trayManager)
{
    // The pointer form yields null once the overlay manager is gone; elements are then skipped
    // rather than destroyed, but the lists are still cleared.
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    for(Ogre::OverlayElement* element : mElements)
    {
        if(overlays)
            overlays->destroyOverlayElement(element);
    }
    for(OgreBites::Widget* widget : mWidgets)
    {
        // Without a tray manager the widgets are left alone, yet they are forgotten all the same.
        if(trayManager)
            trayManager->destroyWidget(widget);
    }
    mElementsVisible.clear();
    mElements.clear();
    mWidgetsVisible.clear();
    mWidgets.clear();
}

bool UIBase::isCursorOver(Ogre::OverlayElement* element, const Ogre::Vector2& cursor) const
{
    // A null element is never under the cursor.
    return element && isInside(mMetrics.getPixelRect(*element), cursor);
}

Ogre::Matrix4 UIBase::screenMatrix(float viewportWidth, float viewportHeight)
{
    // Per-axis scale from design units to pixels; an 800 x 600 viewport gives sx = 1.25 and sy =
    // 1.25.
    const float sx = viewportWidth / DesignWidth;
    const float sy = viewportHeight / DesignHeight;
    // z and w take the x and y scales because a rectangle stores right in z and bottom in w: with
    // sx = sy = 2, design (100, 50, 300, 150) becomes (200, 100, 600, 300).
    return Ogre::Matrix4(sx, 0.0f, 0.0f, 0.0f,
                         0.0f, sy, 0.0f, 0.0f,
                         0.0f, 0.0f, sx, 0.0f,
                         0.0f, 0.0f, 0.0f, sy);
}

Ogre::Vector4 UIBase::designRect(float left, float top, float width, float height)
{
    // Turns left, top, width and height into edges: (10, 20, 100, 50) becomes (10, 20, 110, 70).
    return Ogre::Vector4(left, top, left + width, top + height);
}

Ogre::Vector4 UIBase::toPixels(const Ogre::Matrix4& screen, const Ogre::Vector4& design)
{
    return screen * design;
}

bool UIBase::isInside(const Ogre::Vector4& rect, const Ogre::Vector2& point)
{
    // Inclusive on all four edges, so a point on the border counts as inside.
    return point.x >= rect.x && point.x <= rect.z && point.y >= rect.y && point.y <= rect.w;
}

Ogre::DisplayString UIBase::toCaption(const std::string& utf8)
{
    // The engine's text areas skip the characters their font lacks; only
    // broken UTF-8 would throw.
    return Ogre::DisplayString(toDisplayText(utf8));
}

Ogre::Vector2 UIBase::overlayViewportSize(const Ogre::RenderWindow* window)
{
    const Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    const Ogre::Vector2 drawn(static_cast<float>(overlays.getViewportWidth()),
                              static_cast<float>(overlays.getViewportHeight()));
    // A zero on either axis means no drawn size is known, so the window's size and then the design
    // size are used instead.
    if(drawn.x > 0.0f && drawn.y > 0.0f)
        return drawn;
    if(window)
        return {static_cast<float>(window->getWidth()), static_cast<float>(window->getHeight())};
    return {DesignWidth, DesignHeight};
}

Ogre::MaterialPtr UIBase::createScreenMaterial(const std::string& name, const std::string& base,
                                               const std::string& texture)
{
    std::vector<std::string> textures;
    // An empty name passes an empty texture list to CloneMaterial.
    if(!texture.empty())
        textures.push_back(texture);
    Ogre::MaterialPtr material = CloneMaterial(name, base, textures, 1.0f, "tempRes");
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setDepthCheckEnabled(false);
    pass->setLightingEnabled(false);
    Ogre::TextureUnitState* unit = pass->getTextureUnitState(0);
    // Clamping keeps linear filtering at the picture's edges from sampling the opposite edge;
    // FO_NONE as the mip filter uses no mipmaps.
    unit->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
    unit->setTextureFiltering(Ogre::FO_LINEAR, Ogre::FO_LINEAR, Ogre::FO_NONE);
    return material;
}

void UIBase::createWidgetMaterial(const std::string& name, const std::string& texture)
{
    createScreenMaterial(name, "Test/Diffuse", texture);
}

void UIBase::setUpText(Ogre::TextAreaOverlayElement* text, float charHeight,
                       Ogre::TextAreaOverlayElement::Alignment alignment)
{
    text->setCharHeight(charHeight);
    // The space width stays at SpaceWidth pixels whatever charHeight is.
    text->setSpaceWidth(SpaceWidth);
    text->setAlignment(alignment);
    text->setFontName(CaptionFont);
    text->setColour(Ogre::ColourValue::White);
}
