// What the lobby room screen does: the room's events and the player's keys and
// clicks go to the room's rules, and the screen shows what they decided.
#include "menus/UIMainMenuMulti.h"

#include "app/GameModeSwitcher.h"
#include "menus/MenuMultiMode.h"
#include "menus/UIMainMenuLabels.h"
#include "race/UIRace.h"
#include "state/GameState.h"
#include "state/PlayerNames.h"
#include "vehicles/KWPlayerCar.h"

#include <OgreLogManager.h>
#include <OgrePanelOverlayElement.h>

namespace
{
    // Skips a null panel and sets the material only when the name differs, so redrawRows can pass
    // every row's lamp and icon on each redraw without resetting panels that already show them.
    void setMaterial(Ogre::PanelOverlayElement* panel, const std::string& material)
    {
        if(panel && panel->getMaterialName() != material)
            panel->setMaterialName(material);
    }

    // A null text area is skipped; the caption goes through UIBase::toCaption before it is set.
    void setText(Ogre::TextAreaOverlayElement* text, const std::string& caption)
    {
        if(text)
            text->setCaption(UIBase::toCaption(caption));
    }
}

// The first argument is ignored; the room receives the local player, the others and the host, then
// every row is redrawn.
void UIMainMenuMulti::roomEnter(const std::string&, const std::string& localPlayer,
                                const std::vector<std::string>& otherPlayers, const std::string& host)
{
    if(!mRoom)
        return;
    mRoom->enter(localPlayer, otherPlayers, host);
    redrawRows();
}

// The names equal to localPlayer are filtered out of players, so players {A, B, C} with local B
// enter the room as others {A, C}. Characters are applied after enter, only for names found in the
// map.
void UIMainMenuMulti::refill(const std::string& localPlayer, const std::vector<std::string>& players,
                             const std::string& host, const std::map<std::string, std::string>& charactersByPlayer)
{
    if(!mRoom)
        return;
    std::vector<std::string> others;
    for(const std::string& name : players)
    {
        if(name != localPlayer)
            others.push_back(name);
    }
    mRoom->enter(localPlayer, others, host);
    // A player the race did not know keeps the default icon.
    for(const std::string& name : players)
    {
        const auto character = charactersByPlayer.find(name);
        if(character != charactersByPlayer.end())
            mRoom->setCharacter(name, character->second);
    }
    redrawRows();
}

// join reports whether the room changed, and rows are redrawn only then; leave, setReady and
// setCharacter below follow the same rule.
void UIMainMenuMulti::roomJoined(const std::string& name)
{
    if(mRoom && mRoom->join(name))
        redrawRows();
}

void UIMainMenuMulti::roomLeft(const std::string& name)
{
    if(mRoom && mRoom->leave(name))
        redrawRows();
}

// A host change is passed to the room without redrawing here.
void UIMainMenuMulti::newHost(const std::string& name)
{
    if(mRoom)
        mRoom->setHost(name);
}

void UIMainMenuMulti::playerReadyChange(const std::string& name, bool ready)
{
    if(mRoom && mRoom->setReady(name, ready))
        redrawRows();
}

void UIMainMenuMulti::playerSkinChanged(const std::string& name, const std::string& character)
{
    if(mRoom && mRoom->setCharacter(name, character))
        redrawRows();
}

// Rows are redrawn first, then the changed lines are logged.
void UIMainMenuMulti::playerMessage(const std::string& name, const std::string& text)
{
    if(mRoom && mRoom->setMessage(name, text))
    {
        redrawRows();
        logChatLines();
    }
}

// Rows from 1 up to both playerCount and RowCount are scanned, so row 0 is never logged. A row's
// line is logged at most once per ChatLogGapMs. A line changed before that gap has passed stays
// unlogged, and logged.line keeps the old text. The next call therefore still sees a difference,
// and the frameStarted call after the gap logs whatever the row holds then.
void UIMainMenuMulti::logChatLines()
{
    if(!mRoom)
        return;
    const uint32_t now = mChatLogClock.getMilliseconds();
    for(unsigned int r = 1; r < mRoom->playerCount() && r < RowCount; ++r)
    {
        LoggedChat& logged = mLoggedChat[r];
        const std::string& line = mRoom->row(r).message;
        if(line == logged.line)
            continue;
        // An emptied line (its player pressed Return) says nothing: it costs no line.
        if(line.empty())
        {
            // Clearing the remembered line lets the same text typed again count as new. logged and
            // atMs stay set, so the gap still applies to it.
            logged.line.clear();
            continue;
        }
        if(logged.logged && now - logged.atMs < ChatLogGapMs)
            continue;
        logged.line = line;
        logged.atMs = now;
        logged.logged = true;
        Ogre::LogManager::getSingleton().logMessage("[UIMainMenuMulti::playerMessage]: row " + std::to_string(r) +
                                                    ": " + line);
    }
}

