/*
 * Opens a video through CinepackDecode, then on each frame decodes at most one picture into a
 * bound texture and feeds the decoder's sound in chunks to one SoundSource. init must succeed
 * before start makes pictures appear. start sets the time accumulator to its maximum, so the next
 * frameStarted shows a picture at once. mFinished is set when no picture can be decoded, and the
 * caller then stops or restarts the player.
 */
#include "media/VideoPlayer.h"

#include "formats/TextureLoader.h"
#include "media/SoundDevice.h"
#include "media/SoundSource.h"
#include "state/GameLog.h"
#include "state/PFLoader.h"

#include <OgreException.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreImage.h>
#include <OgreResourceGroupManager.h>
#include <OgreTextureManager.h>

#include <limits>

namespace
{
    const char* const TextureGroup = "tempRes";
}

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer()
{
    // Stops the chunk that is still playing; the SoundSource itself goes with the pointer.
    if(mSound)
        mSound->stopPlaying();
}

void VideoPlayer::init(const PFLoader& store, const std::string& folder, const std::string& file,
                       const std::string& textureName)
{
    // The flags are cleared first, so any failure below leaves the player uninitialised, and
    // frameStarted then only counts time.
    mInitialised = false;
    mPlaying = false;
    mUploadFailed = false;
    mFileName = folder + "/" + file;

    Ogre::DataStreamPtr stream = store.getFile(folder, file);
    if(!stream || !stream->isReadable())
    {
        logCritical("VideoPlayer::init", "no video " + mFileName);
        return;
    }
    // The stream runs on into the archive's next files: the video ends where the store says.
    mDecoder = std::make_shared<CinepackDecode>();
    // The store's size for the file bounds how far the decoder reads.
    if(!mDecoder->init(stream, store.getFileSize(folder, file)))
    {
        logCritical("VideoPlayer::init", mFileName + " is not a video the game can play");
        return;
    }

    Ogre::TextureManager* textures = Ogre::TextureManager::getSingletonPtr();
    mTexture.reset();
    // The texture is looked up only when the "tempRes" group exists; the menu creates that group
    // in initData.
    if(textures && Ogre::ResourceGroupManager::getSingleton().resourceGroupExists(TextureGroup))
        mTexture = textures->getByName(textureName, TextureGroup);
    if(!mTexture)
    {
        logCritical("VideoPlayer::init", "no texture " + textureName + " to play " + mFileName + " into");
        return;
    }
    mInitialised = true;
    mHasFrameRate = mDecoder->getFPS() > 0.0f;
    // A video at 15 frames a second gives a frame time of about 0.067 seconds.
    mFrameTime = mHasFrameRate ? 1.0f / mDecoder->getFPS() : 0.0f;
}

void VideoPlayer::start(float volume)
{
    // The largest float makes the first check in frameStarted pass at once.
    mTimeAccumulator = std::numeric_limits<float>::max();
    mPlaying = true;
    mFinished = false;
    mVolume = volume;
}

void VideoPlayer::restart(float volume)
{
    start(volume);
    // Only an initialised player has a decoder ready to rewind.
    if(mInitialised)
        mDecoder->resetCurrentFrame();
    if(mSound)
        mSound->stopPlaying();
}

void VideoPlayer::stop()
{
    mPlaying = false;
    if(mSound)
        mSound->stopPlaying();
}

void VideoPlayer::frameStarted(const Ogre::FrameEvent& event)
{
    const float dt = event.timeSinceLastFrame;
    // With a frame time of 0.067 s and frames of 0.016 s, the accumulator reaches 0.080 five calls
    // after a reset, so a picture shows on every fifth call.
    if(mTimeAccumulator > mFrameTime)
    {
        // Time beyond one frame is dropped: never more than one picture a frame.
        mTimeAccumulator = 0.0f;
        if(!mInitialised)
        {
            mTimeAccumulator = dt;
            return;
        }
        if(mPlaying)
        {
            // A missing frame rate and a failed decode both end the video, and the last picture
            // stays on the texture.
            if(mHasFrameRate && mDecoder->decodeVideoFrame())
                showPicture();
            else
                mFinished = true;
        }
    }
    else if(!mInitialised)
    {
        mTimeAccumulator += dt;
        return;
    }
    feedSound();
    mTimeAccumulator += dt;
}

