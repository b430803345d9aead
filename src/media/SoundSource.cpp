#include "media/SoundSource.h"

#include "formats/ITSLoader.h"
#include "media/SoundDevice.h"
#include "state/PFLoader.h"

#include <OgreLogManager.h>

#include <algorithm>

namespace
{
    constexpr unsigned int ItsSampleRate = 22050;

    // Loading no samples is refused by the audio library with a line of its own
    // that names nothing: an empty buffer stays empty (and silent) instead.
    void fill(sf::SoundBuffer& buffer, const short* samples, size_t count, unsigned int channels,
              unsigned int rate)
    {
        if(count > 0)
            buffer.loadFromSamples(samples, count, channels, rate);
    }
}

SoundSource::SoundSource()
{
    if(!SoundDevice::isAvailable())
        return;
    mSoundBuffer = std::make_shared<sf::SoundBuffer>();
    mSound = std::make_shared<sf::Sound>(*mSoundBuffer);
}

SoundSource::SoundSource(const std::string& folder, const std::string& file, const PFLoader& store)
    : SoundSource()
{
    mDataSize = ITSLoader().load(store, folder, file, mSamples);
    mChannels = 1;
    mSampleRate = ItsSampleRate;
    mBitsPerSample = 8;
    if(mDataSize == 0)
    {
        // The reader left the list as it was; a refused sample it has logged, a
        // missing one is told here.
        mSamples.clear();
        Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr();
        if(log && store.getFileSize(folder, file) == 0)
            log->logMessage("[SoundSource]: no sample " + folder + "/" + file + ", the sound stays silent");
    }
    if(mSoundBuffer)
        fill(*mSoundBuffer, mSamples.data(), mSamples.size(), mChannels, mSampleRate);
}

SoundSource::~SoundSource() = default;

void SoundSource::updateSamples(const std::vector<short>& samples, unsigned int count, unsigned int channels,
                                unsigned int rate)
{
    if(!mSoundBuffer)
        return;
    // Never more than the list holds, and whole frames of the given channels.
    size_t used = std::min<size_t>(count, samples.size());
    if(channels > 1)
        used -= used % channels;
    fill(*mSoundBuffer, samples.data(), used, channels, rate);
}

void SoundSource::startPlaying()
{
    if(mSound)
        mSound->play();
}

void SoundSource::stopPlaying()
{
    if(mSound)
        mSound->stop();
}

int SoundSource::getSourceState() const
{
    if(!mSound)
        return 0;
    switch(mSound->getStatus())
    {
    case sf::SoundSource::Paused:
        return 1;
    case sf::SoundSource::Playing:
        return 2;
    default:
        return 0;
    }
}

void SoundSource::setGain(float gain)
{
    if(mSound)
        mSound->setVolume(gain * 100.0f);
}

void SoundSource::setPitch(float pitch)
{
    if(mSound)
        mSound->setPitch(pitch);
}

void SoundSource::setLooping(bool looping)
{
    if(mSound)
        mSound->setLoop(looping);
}

void SoundSource::setPosition(float x, float y, float z)
{
    if(mSound)
        mSound->setPosition(x, y, z);
}

void SoundSource::setRelativeToListener(bool relative)
{
    if(mSound)
        mSound->setRelativeToListener(relative);
}

void SoundSource::setReferenceDistance(float distance)
{
    if(mSound)
        mSound->setMinDistance(distance);
}

void SoundSource::setAttenuation(float attenuation)
{
    if(mSound)
        mSound->setAttenuation(attenuation);
}
