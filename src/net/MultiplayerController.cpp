#include "net/MultiplayerController.h"

#include <OgreLogManager.h>

namespace
{
    const char* const NoLobbyClient = "networked play is not available in this build";
}

MultiplayerController::MultiplayerController() = default;

MultiplayerController::~MultiplayerController() = default;

bool MultiplayerController::startLobbyMaster(std::string host, unsigned short port, std::string, std::string,
                                             unsigned int, unsigned int, const std::string&)
{
    mLastError = NoLobbyClient;
    Ogre::LogManager::getSingleton().logMessage("[MultiplayerController::startLobbyMaster]: " + host + ":" +
                                                std::to_string(port) + ": " + mLastError);
    return false;
}

bool MultiplayerController::startLobbySlave(std::string host, unsigned short port, std::string, std::string)
{
    mLastError = NoLobbyClient;
    Ogre::LogManager::getSingleton().logMessage("[MultiplayerController::startLobbySlave]: " + host + ":" +
                                                std::to_string(port) + ": " + mLastError);
    return false;
}

void MultiplayerController::clearSession()
{
    mHasSession = false;
}