void VideoPlayer::feedSound()
{
    // A new chunk is decoded only after the last one has ended: any source state other than 0
    // returns here.
    if(!mPlaying || !mHasFrameRate || (mSound && mSound->getSourceState() != 0))
        return;
    // Without a device a voice never plays, so it would ask for a chunk every frame.
    if(!(mVolume > 0.0f) || !SoundDevice::isAvailable() || !mDecoder->decodeAudioFrame())
        return;
    const std::vector<short>& samples = mDecoder->getAudioSamples();
    const unsigned int rate = mDecoder->getAudioSamplesPerSec();
    // An empty chunk or a sample rate of 0 starts nothing, and the next frame asks again.
    if(samples.empty() || rate == 0)
        return;
    if(!mSound)
        mSound = std::make_shared<SoundSource>();
    if(mDecoder->getAudioChannels() == 2)
        mSound->updateSamples(samples, static_cast<unsigned int>(samples.size()), 2, rate);
    else
    {
        // The video's sound is never placed in the scene: mono plays as stereo.
        mStereo.resize(samples.size() * 2);
        // Each mono sample is written to both channels, so samples 5, 7 become 5, 5, 7, 7.
        for(size_t i = 0; i < samples.size(); ++i)
            mStereo[2 * i] = mStereo[2 * i + 1] = samples[i];
        mSound->updateSamples(mStereo, static_cast<unsigned int>(mStereo.size()), 2, rate);
    }
    mSound->setGain(mVolume);
    mSound->startPlaying();
}

void VideoPlayer::showPicture()
{
    try
    {
        uploadPicture(mTexture, mDecoder->getPicture(), mDecoder->getWidth(), mDecoder->getHeight(),
                      TextureLoader::nonPowerOf2Supported(), mScaled);
    }
    catch(const Ogre::Exception& e)
    {
        // A failed upload is logged only once per video, and decoding goes on.
        if(!mUploadFailed)
            logCritical("VideoPlayer::frameStarted", "the pictures of " + mFileName + " cannot be shown: " +
                                                         e.getDescription());
        mUploadFailed = true;
    }
}

void VideoPlayer::uploadPicture(const Ogre::TexturePtr& texture, const std::vector<unsigned char>& rgb,
                                unsigned int width, unsigned int height, bool nonPowerOf2,
                                std::vector<unsigned char>& scaled)
{
    // A picture buffer smaller than width * height * 3 bytes is skipped: 320 x 240 needs 230400
    // bytes.
    if(!texture || rgb.size() < static_cast<size_t>(width) * height * 3 || width == 0 || height == 0)
        return;
    const Ogre::HardwarePixelBufferSharedPtr& buffer = texture->getBuffer(0, 0);
    if(!buffer)
        return;
    const Ogre::Box whole(0, 0, buffer->getWidth(), buffer->getHeight());
    if(nonPowerOf2)
    {
        const Ogre::PixelBox picture(width, height, 1, Ogre::PF_BYTE_RGB, const_cast<unsigned char*>(rgb.data()));
        // When the sizes differ, the engine stretches the picture over the whole buffer.
        buffer->blitFromMemory(picture, whole);
        return;
    }
    scaleToPowerOf2(rgb, width, height, scaled);
    buffer->blitFromMemory(Ogre::PixelBox(PowerOf2Side, PowerOf2Side, 1, Ogre::PF_BYTE_RGB, scaled.data()), whole);
}

void VideoPlayer::scaleToPowerOf2(const std::vector<unsigned char>& rgb, unsigned int width, unsigned int height,
                                  std::vector<unsigned char>& scaled)
{
    // The target is resized and zeroed on each call, then filled by the bilinear scale.
    scaled.assign(static_cast<size_t>(PowerOf2Side) * PowerOf2Side * 3, 0);
    const Ogre::PixelBox source(width, height, 1, Ogre::PF_BYTE_RGB, const_cast<unsigned char*>(rgb.data()));
    const Ogre::PixelBox target(PowerOf2Side, PowerOf2Side, 1, Ogre::PF_BYTE_RGB, scaled.data());
    Ogre::Image::scale(source, target, Ogre::Image::FILTER_BILINEAR);
}
