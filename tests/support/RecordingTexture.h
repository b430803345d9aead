// A texture that keeps the last picture written into it, for the video player's
// tests without a render system: the menu's video texture (640 x 480 RGB in the
// group "tempRes") made on the test process's engine root. Main thread only.
#pragma once

#include "support/NamedTextures.h"

#include <OgreTexture.h>

#include <string>
#include <vector>

// Keeps the last picture written into it and where it went.
class RecordingPixelBuffer : public DiscardingPixelBuffer
{
public:
    using DiscardingPixelBuffer::DiscardingPixelBuffer;

    void blitFromMemory(const Ogre::PixelBox& src, const Ogre::Box& dstBox) override;

    int mBlits = 0;
    uint32_t mWidth = 0, mHeight = 0;
    Ogre::Box mBox;
    std::vector<unsigned char> mPicture;
};

class RecordingTexture : public Ogre::Texture
{
public:
    using Ogre::Texture::Texture;
    const Ogre::HardwarePixelBufferSharedPtr& getBuffer(size_t, size_t) override;
    RecordingPixelBuffer& recorder() { return static_cast<RecordingPixelBuffer&>(*getBuffer(0, 0)); }

    // The menu's video texture under that name (the engine root, a texture
    // manager of recording textures and the group made when missing).
    static Ogre::TexturePtr makeVideoTexture(const std::string& name);
    // Drops the group and every texture in it.
    static void dropVideoTextures();

protected:
    void createInternalResourcesImpl() override {}
    void freeInternalResourcesImpl() override {}
    void loadImpl() override {}

private:
    Ogre::HardwarePixelBufferSharedPtr mRecorder;
};
