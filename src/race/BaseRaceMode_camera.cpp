// The race's cameras and viewports: "PlayerCam" over the race scene, shifted up
// behind the dashboard; "PlayerUICam" over the display's own scene, drawn on top;
// "RearViewCamera" into the mirror texture. As listener of the window and of the
// mirror texture the race decides what each of them draws.
#include "race/BaseRaceMode.h"

#include "app/CustomOverlaySystem.h"
#include "app/CustomTrayManager.h"
#include "app/InputHandler.h"
#include "app/JxLuaManager.h"
#include "race/UIRace.h"
#include "state/GameLog.h"
#include "state/GameState.h"
#include "vehicles/CameraMan.h"
#include "vehicles/KWPlayerCar.h"

#include <OgreCamera.h>
#include <OgreRenderTargetListener.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>

namespace
{
    // What a mirror without its settings in "Main.lua" looks through.
    constexpr int DefaultMirrorWidth = 256;
    constexpr int DefaultMirrorHeight = 64;
    constexpr float DefaultMirrorFOV = 30.0f;
}

// Only a non-positive side is replaced, each side on its own: (0, 128) gives (256, 128), and (512,
// -1) gives (512, 64).
std::pair<int, int> BaseRaceMode::mirrorTextureSize(int width, int height)
{
    return {width > 0 ? width : DefaultMirrorWidth, height > 0 ? height : DefaultMirrorHeight};
}

void BaseRaceMode::initCamera()
{
    GameState& state = mModeContext.getGameState();
    const Ogre::RenderWindow* window = mModeContext.getRenderWindow();
    // Without a window the sizes fall back to 640 x 480, so "PlayerCam" gets aspect 640 / 480 /
    // 1.3333334 = 1.0.
    const float width = window ? static_cast<float>(window->getWidth()) : 640.0f;
    const float height = window ? static_cast<float>(window->getHeight()) : 480.0f;

    if(mSceneMgr)
    {
        mCamera = mSceneMgr->createCamera("PlayerCam");
        mCamera->setNearClipDistance(0.5f);
    }
    // Runs even when "PlayerCam" was not created (no scene manager); initRaceViewport then adds
    // nothing and only sets what exists.
    initRaceViewport(width, height);

    mCameraMan = std::make_shared<CameraMan>(mCamera, mStaticMeshProcesser, static_cast<CameraPositions>(state.mCameraSetting));
    if(InputHandler* input = mModeContext.getInputHandler())
        input->resetCameraMenPointer(mCameraMan.get());

    initDisplayScene(width, height);
    CustomTrayManager* trays = mModeContext.getTrayManager();
    if(trays)
        trays->hideCursor();
    initRearViewCamera();
    // Must follow initDisplayScene, which creates mUISceneManager; it stays null when the context
    // has no root.
    mUIRace->initTachoNeedleAndPointer(mUISceneManager, state);
    // With its rear camera the camera man places both cameras on the grid at once.
    mCameraMan->mRearCamera = mRearViewCamera;
    handCameraMan(mCameraMan.get());

    // The mirror panel is built only when the option is on and initRearViewCamera actually made
    // the camera.
    mUIRace->createRearViewMirrorPanel(trays, state.mMirror && mRearViewCamera);
    mUIRace->load(trays, state);
    mUIRace->setShowMiscTextRight(true);
    // The statistics count from the first frame of the race on screen.
    resetFrameStatistics();
    customInitUI();
}

