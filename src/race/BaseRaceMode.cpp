#include "race/BaseRaceMode.h"

#include "app/InputContext.h"
#include "app/InputHandler.h"
#include "app/LoaderListener.h"
#include "state/GameState.h"

#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreViewport.h>

BaseRaceMode::BaseRaceMode(const ModeContext& context) : BaseMode(context)
{
}

BaseRaceMode::~BaseRaceMode() = default;

void BaseRaceMode::initData(LoaderListener* listener)
{
    createScene();
    if(listener)
        listener->loadState(1.0f, "Race loaded");
}

void BaseRaceMode::initCamera()
{
    createCameraViewport("RaceCamera", mModeContext.getGameState().getSkyColour());
}

void BaseRaceMode::clearData()
{
    destroyScene();
}

void BaseRaceMode::frameStarted(const Ogre::FrameEvent&)
{
}

void BaseRaceMode::frameRenderingQueued(const Ogre::FrameEvent&)
{
    if(InputHandler* input = mModeContext.getInputHandler())
        input->getInputContext().capture();
}

void BaseRaceMode::mousePressed(const Ogre::Vector2&)
{
}

void BaseRaceMode::mouseReleased(const Ogre::Vector2&)
{
}

void BaseRaceMode::mouseMoved(const Ogre::Vector2&)
{
}

void BaseRaceMode::createBurnByPlayer()
{
}

void BaseRaceMode::createBombByPlayer()
{
}

void BaseRaceMode::nitroByPlayer()
{
}

void BaseRaceMode::cheatByPlayer(bool, InputKeyMapping)
{
}
