#include "menus/BaseMenuMode.h"

#include "app/CustomTrayManager.h"
#include "app/InputContext.h"
#include "app/InputHandler.h"
#include "app/LoaderListener.h"
#include "state/DisplayText.h"
#include "rules/RacingGridGeneration.h"
#include "state/GameState.h"
#include "vehicles/KWAICar.h"

#include <OgreCamera.h>
#include <OgreOverlay.h>
#include <OgreOverlayContainer.h>
#include <OgreOverlayManager.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreTextAreaOverlayElement.h>
#include <OgreViewport.h>

namespace
{
    const char* const TitleElement = "Menu/Stand/Title";
}

BaseMenuMode::BaseMenuMode(const ModeContext& context) : BaseMode(context)
{
}

BaseMenuMode::~BaseMenuMode() = default;

void BaseMenuMode::initData(LoaderListener* listener)
{
    createScene();
    if(listener)
        listener->loadState(1.0f, "Menu loaded");
}

void BaseMenuMode::initCamera()
{
    createCameraViewport("MenuCamera", Ogre::ColourValue(0.08f, 0.16f, 0.32f));
    if(mCamera)
        showTitle(getScreenTitle());
    if(CustomTrayManager* trays = mModeContext.getTrayManager())
        trays->showCursor();
}

void BaseMenuMode::showTitle(const std::string& title)
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if(!overlays)
        return;
    if(!mOverlay)
    {
        mOverlay = overlays->create("Menu/Stand");
        mPanel = static_cast<Ogre::OverlayContainer*>(overlays->createOverlayElement("Panel", "Menu/Stand/Panel"));
        mPanel->setMetricsMode(Ogre::GMM_RELATIVE);
        mPanel->setDimensions(1.0f, 1.0f);
        auto* text = static_cast<Ogre::TextAreaOverlayElement*>(overlays->createOverlayElement("TextArea", TitleElement));
        text->setMetricsMode(Ogre::GMM_RELATIVE);
        text->setPosition(0.05f, 0.05f);
        text->setCharHeight(0.045f);
        text->setFontName("SdkTrays/Caption");
        text->setColour(Ogre::ColourValue::White);
        mPanel->addChild(text);
        mOverlay->add2D(mPanel);
        mOverlay->show();
    }
    mPanel->getChild(TitleElement)->setCaption(toDisplayText(title));
}

void BaseMenuMode::clearData()
{
    if(Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr(); overlays && mOverlay)
    {
        overlays->destroyOverlayElement(TitleElement);
        overlays->destroyOverlayElement(mPanel);
        overlays->destroy(mOverlay);
        mOverlay = nullptr;
        mPanel = nullptr;
    }
    destroyScene();
}

void BaseMenuMode::frameStarted(const Ogre::FrameEvent&)
{
}

void BaseMenuMode::frameRenderingQueued(const Ogre::FrameEvent&)
{
    if(InputHandler* input = mModeContext.getInputHandler())
        input->getInputContext().capture();
}

void BaseMenuMode::keyUp(MyGUI::KeyCode, wchar_t)
{
}

void BaseMenuMode::mousePressed(const Ogre::Vector2&)
{
}

void BaseMenuMode::mouseReleased(const Ogre::Vector2&, OIS::MouseButtonID)
{
}

void BaseMenuMode::mouseMoved(const Ogre::Vector2&)
{
}

bool BaseMenuMode::isExitSubmenu() const
{
    return !mQuestion.empty();
}

void BaseMenuMode::setSubmenu(const std::string& question)
{
    mQuestion = question;
    showTitle(question);
}

void BaseMenuMode::setTopmostSubmenu()
{
    mQuestion.clear();
    showTitle(getScreenTitle());
}

void BaseMenuMode::setDefaultBackground(bool)
{
}

void BaseMenuMode::setPodiumSubmenu()
{
}

void BaseMenuMode::recalculateCharacterNames(const std::vector<std::string>& takenCharacters)
{
    GameState& state = mModeContext.getGameState();
    std::vector<unsigned int> slots;
    state.mAICharacters = RacingGridGeneration().generate(state, takenCharacters, slots);
    for(unsigned int i = 0; i < state.getAICountInRace() && i < state.mAICharacters.size() && i < slots.size(); ++i)
    {
        KWAICar& car = state.getAICar(i);
        car.setCharacterName(state.mAICharacters[i]);
        car.setSlotIndex(slots[i]);
    }
}
