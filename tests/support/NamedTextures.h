// A texture manager for tests without a render system: texture units name
// their textures through it, and loaded pictures are kept (the last one, with its
// mipmap count) instead of going to a graphics card. Made once per test process.
#pragma once

#include <OgreImage.h>
#include <OgreTextureManager.h>

class NamedTextureManager : public Ogre::TextureManager
{
public:
    // The process's texture manager: this one, unless a real one exists.
    static Ogre::TextureManager& ensure();

    Ogre::PixelFormat getNativeFormat(Ogre::TextureType, Ogre::PixelFormat format, int) override { return format; }
    Ogre::TexturePtr loadImage(const Ogre::String& name, const Ogre::String& group, const Ogre::Image& image,
                               Ogre::TextureType, int mipmaps, Ogre::Real, bool, Ogre::PixelFormat, bool) override;

    Ogre::Image mLastImage;
    int mLastMipmaps = 0;

protected:
    Ogre::Resource* createImpl(const Ogre::String& name, Ogre::ResourceHandle handle, const Ogre::String& group,
                               bool isManual, Ogre::ManualResourceLoader* loader,
                               const Ogre::NameValuePairList*) override;
};
