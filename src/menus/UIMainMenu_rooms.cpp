// The two screens that take typed text: the lobby room browser (the room list
// of a server, one room's details, creating and joining a room) and the name
// entry. Server data and typed names are checked here before they are shown or
// stored.
#include "menus/UIMainMenu.h"

#include "app/GameModeSwitcher.h"
#include "net/MultiplayerRoomInfo.h"
#include "state/GameState.h"
#include "state/PlayerNames.h"
#include "vehicles/KWPlayerCar.h"

#include <OgreLogManager.h>

#include <algorithm>
#include <exception>

size_t UIMainMenu::roomCount() const
{
    // The lists come in together; should one be short, the rooms it lacks are not shown.
    return std::min({mRoomNames.size(), mRoomDescriptions.size(), mRoomHosts.size(), mRoomSlots.size(),
                     mRoomPlayers.size()});
}

bool UIMainMenu::isRoomFull(const std::pair<unsigned int, unsigned int>& slots)
{
    return uint64_t(slots.first) + slots.second >= RoomPlaces;
}

unsigned int UIMainMenu::freeSlots(const std::pair<unsigned int, unsigned int>& slots)
{
    // A server that counts more players than places shows a full room, not a wrapped count.
    return isRoomFull(slots) ? 0 : RoomPlaces - (slots.first + slots.second);
}

void UIMainMenu::connectToServer()
{
    mRoomsOffset = 0;
    const std::string host = mServerEditBox.mText.asUTF8();
    hideMultiJoin();
    mMultiUserNameCaption->setColour(UILabel::mInactiveLabel);
    mMultiRoomNameCaption->setColour(UILabel::mInactiveLabel);
    if(host.empty())
    {
        mMultiServerCaption->setColour(Ogre::ColourValue::Red);
        return;
    }
    // A new attempt: the reason of the last one is old news.
    mMessage.clear();
    if(mMessageText)
        mMessageText->hide();

    mServerEditBox.setColor(Ogre::ColourValue::White);
    mRoomsTable.clear();
    mRoomInfoTable.clear();
    bool listed = false;
    try
    {
        listed = mRoomInfo && mRoomInfo->getRoomsList(host, mModeContext.getGameState().mServerPort, mRoomNames,
                                                      mRoomDescriptions, mRoomHosts, mRoomSlots, mRoomPlayers);
    }
    catch(const std::exception& e)
    {
        Ogre::LogManager::getSingleton().logMessage(std::string("[UIMainMenu::connectToServer]: ") + e.what());
    }
    if(!listed)
    {
        for(auto* list : {&mRoomNames, &mRoomDescriptions, &mRoomHosts})
            list->clear();
        mRoomSlots.clear();
        mRoomPlayers.clear();
        mServerEditBox.setColor(Ogre::ColourValue::Red);
        return;
    }
    mServerEditBox.setColor(Ogre::ColourValue::Green);
    redrawTable();
}

void UIMainMenu::redrawTable()
{
    hideMultiJoin();
    mRoomsTable.clear();
    mRoomInfoTable.clear();
    const std::string user = mUserEditBox.mText.asUTF8();
    const std::string room = mRoomEditBox.mText.asUTF8();
    const size_t rooms = roomCount();
    for(size_t i = mRoomsOffset; i < rooms; ++i)
    {
        if(mRoomNames[i] == room)
            mMultiRoomNameCaption->setColour(Ogre::ColourValue::Red);
        if(mRoomHosts[i] == user)
            mMultiUserNameCaption->setColour(Ogre::ColourValue::Red);
        // Rows past the twelfth are the table's to ignore.
        mRoomsTable.setText(mRoomNames[i], unsigned(std::min<size_t>(i - mRoomsOffset, RoomRows)),
                            isRoomFull(mRoomSlots[i]) ? Ogre::ColourValue::Red : Ogre::ColourValue::Green);
    }
}

