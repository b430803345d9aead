#include "menus/MenuMultiMode.h"

#include "net/MultiplayerController.h"
#include "state/GameState.h"

#include <OgreLogManager.h>

#include <algorithm>
#include <limits>

namespace
{
    constexpr unsigned int RoomPlaces = 12;
}

MenuMultiMode::MenuMultiMode(const ModeContext& context)
    : BaseMenuMode(context, true), mController(std::make_shared<MultiplayerController>()), mNewLobby(true)
{
}

MenuMultiMode::MenuMultiMode(const ModeContext& context, const std::shared_ptr<MultiplayerController>& controller,
                             const MultiplayerSessionStartInfo& info)
    : BaseMenuMode(context, false), mController(controller), mSessionStartInfo(info), mNewLobby(false)
{
}

MenuMultiMode::~MenuMultiMode() = default;

void MenuMultiMode::doInitData(LoaderListener*)
{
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
