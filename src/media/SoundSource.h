// One playable sound: a sample buffer of the audio library and one voice bound
// to it, made from an ".its" sample of a packed store or empty (a video's sound
// fills it later). The effects, the engine sounds and the video player hold
// them through shared pointers; a sample is decoded once, when the source is made.
// Without a sound device (SoundDevice) it has neither buffer nor voice: it takes
// every call, plays nothing and stays stopped.
#pragma once

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PFLoader;

class SoundSource
{
public:
    // An empty buffer with its voice: silent until updateSamples.
    SoundSource();
    // The sample folder/file of the store, as 1 channel at 22,050 Hz. A file the
    // store does not hold, or one the sample reader refuses, gives a silent source.
    SoundSource(const std::string& folder, const std::string& file, const PFLoader& store);
    ~SoundSource();
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    // Reloads the buffer from the first count samples (interleaved when there are
    // two channels) at the given rate. Reload only a stopped voice.
    void updateSamples(const std::vector<short>& samples, unsigned int count, unsigned int channels,
                       unsigned int rate);

    // From the beginning when stopped (or playing), from where it stood when paused.
    void startPlaying();
    void stopPlaying();
    // 0 stopped, 1 paused, 2 playing.
    int getSourceState() const;

    void setGain(float gain);                  // 0 to 1
    void setPitch(float pitch);                // 2 plays an octave higher
    void setLooping(bool looping);
    void setPosition(float x, float y, float z);
    void setRelativeToListener(bool relative); // at (0, 0, 0): heard at the listener, undimmed
    void setReferenceDistance(float distance); // full gain closer than this
    void setAttenuation(float attenuation);    // how fast the gain falls beyond it

    // Null without a sound device.
    const sf::Sound* getVoice() const { return mSound.get(); }
    const sf::SoundBuffer* getBuffer() const { return mSoundBuffer.get(); }
    const std::vector<short>& getSamples() const { return mSamples; }

private:
    std::shared_ptr<sf::SoundBuffer> mSoundBuffer;
    std::shared_ptr<sf::Sound> mSound;
    // What the sample file said; only the file constructor sets them.
    uint16_t mChannels = 0;
    uint32_t mSampleRate = 0;
    uint16_t mBitsPerSample = 0;
    uint32_t mDataSize = 0;
    std::vector<short> mSamples;
};
