#include "support/EngineRoot.h"

#include "support/LogCapture.h"

#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>


namespace EngineRoot
{
    Ogre::Root& get()
    {
        // The log first: statics go in reverse order, and the root logs as it goes.
        LogCapture::ensureEngineLog();
        static Ogre::Root root("", "", "");
        return root;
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
