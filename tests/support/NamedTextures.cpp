/*
 * Implements the texture manager that never loads: ensure() makes one function-local static
 * manager after the engine root unless a texture manager already exists, and returns whichever is
 * registered. loadImage keeps the image and mipmap count, then creates a manual texture of that
 * name, whose NamedTexture load hooks do nothing.
 */
#include "support/NamedTextures.h"

#include "support/EngineRoot.h"

namespace
{
    // Named, never loaded.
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
}

Ogre::TextureManager& NamedTextureManager::ensure()
{
    // After the root, so that it goes before the root does.
    EngineRoot::get();
    // A static inside the if is built only the first time this branch runs, and lives to process
    // exit.
    if(!Ogre::TextureManager::getSingletonPtr())
        static NamedTextureManager textures;
    return Ogre::TextureManager::getSingleton();
}

Ogre::TexturePtr NamedTextureManager::loadImage(const Ogre::String& name, const Ogre::String& group,
                                                const Ogre::Image& image, Ogre::TextureType, int mipmaps,
                                                Ogre::Real, bool, Ogre::PixelFormat, bool)
{
    // Each call overwrites the last image and mipmap count.
    mLastImage = image;
    mLastMipmaps = mipmaps;
    return create(name, group, true);
}

Ogre::Resource* NamedTextureManager::createImpl(const Ogre::String& name, Ogre::ResourceHandle handle,
                                                const Ogre::String& group, bool isManual,
                                                Ogre::ManualResourceLoader* loader, const Ogre::NameValuePairList*)
{
    return new NamedTexture(this, name, handle, group, isManual, loader);
}