void BaseRaceMode::initRaceViewport(float width, float height)
{
    Ogre::RenderWindow* window = mModeContext.getRenderWindow();
    if(mCamera && window)
    {
        // Z-order 0, under the display's viewport at 1. The top does not depend on the height: 480
        // / 4.73 / 1.7 / 480 is about -0.124. With height 1.0 the picture runs from 12.4% above
        // the window to 87.6% down it.
        mViewport = window->addViewport(mCamera, 0, 0.0f, raceViewportTop(height), 1.0f, 1.0f);
        mViewport->setBackgroundColour(mModeContext.getGameState().getSkyColour());
        mViewport->setOverlaysEnabled(true);
        logNormalText("[BaseRaceMode::initCamera]: the race's viewport added");
        // The window listener is added only together with the viewport; mListensToWindow records
        // it so removeRaceViewports removes only a listener that was added.
        window->addListener(this);
        mListensToWindow = true;
    }
    if(mCamera)
    {
        // 1920 x 1080 gives 1.7778 / 1.3333 = 1.3333 against the fixed 90 degrees vertical view;
        // 640 x 480 gives 1.0.
        mCamera->setAspectRatio(playerCameraAspect(width, height));
        mCamera->setFOVy(Ogre::Degree(90.0f));
    }
}

void BaseRaceMode::initDisplayScene(float width, float height)
{
    Ogre::Root* root = mModeContext.getRoot();
    if(!root)
        return;
    mUISceneManager = root->createSceneManager();
    if(CustomOverlaySystem* overlays = mModeContext.getOverlaySystem())
        mUISceneManager->addRenderQueueListener(overlays);
    Ogre::Camera* camera = mUISceneManager->createCamera("PlayerUICam");
    camera->setProjectionType(Ogre::PT_ORTHOGRAPHIC);
    // The ortho window equals the window in pixels, so one unit of the display's scene is one
    // pixel.
    camera->setOrthoWindow(width, height);
    camera->setNearClipDistance(0.5f);
    camera->setFarClipDistance(10000.0f);
    if(Ogre::RenderWindow* window = mModeContext.getRenderWindow())
    {
        // Drawn over the race: only the depth is cleared, the race picture stays.
        mUIViewport = window->addViewport(camera, 1, 0.0f, 0.0f, 1.0f, 1.0f);
        // Clearing the colour too would wipe out the race picture drawn by the viewport at z-order
        // 0.
        mUIViewport->setClearEveryFrame(true, Ogre::FBT_DEPTH);
        mUIViewport->setOverlaysEnabled(true);
        mUIViewport->setSkiesEnabled(false);
        logNormalText("[BaseRaceMode::initCamera]: the display's viewport added");
    }
    camera->setAspectRatio(width / height);
    camera->setFOVy(Ogre::Degree(45.0f));
    // The camera stands 100 units in front of the origin and looks at it; with near 0.5 and far
    // 10000, display objects placed around z = 0 are in view.
    Ogre::SceneNode* node = mUISceneManager->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0.0f, 0.0f, 100.0f));
    node->attachObject(camera);
    node->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
}

void BaseRaceMode::initRearViewCamera()
{
    // Cleared first so that each early return leaves null, which initCamera then hands to the
    // camera man and the mirror panel.
    mRearViewCamera = nullptr;
    const GameState& state = mModeContext.getGameState();
    if(!state.mMirror || !mSceneMgr || !mUIRace->hasRearViewMirrorTexture())
        return;
    mRearViewCamera = mSceneMgr->createCamera("RearViewCamera");
    mRearViewCamera->setNearClipDistance(0.5f);
    Ogre::Viewport* viewport = mUIRace->rearViewMirrorPanelTextureAddViewport(mRearViewCamera);
    viewport->setOverlaysEnabled(false);
    viewport->setClearEveryFrame(true, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH);
    viewport->setBackgroundColour(state.getSkyColour());
    logNormalText("[BaseRaceMode::initCamera]: the mirror's viewport added (RearViewCamera)");

    const JxLuaManager lua;
    lua_State* pipeline = mModeContext.getPipeline();
    // Without a pipeline both values read as 0 and take the fallbacks below.
    float aspect = pipeline ? lua.ReadScalarFloat("Scene.Mirror.Aspect", pipeline) : 0.0f;
    float fov = pipeline ? lua.ReadScalarFloat("Scene.Mirror.FOV", pipeline) : 0.0f;
    // A camera of no width or no angle makes no picture (and no projection): the
    // missing settings take the texture's own shape and a narrow view.
    if(!(aspect > 0.0f))
        aspect = static_cast<float>(viewport->getActualWidth()) / static_cast<float>(viewport->getActualHeight());
    // A view angle of 180 degrees or more, or a negative one, falls back as well; for example 200
    // becomes 30.
    if(!(fov > 0.0f && fov < 180.0f))
        fov = DefaultMirrorFOV;
    mRearViewCamera->setAspectRatio(aspect);
    mRearViewCamera->setFOVy(Ogre::Degree(fov));
}

