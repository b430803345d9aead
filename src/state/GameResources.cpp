/*
 * Opens files as engine streams: a game resource from the named group first and then by
 * autodetection over every group, and a host file through a standard stream that the engine stream
 * takes over.
 */
#include "state/GameResources.h"

#include <OgreResourceGroupManager.h>

#include <fstream>

Ogre::DataStreamPtr openGameResource(const std::string& name, const std::string& group)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if(groups.resourceGroupExists(group))
    {
        // With throwOnFailure false, a miss in the group gives null, so the search below still
        // runs.
        if(Ogre::DataStreamPtr stream = groups.openResource(name, group, nullptr, false))
            return stream;
    }
    return groups.openResource(name, Ogre::RGN_AUTODETECT);
}

Ogre::DataStreamPtr openHostFile(const std::string& path, const std::string& name, bool writable)
{
    if(writable)
    {
        // Opening with out and without in truncates an existing file or creates a new one.
        auto* file = new std::fstream(path, std::ios::out | std::ios::binary);
        if(file->fail())
        {
            delete file;
            return Ogre::DataStreamPtr();
        }
        return std::make_shared<Ogre::FileStreamDataStream>(name, file, true);
    }
    auto* file = new std::ifstream(path, std::ios::in | std::ios::binary);
    if(file->fail())
    {
        delete file;
        return Ogre::DataStreamPtr();
    }
    return std::make_shared<Ogre::FileStreamDataStream>(name, file, true);
}
