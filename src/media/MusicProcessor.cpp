#include "media/MusicProcessor.h"

#include "media/SoundDevice.h"
#include "state/GameLog.h"
#include "state/UserFiles.h"

namespace
{
    // The whole file, through the player's storage (the user-file access of the
    // game state). False when it cannot be read.
    bool readMusicFile(const std::string& folder, const std::string& name, std::vector<char>& bytes)
    {
        bytes.clear();
        Ogre::DataStreamPtr stream = getReadableFile(folder, name);
        if(!stream || !stream->isReadable())
            return false;
        const std::string whole = stream->getAsString();
        stream->close();
        bytes.assign(whole.begin(), whole.end());
        return true;
    }

    // A music that no file was opened on has no channels; playing it would only
    // make the audio library complain.
    bool isOpen(const sf::Music& music)
    {
        return music.getChannelCount() != 0;
    }
}

MusicProcessor::MusicProcessor()
    : mVolume(0.0f)
{
}

MusicProcessor::~MusicProcessor()
{
    // The music streams from mFileBytes: it must be gone before the bytes are.
    deinit();
}

void MusicProcessor::setVolume(float volume)
{
    mVolume = volume;
    if(!mMusic)
        return;
    mMusic->setVolume(volume * 100.0f);
    if(volume == 0.0f)
        mMusic->stop();
    else if(mMusic->getStatus() == sf::SoundSource::Stopped && isOpen(*mMusic))
        mMusic->play();
}

void MusicProcessor::initTrack(const std::string& name, bool loop)
{
    if(mMusic)
        mMusic->stop();
    // Destroying the old music ends its streaming before its bytes are refilled.
    mMusic.reset();
    // A music without a device would stream on its own thread, failing without end.
    if(mShutDown || !SoundDevice::isAvailable())
        return;
    mMusic = std::make_shared<sf::Music>();
    mMusic->setVolume(mVolume * 100.0f);

    if(!readMusicFile(mUserDir, name, mFileBytes))
        logCritical("MusicProcessor::initTrack", "music file " + name + " not found");
    mMusic->setLoop(loop);
    if(!mFileBytes.empty() && !mMusic->openFromMemory(mFileBytes.data(), mFileBytes.size()))
        logCritical("MusicProcessor::initTrack", "music file " + name + " cannot be played");
}

void MusicProcessor::play()
{
    if(mVolume > 0.0f && mMusic && isOpen(*mMusic))
        mMusic->play();
}

void MusicProcessor::pause()
{
    if(mMusic)
        mMusic->pause();
}

void MusicProcessor::stop()
{
    if(mMusic)
        mMusic->stop();
}

bool MusicProcessor::isPaused() const
{
    return mMusic && mMusic->getStatus() == sf::SoundSource::Paused;
}

void MusicProcessor::deinit()
{
    if(!mMusic)
        return;
    mMusic->stop();
    mMusic.reset();
}

void MusicProcessor::shutdown()
{
    mShutDown = true;
    deinit();
    mFileBytes.clear();
}
