// Keyboard and mouse from the input handler, routed to the tray widgets, the
// mode switcher (menus, lobby, race display) and, in a race, the player's car.
// ESC and Enter never reach the modes: setShutdown holds their whole meaning.
// While a mode is being built behind a loading screen, almost all input is ignored.
#include "app/BaseApp.h"

#include "app/CustomTrayManager.h"
#include "app/GameModeSwitcher.h"
#include "app/InputHandler.h"
#include "vehicles/KWPlayerCar.h"

#include <OgreRenderWindow.h>

namespace
{
    // Converts the absolute cursor position of the mouse state to floats for the mode switcher and
    // the player's car.
    Ogre::Vector2 positionOf(const OIS::MouseEvent& event)
    {
        return Ogre::Vector2(static_cast<float>(event.state.X.abs), static_cast<float>(event.state.Y.abs));
    }

    // The numeric keypad types the same characters whatever the keyboard layout.
    wchar_t keypadText(OIS::KeyCode key)
    {
        // Returns 0 for every key outside the keypad, which tells keyUp to ask the input handler
        // for the layout's character instead.
        switch(key)
        {
        case OIS::KC_NUMPAD7: return L'7';
        case OIS::KC_NUMPAD8: return L'8';
        case OIS::KC_NUMPAD9: return L'9';
        case OIS::KC_SUBTRACT: return L'-';
        case OIS::KC_NUMPAD4: return L'4';
        case OIS::KC_NUMPAD5: return L'5';
        case OIS::KC_NUMPAD6: return L'6';
        case OIS::KC_ADD: return L'+';
        case OIS::KC_NUMPAD1: return L'1';
        case OIS::KC_NUMPAD2: return L'2';
        case OIS::KC_NUMPAD3: return L'3';
        case OIS::KC_NUMPAD0: return L'0';
        case OIS::KC_DECIMAL: return L'.';
        case OIS::KC_DIVIDE: return L'/';
        default: return 0;
        }
    }
}

// False both while there is no switcher yet and while the current mode is still being built.
bool BaseApp::isModeReady() const
{
    return mGameModeSwitcher && mGameModeSwitcher->isModeReady();
}

int BaseApp::currentMode() const
{
    // Gives -1 when there is no switcher; setShutdown calls this only after isModeReady, so a
    // switcher exists there.
    return mGameModeSwitcher ? static_cast<int>(mGameModeSwitcher->getMode()) : -1;
}

// Key presses reach only the car, and only in an unpaused race; the modes hear key releases alone.
void BaseApp::keyDown(const OIS::KeyEvent& event)
{
    if(isModeReady() && isRace() && !mGameState.isGamePaused())
        mGameState.getPlayerCar().keyDown(event.key, mGameState);
}

void BaseApp::keyUp(const OIS::KeyEvent& event)
{
    // This is worked out before the readiness check, so Enter still ends a paused local race while
    // a mode is not ready. For example, if Enter is released during a pause while the mode is
    // still loading, the race resumes and nothing else hears the key.
    const bool endsPause = isLocalRace() && mGameState.isGamePaused() && event.key == OIS::KC_RETURN;
    if(!isModeReady())
    {
        if(endsPause)
            mGameState.resetGamePaused();
        return;
    }
    // Unlike keyDown, the car gets releases even while paused, and the pause ends only after the
    // car has seen the Enter release.
    if(isRace())
    {
        mGameState.getPlayerCar().keyUp(event.key, mGameState);
        if(endsPause)
            mGameState.resetGamePaused();
    }

    // Every ready mode, race or menu, then gets the key with a character. A keypad key gives its
    // fixed character (KC_NUMPAD7 gives '7'). Any other key asks the input handler, and the
    // character stays 0 if there is no handler.
    const MyGUI::KeyCode key = MyGUI::KeyCode::fromOIS(event.key);
    wchar_t text = keypadText(event.key);
    if(!text && mInputHandler)
        text = mInputHandler->getKeyText(key);
    mGameModeSwitcher->keyUp(key, text);
}

void BaseApp::mouseMoved(const OIS::MouseEvent& event)
{
    if(!isModeReady())
        return;
    // The tray manager gets every move; its own cursor-visibility check decides whether the
    // widgets react.
    if(mTrayMgr)
        mTrayMgr->injectMouseMove(event);
    mGameModeSwitcher->mouseMoved(positionOf(event));
    // Mouse steering works only when the input type is 1. The car also gets the window width, or 0
    // when there is no window.
    if(mGameState.mInputType == 1 && isRace() && !mGameState.isGamePaused())
        mGameState.getPlayerCar().mouseMoved(positionOf(event),
                                             mWindow ? static_cast<float>(mWindow->getWidth()) : 0.0f);
}

