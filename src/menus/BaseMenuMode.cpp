/*
 * Lays the shared groundwork of the menu modes. initData creates the temporary resource group,
 * loads the UI group and the menu clicks, then hands over to the mode's doInitData. initCamera
 * builds an orthographic scene over the whole window and shows the trays and the cursor. clearData
 * takes all of this down, the mode's own data first. A construction with refresh also gives the AI
 * cars new characters around the player's, and frameRenderingQueued runs the mode's step, then
 * input capture and the trays.
 */
#include "menus/BaseMenuMode.h"

#include "app/CustomOverlaySystem.h"
#include "app/CustomTrayManager.h"
#include "app/InputHandler.h"
#include "app/LoaderListener.h"
#include "media/SoundsProcesser.h"
#include "rules/RacingGridGeneration.h"
#include "state/GameState.h"
#include "vehicles/KWAICar.h"
#include "vehicles/KWPlayerCar.h"

#include <OgreCamera.h>
#include <OgreLogManager.h>
#include <OgreOverlayElement.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>

#include <algorithm>

namespace
{
    const char* const TempGroup = "tempRes";
    const char* const UIGroup = "UI";
    const char* const CursorMaterial = "Test/Cursor";
    constexpr float CursorSide = 24.0f;
}

BaseMenuMode::BaseMenuMode(const ModeContext& context, bool refresh) : BaseMode(context)
{
    // Without refresh, the game state stays as the previous mode left it.
    if(!refresh)
        return;
    GameState& state = mModeContext.getGameState();
    // A menu reached afresh uses the lobby's port as the server port again.
    state.mServerPort = state.mLobbyPort;
    // The player's character is passed as taken, so it is not in the generated names.
    recalculateCharacterNames({state.getPlayerCar().getCharacterName()});
}

BaseMenuMode::~BaseMenuMode() = default;

void BaseMenuMode::recalculateCharacterNames(const std::vector<std::string>& takenCharacters)
{
    GameState& state = mModeContext.getGameState();
    std::vector<unsigned> slots;
    const std::vector<std::string> names = RacingGridGeneration().generate(state, takenCharacters, slots);
    state.mAICharacters = names;
    // A catalogue without characters gives fewer names than cars: those cars keep theirs.
    const size_t cars = std::min<size_t>({state.getAICountInRace(), names.size(), slots.size()});
    for(size_t i = 0; i < cars; ++i)
    {
        KWAICar& car = state.getAICar(unsigned(i));
        car.setCharacterName(names[i]);
        car.setSlotIndex(slots[i]);
    }
}

void BaseMenuMode::initData(LoaderListener* listener)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // A group left by an earlier menu is reused, and only logged.
    if(groups.resourceGroupExists(TempGroup))
        Ogre::LogManager::getSingleton().logMessage("[BaseMenuMode::initData]: group tempRes exists already");
    else
        groups.createResourceGroup(TempGroup, true);
    groups.initialiseResourceGroup(UIGroup);
    groups.loadResourceGroup(UIGroup, true, true);
    if(Ogre::RenderWindow* window = mModeContext.getRenderWindow())
        window->update(false);

    const GameState& state = mModeContext.getGameState();
    SoundsProcesser& sounds = mModeContext.getSoundsProcesser();
    sounds.initSoundsUI(state.getPFLoaderGameshell());
    // The FX volume is applied after the clicks are loaded so that they take it too.
    sounds.setVolume(state.getFXVolume());

    doInitData(listener);
    // The listener is told of completion only after the mode's own data are loaded.
    if(listener)
        listener->loadState(1.0f, "loaded");
}

void BaseMenuMode::initCamera()
{
    Ogre::Root* root = mModeContext.getRoot();
    Ogre::RenderWindow* window = mModeContext.getRenderWindow();
    // Without a root or a window no scene is made, and the members stay null, which clearData
    // allows for.
    if(!root || !window)
        return;
    mSceneMgr = root->createSceneManager();
    // Each new scene manager needs the overlay system attached to its render queue to draw
    // overlays.
    if(CustomOverlaySystem* overlays = mModeContext.getOverlaySystem())
        mSceneMgr->addRenderQueueListener(overlays);
    mMainNode = mSceneMgr->getRootSceneNode()->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);

    mCamera = mSceneMgr->createCamera("MenuCam");
    mViewport = window->addViewport(mCamera, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    mCamera->setProjectionType(Ogre::PT_ORTHOGRAPHIC);
    // The ortho window matches the viewport in pixels, so in a 1024 x 768 viewport one scene unit
    // is one pixel.
    mCamera->setOrthoWindow(Ogre::Real(mViewport->getActualWidth()), Ogre::Real(mViewport->getActualHeight()));
    mCamera->setNearClipDistance(0.5f);
    mCamera->setFarClipDistance(10000.0f);
    mCamera->setFOVy(Ogre::Degree(45.0f));
    // The camera sits 100 units in front of the origin and looks back at it, well inside the near
    // plane of 0.5 and the far plane of 10000.
    mCameraNode = mSceneMgr->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0.0f, 0.0f, 100.0f));
    mCameraNode->attachObject(mCamera);
    mCameraNode->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);

    if(CustomTrayManager* trays = mModeContext.getTrayManager())
    {
        // The last menu hid the trays, and with them the layer of the screen's background.
        if(!trays->areTraysVisible())
            trays->showTrays();
        trays->showCursor(CursorMaterial);
        // The cursor is set to a 24-unit square whatever size its material has.
        trays->getCursorImage()->setDimensions(CursorSide, CursorSide);
    }
}

void BaseMenuMode::clearData()
{
    // The mode's own data go first, while the scene and the groups they may use still exist.
    doClearData();
    mModeContext.getSoundsProcesser().deinitSoundsUI();

    if(mSceneMgr)
    {
        mSceneMgr->clearScene();
        mModeContext.getRoot()->destroySceneManager(mSceneMgr);
    }
    mSceneMgr = nullptr;
    mMainNode = nullptr;
    mCameraNode = nullptr;
    mCamera = nullptr;
    mViewport = nullptr;
    // The camera went with its scene manager; the window's viewports, which referred to it, are
    // removed here.
    if(Ogre::RenderWindow* window = mModeContext.getRenderWindow())
        window->removeAllViewports();

    if(CustomTrayManager* trays = mModeContext.getTrayManager())
    {
        trays->hideTrays();
        // The cursor's material goes with "tempRes": the loading screens that
        // follow must not draw it.
        trays->hideCursor();
        trays->getCursorImage()->setMaterialName("BaseWhite");
    }
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // The UI group is only cleared, so the next initData can load it again; the temporary group is
    // destroyed together with the textures it held.
    groups.clearResourceGroup(UIGroup);
    if(groups.resourceGroupExists(TempGroup))
        groups.destroyResourceGroup(TempGroup);
}

void BaseMenuMode::frameRenderingQueued(const Ogre::FrameEvent& event)
{
    customFrameRenderingQueued();
    // Input is captured after the mode's step, so that step sees the input of the previous
    // capture.
    if(InputHandler* input = mModeContext.getInputHandler())
        input->getInputContext().capture();
    if(CustomTrayManager* trays = mModeContext.getTrayManager())
        trays->frameRendered(event);
}
