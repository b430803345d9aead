/*
 * Builds a full-window picture and shows it with Ogre. The constructor loads the picture into a
 * freshly named texture and makes a material that draws it with two small GLSL programs. show
 * creates a scene manager, an orthographic camera and a viewport, and puts a panel using that
 * material into the trays' free layer; hide tears all of this down again. Subclasses make extra
 * pictures with loadPicture and createPictureMaterial, which start from the screen's material.
 * They hang overlay elements on the panel with attach and detachAndDestroy, and these need show to
 * have built the panel.
 */
#include "ui/UIBackground.h"

#include "app/CustomOverlaySystem.h"
#include "app/CustomSceneManagerFactory.h"
#include "app/CustomTrayManager.h"
#include "app/MaterialTools.h"
#include "formats/TextureLoader.h"
#include "ui/UIBase.h"

#include <OgreCamera.h>
#include <OgreHighLevelGpuProgram.h>
#include <OgreHighLevelGpuProgramManager.h>
#include <OgreMaterialManager.h>
#include <OgreOverlayContainer.h>
#include <OgreOverlayManager.h>
#include <OgrePanelOverlayElement.h>
#include <OgrePass.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include <OgreViewport.h>

// Shared by every instance, so each generated texture and material name is unique for the whole
// run.
Ogre::NameGenerator UIBackground::nameGenMaterials("Loaders/Material");
Ogre::NameGenerator UIBackground::nameGenTextures("Loaders/Texture");

namespace
{
    const char* const Group = "General";
    const char* const VertexProgram = "loader_basicVS";
    const char* const FragmentProgram = "loader_basicFS";

    // Passes the position through the world-view-projection matrix and runs uv0 through the
    // texture matrix, so texture transforms on the unit still apply.
    const char* const VertexSource =
        "#version 120\n"
        "uniform mat4 modelviewproj;\n"
        "uniform mat4 texturematrix;\n"
        "attribute vec4 position;\n"
        "attribute vec2 uv0;\n"
        "varying vec2 T;\n"
        "void main()\n"
        "{\n"
        "    T = (texturematrix * vec4(uv0, 0.0, 1.0)).xy;\n"
        "    gl_Position = modelviewproj * position;\n"
        "}\n";

    // Samples diffuseMap, which createMaterial binds to texture unit 0, at the transformed
    // coordinate.
    const char* const FragmentSource =
        "#version 120\n"
        "uniform sampler2D diffuseMap;\n"
        "varying vec2 T;\n"
        "void main()\n"
        "{\n"
        "    gl_FragColor = vec4(texture2D(diffuseMap, T));\n"
        "}\n";

    // Every screen of the family draws with the first pair registered.
    void ensureProgram(const char* name, const char* source, Ogre::GpuProgramType type)
    {
        Ogre::HighLevelGpuProgramManager& programs = Ogre::HighLevelGpuProgramManager::getSingleton();
        // A program already registered under the name is kept as it is, so the source here is used
        // only by the first call.
        if(programs.getByName(name, Group))
            return;
        programs.createProgram(name, Group, "glsl", type)->setSource(source);
    }

    // Depth testing and lighting are off so the panel draws flat over whatever is there. Clamped
    // addressing keeps the picture's edges from wrapping, and filtering is linear without mipmaps.
    void setUpPass(Ogre::Pass* pass, bool blend)
    {
        pass->setDepthCheckEnabled(false);
        pass->setLightingEnabled(false);
        if(blend)
            pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
        // Expects unit 0 to exist: createMaterial creates it before calling, and clones of that
        // material carry it.
        Ogre::TextureUnitState* unit = pass->getTextureUnitState(0);
        unit->setTextureAddressingMode(Ogre::TAM_CLAMP);
        unit->setTextureFiltering(Ogre::FO_LINEAR, Ogre::FO_LINEAR, Ogre::FO_NONE);
    }
}

UIBackground::UIBackground(const ModeContext& context, const PFLoader& archive, const std::string& folder,
                           const std::string& file)
    : mContext(context)
{
    // Without a render window nothing is made and mMaterialName stays empty.
    if(!hasWindow())
        return;
    mMaterialName = nameGenMaterials.generate();
    const std::string textureName = nameGenTextures.generate();
    loadPicture(archive, folder, file, textureName);
    createMaterial(textureName);
}

UIBackground::~UIBackground() = default;

void UIBackground::createMaterial(const std::string& textureName)
{
    mMaterial = Ogre::MaterialManager::getSingleton().create(mMaterialName, Group);
    ensureProgram(VertexProgram, VertexSource, Ogre::GPT_VERTEX_PROGRAM);
    ensureProgram(FragmentProgram, FragmentSource, Ogre::GPT_FRAGMENT_PROGRAM);

    Ogre::Pass* pass = mMaterial->getTechnique(0)->getPass(0);
    // The second argument resets the pass's parameters, which is why the constants below are set
    // afterwards.
    pass->setVertexProgram(VertexProgram, true);
    pass->setFragmentProgram(FragmentProgram, true);
    const Ogre::GpuProgramParametersSharedPtr vertex = pass->getVertexProgramParameters();
    // Auto constants are refreshed by the engine each frame, so the picture follows the camera and
    // any texture transform.
    vertex->setNamedAutoConstant("modelviewproj", Ogre::GpuProgramParameters::ACT_WORLDVIEWPROJ_MATRIX, 0);
    vertex->setNamedAutoConstant("texturematrix", Ogre::GpuProgramParameters::ACT_TEXTURE_MATRIX, 0);
    pass->getFragmentProgramParameters()->setNamedConstant("diffuseMap", 0);
    // The texture unit must exist before setUpPass, which configures unit 0.
    pass->createTextureUnitState(textureName, 0);
    setUpPass(pass, false);
}

