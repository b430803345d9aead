/*
 * Stands a texture manager in for the render system's, so textures can be made without one: every
 * texture it creates is a RecordingTexture, whose single pixel buffer keeps the last picture
 * blitted into it. makeVideoTexture sets up the engine root, this manager and the resource group
 * before creating the texture, and dropVideoTextures destroys that group again.
 */
#include "support/RecordingTexture.h"

#include "support/EngineRoot.h"

#include <OgreResourceGroupManager.h>
#include <OgreTextureManager.h>

namespace
{
    const char* const Group = "tempRes";

    class RecordingTextureManager : public Ogre::TextureManager
    {
    public:
        // Hands back the asked format unchanged, so the RGB format set on the video texture stays
        // as set.
        Ogre::PixelFormat getNativeFormat(Ogre::TextureType, Ogre::PixelFormat format, int) override { return format; }

    protected:
        Ogre::Resource* createImpl(const Ogre::String& name, Ogre::ResourceHandle handle, const Ogre::String& group,
                                   bool isManual, Ogre::ManualResourceLoader* loader,
                                   const Ogre::NameValuePairList*) override
        {
            return new RecordingTexture(this, name, handle, group, isManual, loader);
        }
    };
}

void RecordingPixelBuffer::blitFromMemory(const Ogre::PixelBox& src, const Ogre::Box& dstBox)
{
    ++mBlits;
    mWidth = src.getWidth();
    mHeight = src.getHeight();
    mBox = dstBox;
    const auto* bytes = static_cast<const unsigned char*>(src.data);
    // Copies getConsecutiveSize bytes of the source; a full 640 x 480 RGB picture is 921600 bytes.
    mPicture.assign(bytes, bytes + src.getConsecutiveSize());
}

const Ogre::HardwarePixelBufferSharedPtr& RecordingTexture::getBuffer(size_t, size_t)
{
    // Made on the first call with the texture's size, then returned for any face and mipmap, so
    // recorder() sees what was written.
    if(!mRecorder)
        mRecorder = std::make_shared<RecordingPixelBuffer>(getWidth(), getHeight());
    return mRecorder;
}

Ogre::TexturePtr RecordingTexture::makeVideoTexture(const std::string& name)
{
    EngineRoot::get();
    if(!Ogre::TextureManager::getSingletonPtr())
        static RecordingTextureManager textures;
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if(!groups.resourceGroupExists(Group))
        groups.createResourceGroup(Group);
    // As the menu makes it, 640 x 480 RGB; no render system takes it here.
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().create(name, Group, true);
    texture->setWidth(640);
    texture->setHeight(480);
    texture->setFormat(Ogre::PF_BYTE_RGB);
    return texture;
}

void RecordingTexture::dropVideoTextures()
{
    Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(Group);
}
