#include "net/MultiPlayerMode.h"

#include "net/MultiplayerController.h"

MultiPlayerMode::MultiPlayerMode(const ModeContext& context, const std::shared_ptr<MultiplayerController>& controller)
    : BaseRaceMode(context), mController(controller)
{
    if(mController)
        mController->setEvents(this);
}

MultiPlayerMode::~MultiPlayerMode() = default;

void MultiPlayerMode::prepareDataForSession(const MultiplayerSessionStartInfo& info)
{
    mSessionStartInfo = info;
}

void MultiPlayerMode::keyUp(MyGUI::KeyCode, wchar_t)
{
}

void MultiPlayerMode::tabPressed()
{
    mIsChatShown = !mIsChatShown;
}
