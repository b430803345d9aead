// The engine's font manager (parses ".fontdef" scripts) that makes every font a
// CustomFont, so every overlay text is drawn by the game's font shaders. Owned by
// CustomOverlaySystem.
#pragma once

#include <OgreFontManager.h>

class CustomFontManager : public Ogre::FontManager
{
public:
    CustomFontManager();
    ~CustomFontManager() override;

protected:
    Ogre::Resource* createImpl(const Ogre::String& name, Ogre::ResourceHandle handle, const Ogre::String& group,
                               bool isManual, Ogre::ManualResourceLoader* loader,
                               const Ogre::NameValuePairList* createParams) override;
};
