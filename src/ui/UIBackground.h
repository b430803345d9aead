// One picture over the whole window while no frame of the main loop runs: the
// splash at start-up, and the base of the loading screens the mode switcher
// shows while it builds a race or a menu after a race. While shown it owns a
// scene manager, the orthographic camera "LoadScreenCam" and a viewport, and
// draws the window itself. Pictures, textures and materials (group "General",
// drawn by the GLSL programs "loader_basicVS" and "loader_basicFS") are made once
// at construction and kept for the whole run; show costs two rendered frames.
// At most one screen of the family is shown at a time (they share element names).
// Without a render window (tests of the mode switching) a screen makes nothing.
#pragma once

#include "app/ModeContext.h"

#include <OgreMaterial.h>
#include <OgreNameGenerator.h>

#include <string>

namespace Ogre
{
    class Camera;
    class OverlayElement;
    class PanelOverlayElement;
    class SceneManager;
}
class PFLoader;

class UIBackground
{
public:
    // Every texture and material of the family takes its name from these.
    static Ogre::NameGenerator nameGenMaterials;   // "Loaders/Material" + counter
    static Ogre::NameGenerator nameGenTextures;    // "Loaders/Texture" + counter

    // Loads folder/file of the archive as the picture (a missing one leaves the
    // picture blank) and makes the screen's material.
    UIBackground(const ModeContext& context, const PFLoader& archive, const std::string& folder,
                 const std::string& file);
    // Destroys no engine object.
    virtual ~UIBackground();
    UIBackground(const UIBackground&) = delete;
    UIBackground& operator=(const UIBackground&) = delete;

    // Scene manager, camera and a viewport over the whole window (the window
    // must have no viewport then), the picture in the trays' free-floating
    // layer (shown again if a menu hid the trays), two frames rendered.
    virtual void show();
    // Removes the picture and the scene, and every viewport of the window.
    virtual void hide();

    bool isShown() const { return mSceneManager != nullptr; }

    // In pixels, aligned left and top, without parent; the panel not yet shown,
    // the text area shown.
    static Ogre::OverlayElement* createPanel(const std::string& name, float width, float height, float left,
                                             float top, const std::string& material);
    static Ogre::OverlayElement* createTextArea(const std::string& name, float width, float height, float left,
                                                float top);

protected:
    bool hasWindow() const { return mContext.getRenderWindow() != nullptr; }
    // The overlay viewport's size in pixels, as the last rendered frame left it.
    static float viewportWidth();
    static float viewportHeight();
    void renderWindow();

    // The steps of a picture: the file into a texture of "General" (nothing
    // when it is missing or unreadable), and a clone of the screen's material
    // drawing that texture, opaque or blended by its alpha.
    void loadPicture(const PFLoader& archive, const std::string& folder, const std::string& file,
                     const std::string& textureName) const;
    void createPictureMaterial(const std::string& materialName, const std::string& textureName, bool blend) const;
    // Both steps, a texture name then a material name; returns the material's name.
    std::string loadTextureAndCreateMaterial(const PFLoader& archive, const std::string& folder,
                                             const std::string& file) const;

    // Shown, with the whole picture, on the screen's picture panel.
    void attach(Ogre::OverlayElement* element);
    // Off the picture panel and out of the overlay manager; null is skipped.
    void detachAndDestroy(Ogre::OverlayElement* element);

    ModeContext mContext;
    Ogre::PanelOverlayElement* mPanel = nullptr;
    std::string mMaterialName;
    Ogre::MaterialPtr mMaterial;
    Ogre::SceneManager* mSceneManager = nullptr;
    Ogre::Camera* mCamera = nullptr;

private:
    void createMaterial(const std::string& textureName);
};
