/*
 * Opens a video through AVIReadContainer, keeps its video and audio frame lists, and hands out
 * their contents one at a time. init parses the container and rejects picture sizes of 0 or above
 * MaxPictureSize; resetCurrentFrame then makes a black picture and a fresh decoding state. After
 * that, decodeVideoFrame and decodeAudioFrame each move their own cursor forward. Video bytes go
 * into the decoding state's buffer for decodeFrame, and audio bytes go through a reused buffer to
 * an ADPCMDecode built on the container. The getters return 0 while the decoder is not valid.
 */
#include "media/CinepackDecode.h"

#include "media/ADPCMDecode.h"

#include <iostream>

CinepackDecode::CinepackDecode()
    : mOut(&std::cout)
    , mErr(&std::cerr)
{
}

CinepackDecode::~CinepackDecode() = default;

void CinepackDecode::setDiagnostics(std::ostream& out, std::ostream& err)
{
    mOut = &out;
    mErr = &err;
}

bool CinepackDecode::init(Ogre::DataStreamPtr stream, uint64_t size)
{
    // Clearing first means a failed init leaves no frames, picture or state from a video opened
    // earlier.
    clear();
    mContainer = std::make_shared<AVIReadContainer>();
    // The streams are passed on before the stream is handed over, so the new container reports to
    // the streams chosen through setDiagnostics.
    mContainer->setDiagnostics(*mOut, *mErr);
    mContainer->initStream(std::move(stream), size);
    // parseRiff fills both frame lists; its result alone decides validity before the size check
    // below.
    mValid = mContainer->parseRiff(mVideoFrames, mAudioFrames);
    if(mValid && (mContainer->getWidth() == 0 || mContainer->getHeight() == 0 ||
                  mContainer->getWidth() > MaxPictureSize || mContainer->getHeight() > MaxPictureSize))
    {
        *mErr << "Failed to parse avi: a picture of " << mContainer->getWidth() << " x " << mContainer->getHeight()
              << " is not supported\n";
        mValid = false;
    }
    // resetCurrentFrame does nothing unless valid, so the picture is sized only after the checks
    // above pass.
    if(mValid)
        resetCurrentFrame();
    return mValid;
}

void CinepackDecode::clear()
{
    mValid = false;
    mContainer.reset();
    mState.reset();
    mVideoFrames.clear();
    mAudioFrames.clear();
    mPicture.clear();
    mAudioSamples.clear();
    mPictureWidth = mPictureHeight = 0;
    mNextVideoFrame = mNextAudioFrame = 0;
}

void CinepackDecode::resetCurrentFrame()
{
    if(!mValid)
        return;
    // A new state starts all MaxStrips strips with value-initialised, all-black codebooks.
    mState = std::make_shared<DecodingState>();
    mPictureWidth = mContainer->getWidth();
    mPictureHeight = mContainer->getHeight();
    // Three bytes per pixel, for example 320 x 240 gives 230,400 zero bytes; the product is formed
    // in size_t.
    mPicture.assign(static_cast<size_t>(mPictureWidth) * mPictureHeight * 3, 0);
    mNextVideoFrame = 0;
    mNextAudioFrame = 0;
}

bool CinepackDecode::decodeVideoFrame()
{
    if(!mValid || mNextVideoFrame >= mVideoFrames.size())
        return false;
    // A frame the file does not hold reads as no bytes: the picture stays.
    mContainer->readFrame(mVideoFrames[mNextVideoFrame], mState->frame);
    // decodeFrame reads mState->frame, so the read must come first.
    decodeFrame();
    // The cursor moves on even when the frame's bytes made no sense.
    ++mNextVideoFrame;
    return true;
}

bool CinepackDecode::decodeAudioFrame()
{
    if(!mValid || mNextAudioFrame >= mAudioFrames.size())
        return false;
    mContainer->readFrame(mAudioFrames[mNextAudioFrame], mChunkBytes);
    // The cursor moves before decoding, so a chunk the ADPCM decoder refuses is not tried again.
    ++mNextAudioFrame;
    return ADPCMDecode(*mContainer).decode(mChunkBytes, mAudioSamples);
}

float CinepackDecode::getFPS() const
{
    return mValid ? static_cast<float>(mContainer->getFramesPerSecond()) : 0.0f;
}

uint16_t CinepackDecode::getWidth() const
{
    return mValid ? static_cast<uint16_t>(mContainer->getWidth()) : 0;
}

uint16_t CinepackDecode::getHeight() const
{
    return mValid ? static_cast<uint16_t>(mContainer->getHeight()) : 0;
}

uint16_t CinepackDecode::getAudioChannels() const
{
    return mValid ? mContainer->getAudioFormat().channels : 0;
}

uint32_t CinepackDecode::getAudioSamplesPerSec() const
{
    return mValid ? mContainer->getAudioFormat().samplesPerSec : 0;
}
