#include "menus/MenuMultiMode.h"

#include "menus/UIMainMenuMulti.h"
#include "net/MultiplayerCatalogue.h"
#include "net/MultiplayerControllerMaster.h"
#include "net/MultiplayerControllerSlave.h"
#include "state/GameState.h"

#include <OgreLogManager.h>

#include <algorithm>
#include <limits>

namespace
{
    constexpr unsigned int RoomPlaces = MultiplayerController::RoomPlaces;

    std::shared_ptr<MultiplayerController> makeController(const GameState& state)
    {
        const MultiplayerCatalogue catalogue = MultiplayerCatalogue::fromGameState(state);
        if(state.mIsHost)
            return std::make_shared<MultiplayerControllerMaster>(nullptr, state.mSendInterval, catalogue);
        return std::make_shared<MultiplayerControllerSlave>(nullptr, state.mSendInterval, catalogue);
    }
}

MenuMultiMode::MenuMultiMode(const ModeContext& context)
    : BaseMenuMode(context, true), mController(makeController(context.getGameState())),
      mMultiMenu(std::make_shared<UIMainMenuMulti>(context, this, *this)), mNewLobby(true)
{
}

MenuMultiMode::MenuMultiMode(const ModeContext& context, const std::shared_ptr<MultiplayerController>& controller,
                             const MultiplayerSessionStartInfo& info)
    : BaseMenuMode(context, false), mController(controller),
      mMultiMenu(std::make_shared<UIMainMenuMulti>(context, this, *this)), mSessionStartInfo(info), mNewLobby(false)
{
}

MenuMultiMode::~MenuMultiMode()
{
    mMultiMenu.reset();
}

void MenuMultiMode::doInitData(LoaderListener*)
{
    mMultiMenu->load(mModeContext.getTrayManager(), mModeContext.getGameState());
    if(!mNewLobby || !mController)
        return;
    const GameState& state = mModeContext.getGameState();
    if(state.mServerPort > std::numeric_limits<unsigned short>::max())
    {
        mIsEnterToRoom = false;
        mLobbyError = "the lobby port " + std::to_string(state.mServerPort) + " is not a port";
    }
    else
    {
        const auto port = static_cast<unsigned short>(state.mServerPort);
        const unsigned int reserved = std::min(state.getAICount(), RoomPlaces - 1);
        mIsEnterToRoom = state.mIsHost ? mController->startLobbyMaster(state.mServerName, port, state.mNickName,
                                                                       state.mRoomName, RoomPlaces - reserved,
                                                                       reserved, state.mVersion)
                                       : mController->startLobbySlave(state.mServerName, port, state.mNickName,
                                                                      state.mRoomName);
        if(!mIsEnterToRoom)
            mLobbyError = mController->getLastError().empty() ? "the lobby server gave no reason"
                                                              : mController->getLastError();
    }
    if(!mIsEnterToRoom)
        Ogre::LogManager::getSingleton().logMessage("[MenuMultiMode::doInitData]: no room entered: " + mLobbyError);
}

void MenuMultiMode::doClearData()
{
    mMultiMenu->destroy(mModeContext.getTrayManager());
}

void MenuMultiMode::frameStarted(const Ogre::FrameEvent& event)
{
    mMultiMenu->frameStarted(event);
}

void MenuMultiMode::keyUp(MyGUI::KeyCode key, wchar_t text)
{
    mMultiMenu->keyUp(key, text);
}

void MenuMultiMode::mousePressed(const Ogre::Vector2& position)
{
    mMultiMenu->mousePressed(position);
}

void MenuMultiMode::mouseReleased(const Ogre::Vector2& position, OIS::MouseButtonID button)
{
    mMultiMenu->mouseReleased(position, button);
}

void MenuMultiMode::mouseMoved(const Ogre::Vector2& position)
{
    mMultiMenu->mouseMoved(position);
}

bool MenuMultiMode::say(const LobbyRoom::Message&)
{
    // The lobby client comes with the network code; until then nothing goes out.
    return false;
}

void MenuMultiMode::reserve(unsigned int)
{
}

void MenuMultiMode::startSession()
{
}
