/*
 * Every font this manager creates, from a script or by hand, is built as a CustomFont, so it binds
 * the game's shaders when it loads.
 */
#include "app/CustomFontManager.h"

#include "app/CustomFont.h"

CustomFontManager::CustomFontManager() = default;

CustomFontManager::~CustomFontManager() = default;

Ogre::Resource* CustomFontManager::createImpl(const Ogre::String& name, Ogre::ResourceHandle handle,
                                              const Ogre::String& group, bool isManual,
                                              Ogre::ManualResourceLoader* loader, const Ogre::NameValuePairList*)
{
    return OGRE_NEW CustomFont(this, name, handle, group, isManual, loader);
}
