// A texture manager for tests without a render system: texture units name their
// textures through it, and the textures it makes are never loaded. The last
// image handed to loadImage is kept, with its mipmap count, for the tests to look
// at, and every image by the name of its texture; pictures written into them go nowhere.
// Header only. Make one with ensure() before anything names a texture.
#pragma once

#include "support/EngineRoot.h"

#include <OgreHardwarePixelBuffer.h>
#include <OgreImage.h>
#include <OgreTexture.h>
#include <OgreTextureManager.h>

#include <map>
#include <string>

// Takes pictures written into it (a video's frames) and keeps none.
class DiscardingPixelBuffer : public Ogre::HardwarePixelBuffer
{
public:
    DiscardingPixelBuffer(uint32_t width, uint32_t height)
        : Ogre::HardwarePixelBuffer(width, height, 1, Ogre::PF_BYTE_RGB, HBU_STATIC_WRITE_ONLY, false, false)
    {
    }
    void blitFromMemory(const Ogre::PixelBox&, const Ogre::Box&) override {}
    void blitToMemory(const Ogre::Box&, const Ogre::PixelBox&) override {}

protected:
    Ogre::PixelBox lockImpl(const Ogre::Box&, LockOptions) override { return Ogre::PixelBox(); }
    void unlockImpl() override {}
};

class NamedTexture : public Ogre::Texture
{
public:
    using Ogre::Texture::Texture;

    const Ogre::HardwarePixelBufferSharedPtr& getBuffer(size_t, size_t) override
    {
        if(!mBuffer)
            mBuffer = std::make_shared<DiscardingPixelBuffer>(getWidth(), getHeight());
        return mBuffer;
    }

protected:
    void prepareImpl() override {}
    void loadImpl() override {}
    void createInternalResourcesImpl() override {}
    void freeInternalResourcesImpl() override {}

private:
    Ogre::HardwarePixelBufferSharedPtr mBuffer;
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
