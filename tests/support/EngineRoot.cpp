#include "support/EngineRoot.h"

#include "support/LogCapture.h"

#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace
{
    class CodecEnvironment : public ::testing::Environment
    {
    public:
        static void ensureLoaded()
        {
            if(!mPlugin.empty())
                return;
            std::string folder = "/usr/lib/x86_64-linux-gnu/OGRE";
            if(const char* source = std::getenv("KW_SOURCE_DIR"))
            {
                std::ifstream plugins(std::string(source) + "/config/plugins.cfg");
                for(std::string line; std::getline(plugins, line);)
                    if(line.rfind("PluginFolder=", 0) == 0)
                        folder = line.substr(13);
            }
            mPlugin = folder + "/Codec_FreeImage";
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
