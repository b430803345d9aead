// Brings up the engine's overlays (overlay manager, panel, border panel and text
// area factories, a CustomFontManager) and draws them for every scene manager it
// listens to. Make it after the engine root, before resource scripts are parsed.
#pragma once

#include <OgreRenderQueueListener.h>
#include <OgreOverlayPrerequisites.h>

namespace Ogre
{
    class OverlayManager;
}
class CustomFontManager;

class CustomOverlaySystem : public Ogre::RenderQueueListener, public Ogre::OverlayAlloc
{
public:
    CustomOverlaySystem();
    ~CustomOverlaySystem() override;
    CustomOverlaySystem(const CustomOverlaySystem&) = delete;
    CustomOverlaySystem& operator=(const CustomOverlaySystem&) = delete;

    void renderQueueStarted(Ogre::uint8 queueGroupId, const Ogre::String& invocation,
                            bool& skipThisInvocation) override;

private:
    Ogre::OverlayManager* mOverlayManager;
    CustomFontManager* mFontManager;
};
