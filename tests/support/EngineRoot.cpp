#include "support/EngineRoot.h"

#include "support/LogCapture.h"

#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <memory>

namespace EngineRoot
{
    Ogre::Root& get()
    {
        static std::unique_ptr<Ogre::Root> root;
        if(!root)
        {
            LogCapture::ensureEngineLog();
            root = std::make_unique<Ogre::Root>("", "", "");
        }
        return *root;
    }

    void addLocation(const std::string& folder, const std::string& group, bool writable)
    {
        get();
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(folder, "FileSystem", group, false,
                                                                       !writable);
    }

    void dropGroup(const std::string& group)
    {
        get();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        if(groups.resourceGroupExists(group))
            groups.destroyResourceGroup(group);
    }
}
