#include "support/EngineRoot.h"

#include "support/ImageCodecPlugin.h"
#include "support/LogCapture.h"

#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
// After the root: its header leans on what OgreRoot.h brings in.
#include <OgreParticleSystemManager.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
    class PluginEnvironment : public ::testing::Environment
    {
    public:
        static void ensureLoaded(const std::string& plugin)
        {
            for(const std::string& loaded : mPlugins)
                if(loaded == plugin)
                    return;
            EngineRoot::get().loadPlugin(plugin);
            mPlugins.push_back(plugin);
        }

        void TearDown() override
        {
            // Particle templates hold emitters and affectors of the particle
            // plug-in: they go before it does.
            if(Ogre::ParticleSystemManager* particles = Ogre::ParticleSystemManager::getSingletonPtr())
                particles->removeAllTemplates();
            for(auto plugin = mPlugins.rbegin(); plugin != mPlugins.rend(); ++plugin)
                EngineRoot::get().unloadPlugin(*plugin);
            mPlugins.clear();
        }

    private:
        static std::vector<std::string> mPlugins;
    };
    std::vector<std::string> PluginEnvironment::mPlugins;
    ::testing::Environment* const pluginEnvironment = ::testing::AddGlobalTestEnvironment(new PluginEnvironment);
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
        PluginEnvironment::ensureLoaded(imageCodecPlugin());
    }

    void ensureParticleEffects()
    {
        PluginEnvironment::ensureLoaded(enginePlugin("Plugin_ParticleFX"));
    }
}
