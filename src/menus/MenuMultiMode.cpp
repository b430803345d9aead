#include "menus/MenuMultiMode.h"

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
    : BaseMenuMode(context, true), mController(makeController(context.getGameState())), mNewLobby(true)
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