// Returns false when there is no room or the room refuses the sender's message. On acceptance the
// race is copied into GameState and the screen is redrawn, in the same order chosen uses.
bool UIMainMenuMulti::hostRaceUpdate(const std::string& sender, const LobbyRoom::Message& message)
{
    if(!mRoom || !mRoom->takeHostRace(sender, message))
        return false;
    storeRace();
    redrawRows();
    redrawSettings();
    return true;
}

// The room's result is not checked: the race is stored and redrawn every time.
void UIMainMenuMulti::hostTrackUpdate(unsigned int computerCars)
{
    if(!mRoom)
        return;
    mRoom->markComputerPlaces(computerCars);
    storeRace();
    redrawRows();
    redrawSettings();
}

// The flag is set before mayStart is asked, so the Race control turns on only when the room also
// allows the start.
void UIMainMenuMulti::onStartPossible()
{
    if(mRoom)
        mRoom->setStartPossible(true);
    setControlActive(RaceControl, mRoom && mRoom->mayStart());
}

// The Race control is switched off whether or not a room exists.
void UIMainMenuMulti::onStartNotPossible()
{
    if(mRoom)
        mRoom->setStartPossible(false);
    setControlActive(RaceControl, false);
}

void UIMainMenuMulti::readySwitcher()
{
    if(mRoom)
        chosen(mRoom->readySwitcher());
}

// Returns the room's answer so mouseReleased plays a click only for an accepted change.
bool UIMainMenuMulti::aiCountSwitcher(unsigned int row)
{
    const bool taken = mRoom && mRoom->aiCountSwitcher(row);
    chosen(taken);
    return taken;
}

// Only forwards the text; nothing is redrawn here.
void UIMainMenuMulti::updateRoomState(const std::string& text)
{
    if(mRoom)
        mRoom->updateRoomState(text);
}

// Without a room, these getters return an empty string.
std::string UIMainMenuMulti::getLapsCountString() const
{
    return mRoom ? mRoom->getLapsCountString() : std::string();
}

std::string UIMainMenuMulti::getAIStrengthString() const
{
    return mRoom ? mRoom->getAIStrengthString() : std::string();
}

std::string UIMainMenuMulti::getCarString() const
{
    return mRoom ? mRoom->getCarString() : std::string();
}

std::string UIMainMenuMulti::getCharacterString() const
{
    return mRoom ? mRoom->getCharacterString() : std::string();
}

// Events are only logged; the flag is ignored.
void UIMainMenuMulti::addEvent(const std::string& text, bool)
{
    Ogre::LogManager::getSingleton().logMessage("[UIMainMenuMulti::addEvent]: " + text);
}

// The text is kept in mError even when there is no text element to show it.
void UIMainMenuMulti::showError(const std::string& text)
{
    mError = text;
    Ogre::LogManager::getSingleton().logMessage("[UIMainMenuMulti::showError]: " + text);
    if(!mErrorText)
        return;
    mErrorText->setCaption(toCaption(text));
    mErrorText->show();
}

// Runs only once the room and the main background exist. Each of the RowCount rows gets its lamp
// material, name and icon, and the icon panel is shown or hidden by row.iconShown. Row 0 has no
// message area, so row r writes mPlayerMessages[r - 1].
void UIMainMenuMulti::redrawRows()
{
    if(!mRoom || !mMainBackground)
        return;
    for(unsigned int r = 0; r < RowCount; ++r)
    {
        const LobbyRoom::Row& row = mRoom->row(r);
        setMaterial(mReadyPanels[r], lampMaterials()[size_t(row.lamp)]);
        setText(mPlayerNames[r], row.name);
        setMaterial(mIconPanels[r], UIRace::iconMaterial(mRoom->iconOf(r)));
        if(row.iconShown)
            mIconPanels[r]->show();
        else
            mIconPanels[r]->hide();
        if(r > 0)
            setText(mPlayerMessages[r - 1], row.message);
    }
}

// The car selection uses the base car of the race's character, not the character itself.
void UIMainMenuMulti::redrawSettings()
{
    if(!mRoom || !mMainBackground)
        return;
    setText(mTrackValue, mRoom->trackText());
    setText(mLapsValue, getLapsCountString());
    setText(mDifficultyValue, getAIStrengthString());
    setText(mCarValue, getCarString());
    setText(mCharacterValue, getCharacterString());
    selectTrack(mRoom->race().track);
    selectCar(mRoom->catalogue().baseCarOf(mRoom->race().character));
}

// Copies the room's race into GameState: the track, strength and laps, the number of computer
// cars, and the character name on the player's car.
void UIMainMenuMulti::storeRace()
{
    if(!mRoom)
        return;
    GameState& state = mModeContext.getGameState();
    const LobbyRoom::Race& race = mRoom->race();
    state.setRaceParameters(race.track, AIStrength(race.strength), race.laps);
    state.setAICountInRace(race.computerCars);
    state.getPlayerCar().setCharacterName(race.character);
}

