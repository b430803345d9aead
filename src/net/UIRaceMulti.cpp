/*
 * Keeps one chat edit box for a race. load creates the shared background texture and material in
 * the tempRes group once, then places the box. keyUp turns a finished line into a room-state lobby
 * message for MultiPlayerMode, and destroy removes the box. mIsLoaded guards every entry point, so
 * calls before load or after destroy do nothing and a second load is ignored.
 */
#include "net/UIRaceMulti.h"

#include "app/CustomTrayManager.h"
#include "formats/TextureLoader.h"
#include "net/MultiPlayerMode.h"
#include "net/MultiplayerLobbyData.h"
#include "state/GameState.h"
#include "vehicles/KWPlayerCar.h"

#include <OgreMaterialManager.h>
#include <OgreTextureManager.h>

namespace
{
    // Both are looked up by name before they are created, so later loads and other instances reuse
    // the same texture and material.
    const char* const BackgroundTexture = "CustomBackgroundBlackTransparent";
    const char* const BackgroundMaterial = "Test/CustomBackgroundBlackTransparent";
    // The strip along the top edge from x 439 to 639, in the 640 x 480 design space.
    const Ogre::Vector4 BoxRect(439.0f, 0.0f, 200.0f, 18.0f);
    constexpr float TextSize = 36.0f;
}

UIRaceMulti::UIRaceMulti(const ModeContext& context, MultiPlayerMode* mode, const UIElementMetrics* metrics,
                         MillisecondClock* clock)
    : mModeContext(context), mMultiPlayerMode(mode), mMessageBox(MaxCharacters, metrics, clock)
{
}

void UIRaceMulti::load(CustomTrayManager* trayManager, const GameState& gameState)
{
    const Ogre::Vector2 size = UIBase::overlayViewportSize(mModeContext.getRenderWindow());
    // Without a tray manager the null container makes the second load return without building
    // anything.
    load(trayManager ? trayManager->getTrayContainer(OgreBites::TL_NONE) : nullptr, size.x, size.y, gameState);
}

void UIRaceMulti::load(Ogre::OverlayContainer* freeTray, float width, float height, const GameState&)
{
    // On a missing container or a non-positive size nothing is built and mIsLoaded stays false, so
    // a later load can try again.
    if(mIsLoaded || !freeTray || width <= 0.0f || height <= 0.0f)
        return;
    // 64 x 64 black at half alpha, made only when absent.
    if(!Ogre::TextureManager::getSingleton().resourceExists(BackgroundTexture, "tempRes"))
        TextureLoader().generate(BackgroundTexture, 64, 64, Ogre::ColourValue(0.0f, 0.0f, 0.0f, 0.5f), "tempRes",
                                 Ogre::PF_A8R8G8B8);
    if(!Ogre::MaterialManager::getSingleton().resourceExists(BackgroundMaterial, "tempRes"))
        UIBase::createScreenMaterial(BackgroundMaterial, "Test/DiffuseTransparent", BackgroundTexture);
    mMessageBox.setBackgroundMaterial(BackgroundMaterial);
    mMessageBox.init(UIBase::screenMatrix(width, height), freeTray, BoxRect, TextSize, true);
    mMessageBox.setText("");
    mMessageBox.hide();
    mIsLoaded = true;
}

void UIRaceMulti::frameStarted(const Ogre::FrameEvent& event)
{
    if(mIsLoaded)
        mMessageBox.frameStarted(event);
}

void UIRaceMulti::keyUp(MyGUI::KeyCode key, wchar_t character)
{
    if(!isShown())
        return;
    // Every released key reaches the box; only Return and keypad Enter go on to send.
    mMessageBox.keyUp(key, character);
    if(key != MyGUI::KeyCode::Return && key != MyGUI::KeyCode::NumpadEnter)
        return;
    const std::string text = mMessageBox.mText.asUTF8();
    // An empty line is neither sent nor cleared.
    if(text.empty())
        return;
    // The box is emptied before sending, so the line is gone even when there is no mode to send
    // through.
    mMessageBox.setText("");

    MultiplayerLobbyData message;
    message.type = MultiplayerLobbyData::RoomState;
    message.isReady = false;
    // The sender's name is the local player car's character name; a not-ready room state carrying
    // playerMessage is the chat form.
    message.characterName = mModeContext.getGameState().getPlayerCar().getCharacterName();
    message.playerMessage = text;
    if(mMultiPlayerMode)
        mMultiPlayerMode->sendLobbyMessage(message, true, ChatTries);
}

void UIRaceMulti::switchVisibleMessageWidget()
{
    if(!mIsLoaded)
        return;
    if(mMessageBox.isVisible())
    {
        mMessageBox.hide();
        return;
    }
    mMessageBox.setText("");
    mMessageBox.show();
}

void UIRaceMulti::destroy(CustomTrayManager* trayManager)
{
    if(!mIsLoaded)
        return;
    // Only the box goes; the shared texture and material stay for the next load.
    mMessageBox.destroy(trayManager);
    mIsLoaded = false;
}