void UIMainMenu::onButtonReleased(UIButton* button)
{
    UIMainMenuLabels::onButtonReleased(button);
    if(button == &mScrollUpButton)
    {
        if(mRoomsOffset > 0)
        {
            --mRoomsOffset;
            redrawTable();
        }
    }
    else if(button == &mScrollDownButton)
    {
        if(roomCount() > 0 && mRoomsOffset + RoomRows < roomCount())
        {
            ++mRoomsOffset;
            redrawTable();
        }
    }
}

void UIMainMenu::onTableReleased(UITable*, unsigned int row)
{
    const size_t i = size_t(row) + mRoomsOffset;
    if(i >= roomCount())
        return;
    const std::pair<unsigned int, unsigned int>& slots = mRoomSlots[i];
    const unsigned int free = freeSlots(slots);
    const Ogre::ColourValue& white = Ogre::ColourValue::White;
    const Ogre::ColourValue& black = Ogre::ColourValue::Black;
    mRoomInfoTable.clear();
    mRoomInfoTable.setText(mRoomNames[i], 0, white);
    mRoomInfoTable.setText("Host: " + mRoomHosts[i], 1, black);
    mRoomInfoTable.setText("Desc: " + mRoomDescriptions[i], 2, white);
    mRoomInfoTable.setText("Human: " + std::to_string(slots.first), 3, black);
    mRoomInfoTable.setText("AI: " + std::to_string(slots.second), 4, white);
    mRoomInfoTable.setText("Free Slots: " + std::to_string(free), 5, free == 0 ? Ogre::ColourValue::Red : black);
    if(free > 0)
        showMultiJoin();
    else
        hideMultiJoin();
    mSelectedRoomRow = row;
}

bool UIMainMenu::enterLobby(const std::string& server, const std::string& room, const std::string& user, bool host)
{
    if(server.empty() || room.empty() || user.empty())
    {
        switchState(MultiIP);
        if(server.empty())
            mMultiServerCaption->setColour(Ogre::ColourValue::Red);
        if(user.empty())
            mMultiUserNameCaption->setColour(Ogre::ColourValue::Red);
        if(room.empty())
            mMultiRoomNameCaption->setColour(Ogre::ColourValue::Red);
        return false;
    }
    GameState& gameState = mModeContext.getGameState();
    gameState.mIsHost = host;
    gameState.mServerName = server;
    gameState.mRoomName = room;
    gameState.mNickName = user;
    if(GameModeSwitcher* switcher = mModeContext.getGameModeSwitcher())
        switcher->switchMode(MenuMultiplayer);
    return true;
}

bool UIMainMenu::createRoom()
{
    return enterLobby(mServerEditBox.mText.asUTF8(), sanitizePlayerName(mRoomEditBox.mText.asUTF8()),
               sanitizePlayerName(mUserEditBox.mText.asUTF8()), true);
}

bool UIMainMenu::joinRoom()
{
    // The room of the row released last, as the server named it.
    return enterLobby(mServerEditBox.mText.asUTF8(), mRoomsTable.getText(mSelectedRoomRow),
               sanitizePlayerName(mUserEditBox.mText.asUTF8()), false);
}

void UIMainMenu::onNameChange()
{
    GameState& gameState = mModeContext.getGameState();
    // Blanks around a name would not find its settings again.
    const std::string name = sanitizePlayerName(mNameEditBox.mText.asUTF8());
    if(name.empty())
    {
        showMessage("Type a name first");
        return;
    }
    setDefaultBackground(false);
    if(name == gameState.mPlayerName)
    {
        switchState(ModeSingleMulti);
        selectMode();
        return;
    }

    gameState.mPlayerName = name;
    gameState.loadPlayerData();
    gameState.savePlayerData();
    const bool saved = gameState.getSTRPlayerSettings().lastWriteOk;
    UIMainMenuBackground::selectTrack(gameState.getTrackNameAsOriginal());
    UIMainMenuBackground::selectCar(playerBaseCar());
    if(!saved)
    {
        // The player plays on under the new name; its progress may not be kept.
        switchState(OptionChangeName);
        showMessage("The player file could not be saved: progress will not be kept");
        return;
    }
    switchState(ModeSingleMulti);
    selectMode();
}
