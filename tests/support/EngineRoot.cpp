#include "support/EngineRoot.h"

#include "support/ImageCodecPlugin.h"
#include "support/LogCapture.h"

#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <gtest/gtest.h>


namespace
{
    class CodecEnvironment : public ::testing::Environment
    {
    public:
        static void ensureLoaded()
        {
            if(!mPlugin.empty())
                return;
            mPlugin = imageCodecPlugin();
            EngineRoot::get().loadPlugin(mPlugin);
        }

        void TearDown() override
        {
            if(!mPlugin.empty())
                EngineRoot::get().unloadPlugin(mPlugin);
            mPlugin.clear();
        }

    private:
        static std::string mPlugin;
    };
    std::string CodecEnvironment::mPlugin;
    ::testing::Environment* const codecEnvironment = ::testing::AddGlobalTestEnvironment(new CodecEnvironment);
}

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

    void ensureImageCodec()
    {
        CodecEnvironment::ensureLoaded();
    }
}
