#include "menus/MenuMultiMode.h"

#include "net/MultiplayerController.h"

#include <OgreLogManager.h>

MenuMultiMode::MenuMultiMode(const ModeContext& context)
    : TitledMenuMode(context, true, MenuSinglePlayer), mController(std::make_shared<MultiplayerController>())
{
}

MenuMultiMode::MenuMultiMode(const ModeContext& context, const std::shared_ptr<MultiplayerController>& controller,
                             const MultiplayerSessionStartInfo& info)
    : TitledMenuMode(context, false, MenuSinglePlayer), mController(controller), mSessionStartInfo(info)
{
}

MenuMultiMode::~MenuMultiMode() = default;

void MenuMultiMode::initData(LoaderListener* listener)
{
    TitledMenuMode::initData(listener);
    // No lobby client yet: no room is entered.
    mIsEnterToRoom = false;
    Ogre::LogManager::getSingleton().logMessage("[MenuMultiMode::initData]: no room entered");
}
