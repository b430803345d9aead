#include "net/MultiplayerController.h"

MultiplayerController::MultiplayerController() = default;

MultiplayerController::~MultiplayerController() = default;

void MultiplayerController::clearSession()
{
    mHasSession = false;
}
