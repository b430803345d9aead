/*
 * Shows the single-player menu as a text title naming the menu kind, the screen number and the
 * player name, and shows it again after each change. Keys count only on the name-change screen,
 * where they build the new name; the submenu requests set the screen state first.
 */
#include "menus/MenuMode.h"

#include "state/GameState.h"
#include "state/PlayerNames.h"

MenuMode::MenuMode(const ModeContext& context, GameMode mode, SinglePlayerMenuStates screen)
    : TitledMenuMode(context, true, mode), mMenuKind(mode), mSubmenuState(screen)
{
}

MenuMode::~MenuMode() = default;

std::string MenuMode::getScreenTitle() const
{
    static const char* const kinds[] = {"Single race", "Championship", "Time trial"};
    // Menu kinds outside 0 to 2 fall back to "Menu".
    const char* kind = (mMenuKind >= 0 && mMenuKind <= 2) ? kinds[mMenuKind] : "Menu";
    std::string title = std::string(kind) + " menu, screen " + std::to_string(mSubmenuState) + "\nPlayer: " +
                        mModeContext.getGameState().mPlayerName;
    if(mSubmenuState == OptionChangeName)
        title += "\nNew name: " + mTypedName;
    return title;
}

void MenuMode::keyUp(MyGUI::KeyCode, wchar_t text)
{
    // Only printable ASCII player-name characters are kept, at most 16 of them; any other key is
    // dropped without a message.
    if(mSubmenuState != OptionChangeName || text < 0x20 || text > 0x7E || mTypedName.size() >= 16)
        return;
    const char c = static_cast<char>(text);
    if(!isPlayerNameCharacter(c))
        return;
    mTypedName += c;
    showTitle(getScreenTitle());
}

void MenuMode::setTopmostSubmenu()
{
    mSubmenuState = ModeSingleMulti;
    TitledMenuMode::setTopmostSubmenu();
}

void MenuMode::setPodiumSubmenu()
{
    mSubmenuState = Podium;
    mQuestion.clear();
    showTitle(getScreenTitle());
}
