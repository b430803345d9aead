/*
 * Sets up the engine's overlays in place of the engine's own overlay system. The constructor makes
 * the overlay manager with three element factories and the custom font manager, and the destructor
 * deletes both. As a render queue listener, it queues the overlays when a scene's overlay queue
 * starts.
 */
#include "app/CustomOverlaySystem.h"

#include "app/CustomFontManager.h"

#include <OgreOverlayElementFactory.h>
#include <OgreOverlayManager.h>
#include <OgrePanelOverlayElement.h>
#include <OgreRenderSystem.h>
#include <OgreRoot.h>
#include <OgreTextAreaOverlayElement.h>
#include <OgreViewport.h>

CustomOverlaySystem::CustomOverlaySystem()
{
    // The overlay manager owns the element factories from here on.
    mOverlayManager = OGRE_NEW Ogre::OverlayManager();
    mOverlayManager->addOverlayElementFactory(OGRE_NEW Ogre::PanelOverlayElementFactory());
    mOverlayManager->addOverlayElementFactory(OGRE_NEW Ogre::BorderPanelOverlayElementFactory());
    mOverlayManager->addOverlayElementFactory(OGRE_NEW Ogre::TextAreaOverlayElementFactory());
    mFontManager = OGRE_NEW CustomFontManager();
}

CustomOverlaySystem::~CustomOverlaySystem()
{
    OGRE_DELETE mOverlayManager;
    OGRE_DELETE mFontManager;
}

void CustomOverlaySystem::renderQueueStarted(Ogre::uint8 queueGroupId, const Ogre::String&, bool&)
{
    // Only the overlay queue group is handled, for the viewport the render system is drawing right
    // now.
    if(queueGroupId != Ogre::RENDER_QUEUE_OVERLAY)
        return;

    Ogre::Viewport* viewport = Ogre::Root::getSingleton().getRenderSystem()->_getViewport();
    if(!viewport)
        return;

    Ogre::SceneManager* sceneManager = viewport->getCamera()->getSceneManager();
    // Mirrors and shadow textures are drawn into textures: no interface there.
    if(viewport->getOverlaysEnabled() &&
       sceneManager->_getCurrentRenderStage() != Ogre::SceneManager::IRS_RENDER_TO_TEXTURE)
    {
        mOverlayManager->_queueOverlaysForRendering(viewport->getCamera(), sceneManager->getRenderQueue(),
                                                    viewport);
    }
}
