// The loading steps of a race around its cars: the race scene and its sounds,
// the physics world, the track files, the engine resources of the race, the
// track scene with its terrain, the light lists, the race clock and the
// direction arrow.
#include "race/BaseRaceMode.h"

#include "app/CustomOverlaySystem.h"
#include "app/CustomSceneManagerFactory.h"
#include "app/CustomTrayManager.h"
#include "app/JxLuaManager.h"
#include "app/LoaderListener.h"
#include "formats/AILoader.h"
#include "formats/ExclusionLoader.h"
#include "formats/LLTLoader.h"
#include "formats/PHYLoader.h"
#include "formats/ParticlesLoader.h"
#include "formats/TEXLoader.h"
#include "formats/TerrainLoader.h"
#include "media/MusicProcessor.h"
#include "media/SoundsProcesser.h"
#include "race/UIRace.h"
#include "state/GameState.h"
#include "state/LogStep.h"
#include "vehicles/AIUtils.h"
#include "vehicles/Cheats.h"
#include "vehicles/KWPlayerCar.h"
#include "vehicles/Physics.h"

#include <OgreEntity.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreOverlay.h>
#include <OgrePass.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

namespace
{
    // The track scene reports its own steps; the log gets them like the race's.
    class ReportingListener : public LoaderListener
    {
    public:
        using Report = std::function<void(float, const std::string&)>;
        explicit ReportingListener(Report report) : mReport(std::move(report)) {}
        void loadState(float fraction, const std::string& text) override { mReport(fraction, text); }

    private:
        Report mReport;
    };

    // Fog starting this far away or further is no fog.
    constexpr float NoFog = 1000000.0f;
}

void BaseRaceMode::initScene(LoaderListener* listener)
{
    const LogStep logStep("BaseRaceMode::initScene");
    GameState& state = mModeContext.getGameState();
    Ogre::Root* root = mModeContext.getRoot();
    if(!root)
    {
        failLoading("BaseRaceMode::initScene", "there is no engine to race in");
        return;
    }
    mSceneMgr = root->createSceneManager(CustomSceneManagerFactory::FACTORY_TYPE_NAME);

    SoundsProcesser& sounds = mModeContext.getSoundsProcesser();
    sounds.initSounds(state.getPFLoaderData());
    sounds.setVolume(state.getFXVolume());
    mModeContext.getMusicProcessor().stop();

    if(CustomOverlaySystem* overlays = mModeContext.getOverlaySystem())
        mSceneMgr->addRenderQueueListener(overlays);
    mSceneMgr->setAmbientLight(Ogre::ColourValue(1.0f, 1.0f, 1.0f, 1.0f));
    mMainNode = mSceneMgr->getRootSceneNode()->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);

    initWorld();
    report(listener, 0.1f, "world inited");

    const JxLuaManager lua;
    lua_State* pipeline = mModeContext.getPipeline();
    // The loader changes nothing on a track without a lap line: the player's
    // tracker starts empty so that the last race's line cannot stay.
    KWPlayerCar& player = state.getPlayerCar();
    player.getLapUtils() = LapUtils();
    LLTLoader().load(state, mSceneMgr, pipeline && lua.ReadScalarBool("Terrain.Scene.IsDebugLLT", pipeline));
    if(player.getLapUtils().getSegmentCount() == 0)
    {
        failLoading("BaseRaceMode::initScene", "the track \"" + state.mTrackName + "\" has no lap line to race on");
        return;
    }
    report(listener, 0.12f, "LLT loaded");

    // Without an exclusion file a track has no boxes, never the last track's.
    state.mLightExclusions.clear();
    ExclusionLoader().load(state, mSceneMgr, pipeline && lua.ReadScalarBool("Terrain.Scene.IsDebugExclusion", pipeline));
    report(listener, 0.13f, "Exclusions loaded");

    PHYLoader().load(state);
    report(listener, 0.14f, "PHY loaded");

    customInitScene();

    const std::vector<AIWhole> drivers =
        AILoader().load(state, mSceneMgr, pipeline && lua.ReadScalarBool("Terrain.Scene.IsDebugAI", pipeline));
    mPlayerDriver.reset();
    if(mComputerDrivesPlayer)
    {
        // The driver recorded for the player's place on the grid (behind the computer cars).
        const size_t slot = aiCountInRace() % drivers.size();
        mPlayerDriver = std::make_unique<AIUtils>();
        mPlayerDriver->setAIData(drivers[slot], nullptr, false);
        const std::string after = mComputerDrivesPlayerAfter > 0.0f
                                      ? " from " + std::to_string(static_cast<int>(mComputerDrivesPlayerAfter)) +
                                            " s after the start"
                                      : std::string();
        Ogre::LogManager::getSingleton().logMessage(
            "[BaseRaceMode::initScene]: the computer driver of AI slot " + std::to_string(slot) +
            (mPlayerDriver->isUsable() ? " drives the player's car" + after : " cannot drive; the player's car stands"));
    }
    report(listener, 0.18f, "AI loaded");

    state.mParticles.clear();
    ParticlesLoader().load(state);
}