unsigned short BaseRaceMode::removeRaceViewports()
{
    unsigned short viewports = 0;
    // The mirror's viewports are counted only when the texture exists.
    if(mUIRace->hasRearViewMirrorTexture())
        viewports += mUIRace->rearViewMirrorPanelTextureRemoveAllViewports();
    if(Ogre::RenderWindow* window = mModeContext.getRenderWindow())
    {
        // Counted before removal. Every viewport of the window goes, not only the two the race
        // added.
        viewports += window->getNumViewports();
        window->removeAllViewports();
        if(mListensToWindow)
            window->removeListener(this);
    }
    mListensToWindow = false;
    mViewport = mUIViewport = nullptr;
    mRearViewCamera = nullptr;
    return viewports;
}

void BaseRaceMode::destroyDisplayScene()
{
    Ogre::Root* root = mModeContext.getRoot();
    if(!mUISceneManager || !root)
        return;
    // The cameras are destroyed here, before the scene manager that owns them.
    mUISceneManager->clearScene();
    mUISceneManager->destroyAllCameras();
    root->destroySceneManager(mUISceneManager);
    mUISceneManager = nullptr;
    logNormalText("[BaseRaceMode::clearScene]: the display's scene manager destroyed");
}

void BaseRaceMode::preRenderTargetUpdate(const Ogre::RenderTargetEvent& event)
{
    // Every render target other than the window (the mirror texture) gets the player's car and
    // needle hidden for its update; postRenderTargetUpdate shows them again, so the window's
    // picture keeps them.
    if(event.source != mModeContext.getRenderWindow())
        showWhatTheMirrorMustNotSee(false);
}

void BaseRaceMode::postRenderTargetUpdate(const Ogre::RenderTargetEvent& event)
{
    if(event.source != mModeContext.getRenderWindow())
        showWhatTheMirrorMustNotSee(true);
}

void BaseRaceMode::showWhatTheMirrorMustNotSee(bool visible)
{
    // The mirror looks back from inside the player's car: nothing of it may show.
    // In the cockpit view the car's own camera handling hides the model already.
    KWPlayerCar& player = mModeContext.getGameState().getPlayerCar();
    // With no camera man, the car's visibility is left as it is, and only its particles and the
    // needle are switched.
    if(mCameraMan && mCameraMan->getCameraPositionType() != CameraCockpit)
        player.setVisibility(visible);
    player.setParticlesVisibility(visible);
    mUIRace->setVisibleTachoNeedleAndPointer(visible);
}

void BaseRaceMode::preViewportUpdate(const Ogre::RenderTargetViewportEvent& event)
{
    const GameState& state = mModeContext.getGameState();
    // Each viewport update switches the arrow and the display over, so each of them appears only
    // in its own viewport. The second argument of setVisible cascades to the arrow's child nodes.
    if(event.source == mUIViewport && mUIViewport)
    {
        if(state.mArrowNode)
            state.mArrowNode->setVisible(false, true);
        mUIRace->setVisible(true);
    }
    else if(event.source == mViewport && mViewport)
    {
        if(state.mArrowNode)
            state.mArrowNode->setVisible(!(state.mIsStuntTrack || state.mIsVededadaz1Track || state.mIsVededadaz2Track),
                                         true);
        mUIRace->setVisible(false);
    }
}
