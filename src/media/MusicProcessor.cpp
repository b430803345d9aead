#include "media/MusicProcessor.h"

#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>

#include <fstream>
#include <iterator>

namespace
{
    void logCritical(const std::string& text)
    {
        if(Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
            log->logMessage("[CRITICAL]: [MusicProcessor::initTrack]: " + text, Ogre::LML_CRITICAL);
    }

    // The whole file, through the player's storage: the resource group "PF"
    // (searching the other groups too) when folder is empty, else the folder's
    // "kartwell" sub-folder. False when it cannot be read.
    bool readMusicFile(const std::string& folder, const std::string& name, std::vector<char>& bytes)
    {
        bytes.clear();
        if(folder.empty())
        {
            try
            {
                Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
                std::string group = "PF";
                if(!groups.resourceGroupExists(group) || !groups.resourceExists(group, name))
                    group = groups.findGroupContainingResource(name);
                Ogre::DataStreamPtr stream = groups.openResource(name, group);
                bytes.resize(stream->size());
                const size_t read = bytes.empty() ? 0 : stream->read(bytes.data(), bytes.size());
                bytes.resize(read);
                stream->close();
                return true;
            }
            catch(const Ogre::Exception&)
            {
                bytes.clear();
                return false;
            }
        }
        std::ifstream file(folder + "/kartwell/" + name, std::ios::binary);
        if(!file)
            return false;
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        return !file.bad();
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
    mMusic = std::make_shared<sf::Music>();
    mMusic->setVolume(mVolume * 100.0f);

    if(!readMusicFile(mUserDir, name, mFileBytes))
        logCritical("music file " + name + " not found");
    mMusic->setLoop(loop);
    if(!mFileBytes.empty() && !mMusic->openFromMemory(mFileBytes.data(), mFileBytes.size()))
        logCritical("music file " + name + " cannot be played");
}

void MusicProcessor::play()
{
    if(mVolume > 0.0f && mMusic && isOpen(*mMusic))
        mMusic->play();
}

void MusicProcessor::deinit()
{
    if(!mMusic)
        return;
    mMusic->stop();
    mMusic.reset();
}
