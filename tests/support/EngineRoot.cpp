#include "support/EngineRoot.h"

#include "support/DebugScene.h"
#include "support/ImageCodecPlugin.h"
#include "support/LogCapture.h"
#include "support/NamedTextures.h"

#include <OgreControllerManager.h>
#include <OgreDataStream.h>
#include <OgreParticleSystem.h>
#include <OgreParticleSystemManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreScriptCompiler.h>

#include <fstream>
#include <set>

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

    // The particle plug-in's emitters and affectors live in the templates: they
    // go first, while the plug-in that made them is still there.
    class ParticleEnvironment : public ::testing::Environment
    {
    public:
        static void ensureLoaded()
        {
            if(!mPlugin.empty())
                return;
            mPlugin = enginePlugin("Plugin_ParticleFX");
            EngineRoot::get().loadPlugin(mPlugin);
            // The billboard renderer and the controllers that run particle systems
            // come with the root's initialisation, which needs a render system.
            Ogre::ParticleSystemManager::getSingleton()._initialise();
            if(!Ogre::ControllerManager::getSingletonPtr())
                static Ogre::ControllerManager controllers;
        }

        void TearDown() override
        {
            if(mPlugin.empty())
                return;
            Ogre::ParticleSystemManager::getSingleton().removeAllTemplates();
            EngineRoot::get().unloadPlugin(mPlugin);
            mPlugin.clear();
        }

    private:
        static std::string mPlugin;
    };
    std::string ParticleEnvironment::mPlugin;
    ::testing::Environment* const particleEnvironment =
        ::testing::AddGlobalTestEnvironment(new ParticleEnvironment);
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

    void parseMediaScript(const std::string& file)
    {
        // Material scripts need the engine's own materials, and name their
        // textures through the texture manager.
        DebugScene::prepareEngine();
        NamedTextureManager::ensure();
        ParticleEnvironment::ensureLoaded();
        static std::set<std::string> parsed;
        if(!parsed.insert(file).second)
            return;
        const char* source = std::getenv("KW_SOURCE_DIR");
        // Scripts a race loads again each time (particle templates) stand in "popular".
        const std::string media = std::string(source ? source : ".") + "/media/";
        std::string path = media + file;
        if(!std::ifstream(path))
            path = media + "popular/" + file;
        auto* in = new std::ifstream(path);
        if(!*in)
        {
            delete in;
            ADD_FAILURE() << "no media script " << path;
            return;
        }
        Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(file, in, true));
        Ogre::ScriptCompilerManager::getSingleton().parseScript(stream, Ogre::RGN_DEFAULT);
    }
}