void BaseRaceMode::initWorld()
{
    const LogStep logStep("BaseRaceMode::initWorld");
    const GameState& state = mModeContext.getGameState();
    const bool fog = state.getSTRKartwell().getFogStartEnd(state.mTrackName).first < NoFog;
    mPhysics = std::make_shared<Physics>(&mStaticMeshProcesser);
    // First of all listeners: its timeStepBefore runs before every other one, its timeStepAfter after them.
    mPhysics->addListener(this);
    // The weapon pools listen next, before the cars.
    mCheats = std::make_shared<Cheats>(&mStaticMeshProcesser, mSceneMgr, mPhysics.get(), fog,
                                       &mModeContext.getSoundsProcesser());
}

void BaseRaceMode::loadResources()
{
    const LogStep logStep("BaseRaceMode::loadResources");
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if(!groups.resourceGroupExists("tempRes"))
        groups.createResourceGroup("tempRes", true);
    mResourcesLoaded = true;
    // The engine's own shadow programs, which the track's shadows ask for ("resources.cfg" names them).
    if(groups.resourceGroupExists(Ogre::RGN_INTERNAL) && !groups.isResourceGroupInitialised(Ogre::RGN_INTERNAL))
        groups.initialiseResourceGroup(Ogre::RGN_INTERNAL);
    if(groups.resourceGroupExists("Popular"))
    {
        groups.addResourceGroupListener(this);
        groups.initialiseResourceGroup("Popular");
        groups.loadResourceGroup("Popular", true, true);
        groups.removeResourceGroupListener(this);
    }
}

void BaseRaceMode::initTerrain(LoaderListener* listener)
{
    const LogStep logStep("BaseRaceMode::initTerrain");
    GameState& state = mModeContext.getGameState();
    ReportingListener reports([this, listener](float fraction, const std::string& text) {
        report(listener, fraction, text);
    });
    if(!mStaticMeshProcesser.initParts(mModeContext.getPipeline(), mSceneMgr, mMainNode, mIsFirstInit, state,
                                       mPhysics.get(), listener ? &reports : nullptr))
    {
        failLoading("BaseRaceMode::initTerrain", "the track \"" + state.mTrackName + "\" could not be built");
        return;
    }
    mStaticMeshProcesser.loadTerrainMaps(state);

    TerrainLoader terrain;
    terrain.load(state);
    mStaticMeshProcesser.setTerrainData(terrain.getTerrainData());
    mModeContext.getSoundsProcesser().setTerrainData(terrain.getTerrainData());

    // The wheel particles' picture. Their materials live in a group of their own,
    // which does not see "tempRes" by name: they get the texture itself.
    const Ogre::TexturePtr particle = TEXLoader().load(state.getPFLoaderData(), "data/deii", "d3d2display1_m_1.tex",
                                                       "OriginalParticle", "tempRes", 1.0f);
    for(const char* name : {"Test/Particle", "Test/ParticleAlpha", "Test/ParticleFog", "Test/ParticleFogAlpha"})
    {
        const Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(name);
        if(!particle || !material || !material->getNumTechniques() || !material->getTechnique(0)->getNumPasses() ||
           !material->getTechnique(0)->getPass(0)->getNumTextureUnitStates())
            continue;
        material->getTechnique(0)->getPass(0)->getTextureUnitState(0)->setTexture(particle);
    }
}

void BaseRaceMode::initLightLists()
{
    const LogStep logStep("BaseRaceMode::initLightLists");
    mStaticMeshProcesser.queryLights();
}

void BaseRaceMode::initRearViewMirror()
{
    const GameState& state = mModeContext.getGameState();
    Ogre::Root* root = mModeContext.getRoot();
    // Without a window there is nothing to show a mirror in.
    if(state.mMirror && root && mModeContext.getRenderWindow())
    {
        if(mIsFirstInit)
        {
            const JxLuaManager lua;
            lua_State* pipeline = mModeContext.getPipeline();
            const auto [width, height] =
                mirrorTextureSize(pipeline ? lua.ReadScalarInt("Scene.Mirror.RTTSize.w", pipeline) : 0,
                                  pipeline ? lua.ReadScalarInt("Scene.Mirror.RTTSize.h", pipeline) : 0);
            mUIRace->createRearViewMirrorPanelTexture(this, root, width, height);
            mUIRace->setRearViewMirrorPanelMaterial("Test/RearViewMirror");
        }
        else if(mUIRace->hasRearViewMirrorTexture())
            mUIRace->rearViewMirrorPanelTextureRemoveAllViewports();
    }
    mUIRace->setRearViewMirrorPanelShow(state.mMirror);
}

void BaseRaceMode::initMisc()
{
    const LogStep logStep("BaseRaceMode::initMisc");
    GameState& state = mModeContext.getGameState();
    mRearViewCamera = nullptr;
    initRearViewMirror();

    // Race time counts from here: the start lights are timed from this moment.
    state.mRaceTimer.reset();

    // The direction arrow, a 3D element of the tray widgets' overlay, ahead of the camera.
    Ogre::Entity* arrow = mModelsPool.mArrow;
    state.mArrowNode = arrow ? mSceneMgr->createSceneNode(arrow->getName()) : mSceneMgr->createSceneNode();
    if(arrow)
        state.mArrowNode->attachObject(arrow);
    if(CustomTrayManager* trays = mModeContext.getTrayManager())
        trays->getTraysLayer()->add3D(state.mArrowNode);
    state.mArrowNode->setPosition(-0.75f, 0.55f, -1.0f);
    state.mArrowNode->setScale(0.2f, 0.2f, 0.2f);
    state.mArrowNode->setVisible(!(state.mIsStuntTrack || state.mIsVededadaz1Track || state.mIsVededadaz2Track));

    mIsFirstInit = false;
}
