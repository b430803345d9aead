#include "menus/MenuMode.h"

#include "app/GameModeSwitcher.h"
#include "state/GameState.h"
#include "state/PlayerNames.h"
#include "vehicles/KWPlayerCar.h"

#include <algorithm>

namespace
{
    // The chosen id when the catalogue holds it, else the catalogue's first.
    std::string availableOrFirst(const std::vector<std::string>& available, const std::string& chosen)
    {
        if(available.empty() || std::find(available.begin(), available.end(), chosen) != available.end())
            return chosen;
        return available.front();
    }
}

MenuMode::MenuMode(const ModeContext& context, GameMode mode, SinglePlayerMenuStates screen)
    : TitledMenuMode(context, true, mode), mMenuKind(mode), mSubmenuState(screen), mTimeTrial(mode == MenuTimeTrial)
{
}

MenuMode::~MenuMode() = default;

std::string MenuMode::getScreenTitle() const
{
    static const char* const kinds[] = {"Single race", "Championship", "Time trial"};
    const char* kind = (mMenuKind >= 0 && mMenuKind <= 2) ? kinds[mMenuKind] : "Menu";
    const GameState& state = mModeContext.getGameState();
    std::string title = std::string(kind) + " menu, screen " + std::to_string(mSubmenuState) + "\nPlayer: " +
                        state.mPlayerName;
    if(mSubmenuState == OptionChangeName)
        title += "\nNew name: " + mTypedName;
    title += std::string("\n\nReturn: ") + (mTimeTrial ? "time trial" : "single race") + " on " +
             state.getTrackNameAsOriginal() + " as " + state.getPlayerCar().getCharacterName() + "\nTab: " +
             (mTimeTrial ? "single race" : "time trial") + " instead";
    if(!mMessage.empty())
        title += "\n\n" + mMessage;
    return title;
}

void MenuMode::setMessage(const std::string& text)
{
    mMessage = text;
    showTitle(getScreenTitle());
}

void MenuMode::keyUp(MyGUI::KeyCode key, wchar_t text)
{
    // An open question keeps Return for itself (BaseApp::setShutdown).
    if(key == MyGUI::KeyCode::Return && mQuestion.empty())
        return startRace();
    if(key == MyGUI::KeyCode::Tab)
    {
        mTimeTrial = !mTimeTrial;
        showTitle(getScreenTitle());
        return;
    }
    if(mSubmenuState != OptionChangeName || text < 0x20 || text > 0x7E || mTypedName.size() >= 16)
        return;
    const char c = static_cast<char>(text);
    if(!isPlayerNameCharacter(c))
        return;
    mTypedName += c;
    showTitle(getScreenTitle());
}

void MenuMode::startRace()
{
    GameState& state = mModeContext.getGameState();
    GameModeSwitcher* switcher = mModeContext.getGameModeSwitcher();
    if(!switcher)
        return;
    const STRKartwell& kartwell = state.getSTRKartwell();
    KWPlayerCar& player = state.getPlayerCar();
    player.setCharacterName(
        availableOrFirst(kartwell.getArrayValue("", "available characters"), player.getCharacterName()));
    state.setRaceParameters(availableOrFirst(kartwell.getArrayValue("", "available tracks"),
                                             state.getTrackNameAsOriginal()),
                            state.mAIStrength);

    if(mMenuKind == MenuChampionship)
    {
        state.setAICountInRace(state.getAICount());
        recalculateCharacterNames({player.getCharacterName()});
        switcher->switchMode(RaceChampionship);
        return;
    }
    state.setAICountInRace(!mTimeTrial && state.isAITrack() ? state.getAICount() : 0);
    recalculateCharacterNames({player.getCharacterName()});
    switcher->switchMode(mTimeTrial ? RaceTimeTrial : RaceSingle);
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