void BaseApp::mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    if(!isModeReady())
        return;
    // Only the left button reaches the tray widgets. The switcher gets every press, but without
    // the button.
    if(mTrayMgr && button == OIS::MB_Left)
        mTrayMgr->injectMouseDown(event, button);
    mGameModeSwitcher->mousePressed(positionOf(event));
    if(mGameState.mInputType == 1 && isRace() && !mGameState.isGamePaused())
        mGameState.getPlayerCar().mousePressed(button, mGameState);
}

void BaseApp::mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    if(!isModeReady())
        return;
    if(mTrayMgr && button == OIS::MB_Left)
        mTrayMgr->injectMouseUp(event, button);
    // Unlike a press, the release tells the switcher which button it was.
    mGameModeSwitcher->mouseReleased(positionOf(event), button);
    if(mGameState.mInputType == 1 && isRace() && !mGameState.isGamePaused())
        mGameState.getPlayerCar().mouseReleased(button, mGameState);
    // Any mouse button ends a pause.
    if(isLocalRace() && mGameState.isGamePaused())
        mGameState.resetGamePaused();
}

// Called with escape true for ESC and false for Enter. It returns mShutDown, which only the exit
// question of the single-player menu sets. Before the mode is ready, both keys do nothing.
bool BaseApp::setShutdown(bool escape)
{
    if(!isModeReady())
        return mShutDown;
    GameModeSwitcher& switcher = *mGameModeSwitcher;
    const int mode = currentMode();

    // The local races form one range. menuOf is indexed by mode - RaceSingle, so the range must
    // hold exactly these three modes in this order; for example, RaceTimeTrial gives index 2 and
    // MenuTimeTrial.
    if(mode >= RaceSingle && mode <= RaceTimeTrial)
    {
        // ESC pauses a local race; a second ESC leaves it for its menu.
        if(escape)
        {
            static const GameMode menuOf[] = {MenuSinglePlayer, MenuChampionship, MenuTimeTrial};
            if(mGameState.isGamePaused())
                switcher.switchMode(menuOf[mode - RaceSingle]);
            else
                mGameState.setGamePaused();
        }
    }
    else if(mode == RaceMultiplayer)
    {
        if(escape)
            switcher.switchMode(MenuMultiplayer);
    }
    else if(mode == MenuMultiplayer)
    {
        if(escape)
            switcher.switchMode(MenuSinglePlayer);
    }
    else if(mode == MenuSinglePlayer)
    {
        const int screen = switcher.getSubmenuState();
        // Outside the screens from OptionChangeName to TrophyVideo, ESC first asks "Exit the
        // game?". A second ESC returns to the top menu, and Enter on that question quits.
        if(screen < OptionChangeName || screen > TrophyVideo)
        {
            if(!switcher.isExitSubmenu())
            {
                if(escape)
                    switcher.setSubmenu("Exit the game?");
            }
            else if(escape)
                switcher.setTopmostSubmenu();
            else
                mShutDown = true;
        }
        // The state is read again after the changes above. The default background is turned on for
        // the trophies screen, and for ESC on the credits, about, trophy video or change-name
        // screens.
        const int now = switcher.getSubmenuState();
        if(now == OptionTrophies || (escape && (now == OptionCredits || now == OptionAbout || now == TrophyVideo ||
                                                now == OptionChangeName)))
            switcher.setDefaultBackground(true);
    }
    else if(mode == MenuChampionship)
    {
        // On the results screen either key ends the championship: the background is turned off and
        // the player returns to the single-player top menu.
        if(switcher.getSubmenuState() == ChampionshipResults)
        {
            switcher.setDefaultBackground(false);
            switcher.switchMode(MenuSinglePlayer);
            switcher.setTopmostSubmenu();
        }
        else if(switcher.isExitSubmenu())
        {
            // On the retire question, ESC goes back to the podium screen and Enter leaves for the
            // single-player top menu.
            if(escape)
                switcher.setPodiumSubmenu();
            else
            {
                switcher.switchMode(MenuSinglePlayer);
                switcher.setTopmostSubmenu();
            }
        }
        else if(escape)
            switcher.setSubmenu("Retire from Championship?");
    }
    return mShutDown;
}
