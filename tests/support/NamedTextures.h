// A texture manager for tests without a render system: texture units name their
// textures through it, and the textures it makes are never loaded. The last
// image handed to loadImage is kept, with its mipmap count, for the tests to look
// at, and every image by the name of its texture.
// Header only. Make one with ensure() before anything names a texture.
#pragma once

#include "support/EngineRoot.h"

#include <OgreImage.h>
#include <OgreTexture.h>
#include <OgreTextureManager.h>

#include <map>
#include <string>

class NamedTexture : public Ogre::Texture
{
public:
    using Ogre::Texture::Texture;

protected:
    void prepareImpl() override {}
    void loadImpl() override {}
    void createInternalResourcesImpl() override {}
    void freeInternalResourcesImpl() override {}
};

class NamedTextureManager : public Ogre::TextureManager
{
public:
    // The process's texture manager: this one unless a render system made its own.
    static void ensure()
    {
        // After the engine's root, so that it goes before the root does.
        EngineRoot::get();
        if(!Ogre::TextureManager::getSingletonPtr())
            static NamedTextureManager textures;
    }

    Ogre::PixelFormat getNativeFormat(Ogre::TextureType, Ogre::PixelFormat format, int) override { return format; }

    Ogre::TexturePtr loadImage(const Ogre::String& name, const Ogre::String& group, const Ogre::Image& image,
                               Ogre::TextureType, int mipmaps, Ogre::Real, bool, Ogre::PixelFormat, bool) override
    {
        mLastImage = image;
        mLastMipmaps = mipmaps;
        mImages[name] = image;
        return create(name, group, true);
    }

    Ogre::Image mLastImage;
    int mLastMipmaps = 0;
    std::map<std::string, Ogre::Image> mImages;

protected:
    Ogre::Resource* createImpl(const Ogre::String& name, Ogre::ResourceHandle handle, const Ogre::String& group,
                               bool isManual, Ogre::ManualResourceLoader* loader,
                               const Ogre::NameValuePairList*) override
    {
        return new NamedTexture(this, name, handle, group, isManual, loader);
    }
};