void UIBackground::loadPicture(const PFLoader& archive, const std::string& folder, const std::string& file,
                               const std::string& textureName) const
{
    TextureLoader().load(archive, folder, file, textureName, Group, 1.0f);
}

void UIBackground::createPictureMaterial(const std::string& materialName, const std::string& textureName,
                                         bool blend) const
{
    // Starts from the screen's own material, so the programs and constants come along. setUpPass
    // then runs again to apply the requested blending.
    Ogre::MaterialPtr material = CloneMaterial(materialName, mMaterialName, {textureName}, 1.0f, Group);
    setUpPass(material->getTechnique(0)->getPass(0), blend);
}

std::string UIBackground::loadTextureAndCreateMaterial(const PFLoader& archive, const std::string& folder,
                                                       const std::string& file) const
{
    // A texture name, then a material name, both taken from the shared generators.
    const std::string textureName = nameGenTextures.generate();
    const std::string materialName = nameGenMaterials.generate();
    loadPicture(archive, folder, file, textureName);
    createPictureMaterial(materialName, textureName, false);
    return materialName;
}

float UIBackground::viewportWidth()
{
    return float(Ogre::OverlayManager::getSingleton().getViewportWidth());
}

float UIBackground::viewportHeight()
{
    return float(Ogre::OverlayManager::getSingleton().getViewportHeight());
}

void UIBackground::renderWindow()
{
    // Passing true swaps buffers, so the frame appears at once even though the main loop is not
    // running.
    mContext.getRenderWindow()->update(true);
}

void UIBackground::show()
{
    // Without a window show does nothing and isShown stays false, which the subclasses check after
    // calling this.
    if(!hasWindow())
        return;
    Ogre::RenderWindow* window = mContext.getRenderWindow();
    mSceneManager = mContext.getRoot()->createSceneManager(CustomSceneManagerFactory::FACTORY_TYPE_NAME);
    // Lets overlays render in this scene manager's queue; without it the panel would not be drawn.
    if(CustomOverlaySystem* overlays = mContext.getOverlaySystem())
        mSceneManager->addRenderQueueListener(overlays);
    mCamera = mSceneManager->createCamera("LoadScreenCam");
    // Z-order 0 over the whole window; Ogre refuses a second viewport with the same z-order.
    Ogre::Viewport* viewport = window->addViewport(mCamera, 0, 0.0f, 0.0f, 1.0f, 1.0f);

    mCamera->setProjectionType(Ogre::PT_ORTHOGRAPHIC);
    // The ortho window equals the viewport in pixels, so one unit is one pixel.
    mCamera->setOrthoWindow(Ogre::Real(viewport->getActualWidth()), Ogre::Real(viewport->getActualHeight()));
    mCamera->setNearClipDistance(0.5f);
    mCamera->setFarClipDistance(10000.0f);
    mCamera->setFOVy(Ogre::Degree(45.0f));
    Ogre::SceneNode* node = mSceneManager->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0.0f, 0.0f, 100.0f));
    node->attachObject(mCamera);
    node->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);

    // The first frame lets the overlay manager learn the viewport size, which viewportWidth and
    // viewportHeight read just below.
    renderWindow();

    mPanel = static_cast<Ogre::PanelOverlayElement*>(
        createPanel("LoaderScreen", viewportWidth(), viewportHeight(), 0.0f, 0.0f, mMaterialName));
    // The whole picture across the whole viewport.
    mPanel->setUV(0.0f, 0.0f, 1.0f, 1.0f);
    if(CustomTrayManager* trays = mContext.getTrayManager())
    {
        // A menu that was cleared hid the trays, and with them this layer.
        if(!trays->areTraysVisible())
            trays->showTrays();
        // The panel is visible only while the trays are, which is why they are shown again above.
        trays->getTrayContainer(OgreBites::TL_NONE)->addChild(mPanel);
    }
    mPanel->show();

    // The second frame draws the picture.
    renderWindow();
}

void UIBackground::hide()
{
    // A screen that was never shown, or is already hidden, returns here.
    if(!isShown())
        return;
    mPanel->hide();
    // The panel is taken out of the tray container before it is destroyed, so the container keeps
    // no pointer to it.
    if(CustomTrayManager* trays = mContext.getTrayManager())
        trays->getTrayContainer(OgreBites::TL_NONE)->removeChild(mPanel->getName());
    Ogre::OverlayManager::getSingleton().destroyOverlayElement(mPanel);
    mPanel = nullptr;

    // The camera belongs to the scene manager and goes with it, so only the pointer is cleared.
    mSceneManager->clearScene();
    mContext.getRoot()->destroySceneManager(mSceneManager);
    mSceneManager = nullptr;
    mCamera = nullptr;
    mContext.getRenderWindow()->removeAllViewports();
}

Ogre::OverlayElement* UIBackground::createPanel(const std::string& name, float width, float height, float left,
                                                float top, const std::string& material)
{
    Ogre::OverlayElement* panel = UIBase::makeElement("Panel", name, width, height, left, top);
    panel->setMaterialName(material);
    return panel;
}

Ogre::OverlayElement* UIBackground::createTextArea(const std::string& name, float width, float height, float left,
                                                   float top)
{
    Ogre::OverlayElement* text = UIBase::makeElement("TextArea", name, width, height, left, top);
    text->show();
    return text;
}

void UIBackground::attach(Ogre::OverlayElement* element)
{
    // Needs mPanel, so it is valid only between show and hide.
    mPanel->addChild(element);
    element->show();
}

void UIBackground::detachAndDestroy(Ogre::OverlayElement* element)
{
    if(!element)
        return;
    mPanel->removeChild(element->getName());
    Ogre::OverlayManager::getSingleton().destroyOverlayElement(element);
}
