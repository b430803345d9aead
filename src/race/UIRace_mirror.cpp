// The rear-view mirror of the race display: the texture the rear camera renders
// into, the material that shows it flipped left to right, and the panel at the
// top centre of the screen.
#include "race/UIRace.h"

#include "app/CustomTrayManager.h"
#include "app/MaterialTools.h"

#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgreOverlayContainer.h>
#include <OgrePanelOverlayElement.h>
#include <OgrePass.h>
#include <OgreRenderTexture.h>
#include <OgreRoot.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

namespace
{
    // One name each for texture, material and panel, so the panel code can test for the material
    // by its name.
    const char* const MirrorTexture = "RearViewMirrorTex";
    const char* const MirrorMaterial = "Test/RearViewMirror";
    const char* const MirrorPanel = "MirrorPanel";
}

void UIRace::createRearViewMirrorPanelTexture(Ogre::RenderTargetListener* mode, Ogre::Root* root, int width,
                                              int height)
{
    // A manual 2D RGB texture of the given size, no mipmaps, usable as a render target; its
    // buffer's target is what the rear camera draws into.
    const Ogre::TexturePtr texture = root->getTextureManager()->createManual(
        MirrorTexture, Group, Ogre::TEX_TYPE_2D, static_cast<unsigned int>(width), static_cast<unsigned int>(height),
        0, Ogre::PF_R8G8B8, Ogre::TU_RENDERTARGET, nullptr, false, 0);
    mRearViewMirrorTarget = texture->getBuffer()->getRenderTarget();
    // The listener, when given, is notified of this target's updates.
    if(mode)
        mRearViewMirrorTarget->addListener(mode);
    const Ogre::MaterialPtr material = CloneMaterial(MirrorMaterial, "Test/Diffuse", {MirrorTexture}, 1.0f, Group);
    // A mirror shows what is behind the car with left and right swapped.
    material->getTechnique(0)->getPass(0)->getTextureUnitState(0)->setTextureScale(-1.0f, 1.0f);
}

Ogre::Viewport* UIRace::rearViewMirrorPanelTextureAddViewport(Ogre::Camera* camera)
{
    // The camera fills the whole texture, at z-order 0; mRearViewMirrorTarget must exist, so
    // createRearViewMirrorPanelTexture has to run first.
    return mRearViewMirrorTarget->addViewport(camera, 0, 0.0f, 0.0f, 1.0f, 1.0f);
}

unsigned short UIRace::rearViewMirrorPanelTextureRemoveAllViewports()
{
    const unsigned short viewports = mRearViewMirrorTarget->getNumViewports();
    mRearViewMirrorTarget->removeAllViewports();
    // Returns how many viewports were removed.
    return viewports;
}

Ogre::Vector4 UIRace::rearViewMirrorPanelRect(float width, float height)
{
    // Left, top, width, height: a quarter of the width, a tenth of the height, centred: at 1024 by
    // 768 it is 256 by 76.8 at left 384, top 19.2.
    return {(width - width / 4.0f) / 2.0f, height / 40.0f, width / 4.0f, height / 10.0f};
}

void UIRace::createRearViewMirrorPanel(CustomTrayManager* trayManager, bool withMirror)
{
    const Ogre::Vector2 size = overlayViewportSize(mModeContext.getRenderWindow());
    createRearViewMirrorPanel(trayManager ? trayManager->getTrayContainer(OgreBites::TL_NONE) : nullptr, size.x,
                              size.y, withMirror);
}

void UIRace::createRearViewMirrorPanel(Ogre::OverlayContainer* freeTray, float width, float height, bool withMirror)
{
    const Ogre::Vector4 rect = rearViewMirrorPanelRect(width, height);
    // It starts on "BaseWhite", so the panel has a material even when no mirror exists.
    mRearViewMirrorPanel = createPanel(MirrorPanel, rect.z, rect.w, rect.x, rect.y, "BaseWhite");
    static_cast<Ogre::PanelOverlayElement*>(mRearViewMirrorPanel)->setUV(0.0f, 0.0f, 1.0f, 1.0f);
    if(freeTray)
        freeTray->addChild(mRearViewMirrorPanel);
    // Without its texture (no window to race in) the mirror stays a hidden white panel.
    if(withMirror && Ogre::MaterialManager::getSingleton().resourceExists(MirrorMaterial, Group))
        mRearViewMirrorPanel->setMaterialName(MirrorMaterial);
    else
        mRearViewMirrorPanel->hide();
}

void UIRace::setRearViewMirrorPanelMaterial(const std::string& materialName)
{
    if(!mRearViewMirrorPanel)
        return;
    // The panel is hidden after the change; the caller shows it again through
    // setRearViewMirrorPanelShow.
    mRearViewMirrorPanel->setMaterialName(materialName);
    mRearViewMirrorPanel->hide();
}

void UIRace::setRearViewMirrorPanelShow(bool show)
{
    // A call before the panel exists does nothing.
    if(mRearViewMirrorPanel)
        setShown(mRearViewMirrorPanel, show);
}

bool UIRace::isRearViewMirrorPanelShown() const
{
    return isShown(mRearViewMirrorPanel);
}