// A refused choice changes nothing; an accepted one is stored, then rows and settings are redrawn.
void UIMainMenuMulti::chosen(bool taken)
{
    if(!taken)
        return;
    storeRace();
    redrawRows();
    redrawSettings();
}

void UIMainMenuMulti::frameStarted(const Ogre::FrameEvent& event)
{
    mChatBox.frameStarted(event);
    // Lines that changed within the log's gap are due by now.
    logChatLines();
}

// The chat box handles the key first, so Return clears the text after it has been processed.
void UIMainMenuMulti::keyUp(MyGUI::KeyCode key, wchar_t text)
{
    if(!mRoom)
        return;
    mChatBox.keyUp(key, text);
    if(key == MyGUI::KeyCode::Return || key == MyGUI::KeyCode::NumpadEnter)
        mChatBox.setText("");
    // The others see the line as it is typed; Return empties it for everyone.
    updateRoomState(mChatBox.mText.asUTF8());
}

void UIMainMenuMulti::mousePressed(const Ogre::Vector2& position)
{
    UIBaseMenu::mousePressed(position);
    mWeaponsTick.mousePressed(position);
    for(UIButton* button : {&mTrackPrev, &mTrackNext, &mLapsDown, &mLapsUp, &mCarPrev, &mCarNext, &mCharacterPrev,
                            &mCharacterNext})
        button->mousePressed(position);
}

void UIMainMenuMulti::mouseMoved(const Ogre::Vector2& position)
{
    UIBaseMenu::mouseMoved(position);
    // The difficulty label reacts to the cursor only for the host.
    if(mIsHost)
        UIMainMenuLabels::checkCursorOverLabel(position, mDifficultyValue);
    for(UIButton* button : {&mTrackPrev, &mTrackNext, &mLapsDown, &mLapsUp, &mCarPrev, &mCarNext, &mCharacterPrev,
                            &mCharacterNext})
        button->mouseMoved(position);
}

void UIMainMenuMulti::mouseReleased(const Ogre::Vector2& position, OIS::MouseButtonID button)
{
    UIBaseMenu::mouseReleased(position, button);
    if(mRoom && mMainBackground)
    {
        // The local player's own lamp in row 0 toggles readiness.
        if(isCursorOver(mReadyPanels[0], position))
        {
            readySwitcher();
            playClickSound();
        }
        if(mIsHost)
        {
            // For the host, the lamps in rows 1 and up change computer places, and only an
            // accepted change clicks.
            for(unsigned int r = 1; r < RowCount; ++r)
            {
                if(isCursorOver(mReadyPanels[r], position) && aiCountSwitcher(r))
                    playClickSound();
            }
            // A hidden difficulty label cannot be clicked.
            if(mDifficultyValue->isVisible() && isCursorOver(mDifficultyValue, position))
                chosen(mRoom->cycleStrength());
        }
    }
    mWeaponsTick.mouseReleased(position);
    for(UIButton* b : {&mTrackPrev, &mTrackNext, &mLapsDown, &mLapsUp, &mCarPrev, &mCarNext, &mCharacterPrev,
                       &mCharacterNext})
        b->mouseReleased(position);
}

// Each of the eight arrow buttons steps its setting by one, backwards or forwards.
void UIMainMenuMulti::onButtonReleased(UIButton* button)
{
    if(mRoom)
    {
        if(button == &mTrackPrev)
            chosen(mRoom->stepTrack(-1));
        else if(button == &mTrackNext)
            chosen(mRoom->stepTrack(1));
        else if(button == &mLapsDown)
            chosen(mRoom->stepLaps(-1));
        else if(button == &mLapsUp)
            chosen(mRoom->stepLaps(1));
        else if(button == &mCarPrev)
            chosen(mRoom->stepCar(-1));
        else if(button == &mCarNext)
            chosen(mRoom->stepCar(1));
        else if(button == &mCharacterPrev)
            chosen(mRoom->stepCharacter(-1));
        else if(button == &mCharacterNext)
            chosen(mRoom->stepCharacter(1));
    }
    // A locked choice still clicks.
    playClickSound();
}

void UIMainMenuMulti::onButtonOver(UIButton*)
{
    playHoverSound();
}

// Race starts a session only when the room allows it and a menu mode is set. Exit switches to the
// single player menu mode.
void UIMainMenuMulti::panelHit(Ogre::PanelOverlayElement* panel)
{
    if(!panel)
        return;
    if(panel == getControl(RaceControl))
    {
        if(mRoom && mRoom->mayStart() && mMenuMode)
            mMenuMode->startSession();
    }
    else if(panel == getControl(ExitControl))
    {
        if(GameModeSwitcher* switcher = mModeContext.getGameModeSwitcher())
            switcher->switchMode(MenuSinglePlayer);
    }
}
