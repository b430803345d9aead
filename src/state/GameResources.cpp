#include "state/GameResources.h"

#include <OgreResourceGroupManager.h>

Ogre::DataStreamPtr openGameResource(const std::string& name, const std::string& group)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if(groups.resourceGroupExists(group))
    {
        if(Ogre::DataStreamPtr stream = groups.openResource(name, group, nullptr, false))
            return stream;
    }
    return groups.openResource(name, Ogre::RGN_AUTODETECT);
}
