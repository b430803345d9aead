// Plays one of the older game's videos into an engine texture, with its sound,
// paced by the frame loop. The main menu owns one and calls frameStarted every
// frame on its video screens. At most one picture is decoded and uploaded per
// rendered frame; the sound plays one chunk at a time through a SoundSource, the
// next chunk decoded once the last has ended. Main thread only.
#pragma once

#include "media/CinepackDecode.h"

#include <OgreFrameListener.h>
#include <OgreTexture.h>

#include <memory>
#include <string>
#include <vector>

class PFLoader;
class SoundSource;

class VideoPlayer
{
public:
    // The side of the texture when the render system wants powers of two.
    static constexpr unsigned int PowerOf2Side = 512;

    VideoPlayer();
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // Opens folder/file of the store and finds the texture (group "tempRes").
    // The player is initialised only when both are there; a missing or broken
    // video is logged. The sound is kept from video to video.
    void init(const PFLoader& store, const std::string& folder, const std::string& file,
              const std::string& textureName);
    // Playing, not finished, with the sound at `volume` (0 to 1; 0, or no sound
    // device: no sound is even decoded); the next frameStarted shows a picture.
    // Does not rewind.
    void start(float volume);
    // As start, then back to the first picture (black until it shows) with the sound stopped.
    void restart(float volume);
    // Not playing; the sound stops, the picture stays.
    void stop();
    // Shows the next picture when it is due and keeps the sound fed. A video
    // without a frame rate plays nothing and finishes at once.
    void frameStarted(const Ogre::FrameEvent& event);

    bool isInitialised() const { return mInitialised; }
    bool isPlaying() const { return mPlaying; }
    // Set when the video has no picture left; the last one stays on the texture.
    bool isFinished() const { return mFinished; }
    float getFrameTime() const { return mFrameTime; }
    // Null before the first init.
    const CinepackDecode* getDecoder() const { return mDecoder.get(); }
    // Null until the first sound chunk played.
    const std::shared_ptr<SoundSource>& getSound() const { return mSound; }

    // An RGB picture (rows from the top) into the texture's first pixel buffer,
    // over its whole size: written as it is when the render system takes any
    // size (the engine scales it), else first scaled to 512 x 512 (bilinear).
    static void uploadPicture(const Ogre::TexturePtr& texture, const std::vector<unsigned char>& rgb,
                              unsigned int width, unsigned int height, bool nonPowerOf2,
                              std::vector<unsigned char>& scaled);
    // The 512 x 512 picture of the power-of-two path.
    static void scaleToPowerOf2(const std::vector<unsigned char>& rgb, unsigned int width, unsigned int height,
                                std::vector<unsigned char>& scaled);

private:
    void showPicture();
    void feedSound();

    Ogre::TexturePtr mTexture;
    std::shared_ptr<CinepackDecode> mDecoder;
    bool mInitialised = false;
    bool mPlaying = false;
    bool mFinished = false;
    float mFrameTime = 0.0f;
    float mTimeAccumulator = 0.0f;
    float mVolume = 0.0f;
    std::shared_ptr<SoundSource> mSound;

    bool mHasFrameRate = false;
    bool mUploadFailed = false;          // said once per video
    std::string mFileName;
    std::vector<short> mStereo;          // a mono chunk made stereo, reused
    std::vector<unsigned char> mScaled;  // the power-of-two picture, reused
};
