/*
 * Keeps the lobby's rows, race settings and outgoing messages in line with the catalogue and the
 * player's level. Players take rows through addCurrentPlayer (row 0) and addOtherPlayer (the next
 * free row) and are recorded in mPlayerRows, whose size is the player count that most checks read.
 * The computer drivers' places are Computer lamps filling rows from the bottom up, counted in
 * mRace.computerCars. Most choices change mRace and then send roomState through the Link; peers'
 * messages come in through setReady, setCharacter, setMessage and takeHostRace, which refuse
 * unknown names and tracks.
 */
#include "menus/LobbyRoom.h"

#include "state/GameState.h"
#include "state/PlayerNames.h"
#include "ui/UICharacterIcons.h"

#include <algorithm>

namespace
{
    // The fox tracks are offered at level 6 to everyone who has seen them.
    constexpr int AlwaysOpen = 6;
    // The car index the next-car chooser never steps over.
    constexpr unsigned int SupercarIndex = 6;

    // Clamps index + step to 0..count - 1, widened to long long so a negative step cannot wrap:
    // index 2, step -5, count 4 gives 0; index 3, step 1, count 4 gives 3; an empty list gives 0.
    unsigned int stepped(unsigned int index, int step, size_t count)
    {
        const long long next = static_cast<long long>(index) + step;
        return unsigned(std::clamp<long long>(next, 0, count == 0 ? 0 : static_cast<long long>(count) - 1));
    }

    // The optional length out-parameter of the chooser positions.
    void tellListLength(size_t length, unsigned int* out)
    {
        if(out)
            *out = static_cast<unsigned int>(length);
    }
}

bool LobbyRoom::Message::operator==(const Message& other) const
{
    return isReady == other.isReady && characterName == other.characterName && playerMessage == other.playerMessage &&
           trackName == other.trackName && aiCount == other.aiCount && aiStrength == other.aiStrength &&
           lapsCount == other.lapsCount;
}

// The level is clamped before anything reads it, so opens compares against 0 to 3 and level 0
// items are open to every player.
LobbyRoom::LobbyRoom(LobbyCatalogue catalogue, const Race& race, bool isHost, int level, Link& link)
    : mCatalogue(std::move(catalogue)), mRace(race), mIsHost(isHost), mLevel(std::clamp(level, 0, 3)), mLink(link)
{
    if(mCatalogue.trackIndex(mRace.track) < 0 && !mCatalogue.tracks.empty())
        mRace.track = mCatalogue.tracks.front().id;
    mRace.laps = std::clamp(mRace.laps, 1u, MaxLaps);
    mRace.strength = std::min(mRace.strength, MaxStrength);
    mRows[0].character = mRace.character;
    mRows[0].iconShown = true;
    // No player is listed yet, so free is 12 - 1 and the block may cover rows 1 to 11; enter keeps
    // these lamps.
    markComputerPlaces(mRace.computerCars);
}

unsigned int LobbyRoom::rowOf(const std::string& name) const
{
    if(name.empty())
        return RowCount;
    const auto found = mPlayerRows.find(name);
    return found == mPlayerRows.end() ? RowCount : found->second;
}

void LobbyRoom::enter(const std::string& localName, const std::vector<std::string>& others,
                      const std::string& hostName)
{
    for(unsigned int r = 0; r < RowCount; ++r)
    {
        Row& row = mRows[r];
        // Computer lamps survive only on rows below the players listed before this call; every
        // other row, the local one included, is emptied.
        const Lamp lamp = r >= playerCount() && row.lamp == Lamp::Computer ? Lamp::Computer : Lamp::Idle;
        row = Row();
        row.lamp = lamp;
    }
    mPlayerRows.clear();
    // The local player goes in first because addOtherPlayer refuses while mPlayerRows is empty.
    addCurrentPlayer(localName);
    mHostName = sanitizePlayerName(hostName);
    for(const std::string& name : others)
        addOtherPlayer(playerCount() - 1, name);
}

bool LobbyRoom::addCurrentPlayer(const std::string& raw)
{
    const std::string name = sanitizePlayerName(raw);
    const auto listed = mPlayerRows.find(name);
    // The same name already on row 0 passes, so adding the local player again refreshes the row.
    if(listed != mPlayerRows.end() && listed->second != 0)
        return false;
    for(auto entry = mPlayerRows.begin(); entry != mPlayerRows.end(); ++entry)
    {
        if(entry->second == 0)
        {
            mPlayerRows.erase(entry);
            break;
        }
    }
    Row& row = mRows[0];
    row.name = name;
    row.character = mRace.character;
    row.iconShown = true;
    row.lamp = Lamp::Idle;
    mPlayerRows[name] = 0;
    return true;
}

bool LobbyRoom::addOtherPlayer(unsigned int index, const std::string& raw, bool marked)
{
    const std::string name = sanitizePlayerName(raw);
    const unsigned int r = index + 1;
    // Rows fill without gaps: r must equal the current player count, e.g. with three players
    // listed only index 2 (row 3) is taken.
    if(name.empty() || mPlayerRows.empty() || r != playerCount() || r >= RowCount || rowOf(name) < RowCount)
        return false;
    Row& row = mRows[r];
    row = Row();
    row.name = name;
    row.iconShown = true;
    row.lamp = marked ? Lamp::Marked : Lamp::Idle;
    mPlayerRows[name] = r;
    // The server knows best who is in: a player on a computer driver's place takes it.
    mRace.computerCars = std::min(mRace.computerCars, RowCount - playerCount());
    return true;
}

bool LobbyRoom::join(const std::string& name)
{
    // With no players playerCount() - 1 would wrap, so the empty check comes first.
    if(mPlayerRows.empty() || !addOtherPlayer(playerCount() - 1, name))
        return false;
    updateRoomState("");
    return true;
}

bool LobbyRoom::leave(const std::string& raw)
{
    const std::string name = sanitizePlayerName(raw);
    const unsigned int gone = rowOf(name);
    if(gone == 0 || gone >= RowCount)
        return false;
    const unsigned int count = playerCount();
    // Each row below moves up one: with players on rows 0 to 3 and row 1 leaving, rows 2 and 3
    // move to 1 and 2, and row 3 is cleared.
    for(unsigned int r = gone; r + 1 < count; ++r)
        mRows[r] = mRows[r + 1];
    mRows[count - 1] = Row();
    mPlayerRows.erase(name);
    for(auto& entry : mPlayerRows)
    {
        // The map follows the shift, keeping rows 1 to playerCount() - 1 without gaps.
        if(entry.second > gone)
            --entry.second;
    }
    return true;
}

void LobbyRoom::setHost(const std::string& name)
{
    mHostName = sanitizePlayerName(name);
}

bool LobbyRoom::setReady(const std::string& name, bool ready)
{
    const unsigned int r = rowOf(sanitizePlayerName(name));
    if(r >= RowCount)
        return false;
    mRows[r].lamp = ready ? Lamp::Ready : Lamp::Idle;
    return true;
}

bool LobbyRoom::setCharacter(const std::string& name, const std::string& character)
{
    const unsigned int r = rowOf(sanitizePlayerName(name));
    if(r >= RowCount)
        return false;
    mRows[r].character = mCatalogue.character(character) ? character : std::string();
    return true;
}

bool LobbyRoom::setMessage(const std::string& name, const std::string& text)
{
    const unsigned int r = rowOf(sanitizePlayerName(name));
    // Row 0 keeps no chat line here; the local text goes out through updateRoomState.
    if(r == 0 || r >= RowCount)
        return false;
    mRows[r].message = sanitizeChatText(text);
    return true;
}

bool LobbyRoom::takeHostRace(const std::string& sender, const Message& message)
{
    // Only a sender whose sanitized name equals the stored host name may set the race, and only
    // with a track named.
    if(message.trackName.empty() || mHostName.empty() || sanitizePlayerName(sender) != mHostName)
        return false;
    // The speedway by night is the speedway at a strength above Novice.
    const std::string track = GameState::originalTrack(message.trackName);
    if(mCatalogue.trackIndex(track) < 0)
        return false;
    // The track is stored before markComputerPlaces, which reads it to decide whether computer
    // cars may race.
    mRace.track = track;
    mRace.strength = std::min(message.aiStrength, MaxStrength);
    mRace.laps = std::clamp(message.lapsCount, 1u, MaxLaps);
    markComputerPlaces(message.aiCount);
    return true;
}

void LobbyRoom::markComputerPlaces(unsigned int count)
{
    // The rows below the players hold computer drivers; a track raced without
    // them holds none.
    const unsigned int free = RowCount - std::max(playerCount(), 1u);
    // E.g. two players and count 15 on a track with computer cars: free is 10, so rows 2 to 11
    // light up; count 0 marks nothing, since no row reaches 12.
    count = GameState::isAITrack(mRace.track) ? std::min(count, free) : 0;
    mRace.computerCars = count;
    for(unsigned int r = 0; r < RowCount; ++r)
    {
        // Old computer lamps go back to Idle first, so a smaller block leaves none behind; Ready
        // and Marked lamps are left as they are.
        if(mRows[r].lamp == Lamp::Computer)
            mRows[r].lamp = Lamp::Idle;
        if(r >= RowCount - count)
            mRows[r].lamp = Lamp::Computer;
    }
}

bool LobbyRoom::aiCountSwitcher(unsigned int r)
{
    // Only the host, only rows below the players, only on a track with computer cars.
    if(!mIsHost || r == 0 || r >= RowCount || r < playerCount() || !GameState::isAITrack(mRace.track))
        return false;
    Lamp& lamp = mRows[r].lamp;
    // The block grows by the row just above its top: with rows 9 to 11 held, row 8 is added; an
    // empty block starts at row 11.
    if(lamp != Lamp::Computer && (r == RowCount - 1 || mRows[r + 1].lamp == Lamp::Computer))
    {
        lamp = Lamp::Computer;
        ++mRace.computerCars;
    }
    else if(lamp == Lamp::Computer && mRows[r - 1].lamp != Lamp::Computer)
    {
        // Only the block's top place can be freed; a click inside the block, or above it with a
        // gap, is refused.
        lamp = Lamp::Idle;
        --mRace.computerCars;
    }
    else
        return false;
    // The server's reservation and the broadcast follow the new count.
    mLink.reserve(mRace.computerCars);
    updateRoomState("");
    return true;
}

bool LobbyRoom::switchTrack(unsigned int index)
{
    if(!mIsHost || index >= mCatalogue.tracks.size())
        return false;
    const LobbyCatalogue::Track& track = mCatalogue.tracks[index];
    // A level above the player's is refused unless it equals AlwaysOpen.
    if(!opens(track.level) && track.level != AlwaysOpen)
        return false;
    mRace.track = track.id;
    // A new track brings its own lap count, clamped to 1 to MaxLaps.
    mRace.laps = std::clamp(track.laps, 1u, MaxLaps);
    if(!GameState::isAITrack(track.id) && mRace.computerCars > 0)
    {
        // The room frees the places too, or players could not take them.
        markComputerPlaces(0);
        mLink.reserve(0);
    }
    updateRoomState("");
    return true;
}

bool LobbyRoom::stepTrack(int step)
{
    unsigned int count = 0;
    const unsigned int current = getCurrentTrackIndex(&count);
    // Stepping past an end selects the end track again; a locked neighbour is refused, not stepped
    // over.
    return switchTrack(stepped(current, step, count));
}

bool LobbyRoom::stepLaps(int step)
{
    if(!mIsHost)
        return false;
    // Laps are shifted to 0..9 for stepped and back: 10 with +1 stays 10, 1 with -1 stays 1. Laps
    // is kept at least 1 everywhere, so the minus one cannot wrap.
    mRace.laps = stepped(mRace.laps - 1, step, MaxLaps) + 1;
    updateRoomState("");
    return true;
}

bool LobbyRoom::cycleStrength()
{
    if(!mIsHost)
        return false;
    // A strength above the level (chosen by a name that opens them all) starts over too.
    const unsigned int next = mRace.strength + 1;
    // E.g. level 2 cycles 0, 1, 2, 0; at level 0 it stays at Novice.
    mRace.strength = int(next) > mLevel ? 0 : next;
    updateRoomState("");
    return true;
}

std::string LobbyRoom::baseCar() const
{
    // A character the catalogue lacks yields the fallback base car.
    return mCatalogue.baseCarOf(mRace.character);
}

bool LobbyRoom::switchCar(unsigned int index)
{
    if(index >= mCatalogue.cars.size() || !opens(mCatalogue.cars[index].level))
        return false;
    // Only the car's level is checked; the first character in list order is taken.
    const std::vector<const LobbyCatalogue::Character*> characters = mCatalogue.charactersOf(mCatalogue.cars[index].id);
    if(characters.empty())
        return false;
    mRace.character = characters.front()->id;
    mRows[0].character = mRace.character;
    updateRoomState("");
    return true;
}

bool LobbyRoom::switchCharacter(unsigned int index)
{
    // The index counts among the current base car's characters, not the whole list.
    const std::vector<const LobbyCatalogue::Character*> characters = mCatalogue.charactersOf(baseCar());
    if(index >= characters.size() || !opens(characters[index]->level))
        return false;
    mRace.character = characters[index]->id;
    mRows[0].character = mRace.character;
    updateRoomState("");
    return true;
}

bool LobbyRoom::stepCar(int step)
{
    // Only the sign counts; a zero step moves forward.
    return switchCar(step < 0 ? getPrevCarIndex() : getNextCarIndex());
}

bool LobbyRoom::stepCharacter(int step)
{
    unsigned int count = 0;
    const unsigned int current = getCurrentCharacterIndex(&count);
    return switchCharacter(stepped(current, step, count));
}

unsigned int LobbyRoom::getPrevCarIndex() const
{
    const unsigned int current = getCurrentCarIndex();
    const unsigned int prev = current > 0 ? current - 1 : 0;
    // One locked car before is skipped: current 3 with car 2 locked gives 1. From current 2 the
    // locked index 1 is returned, which switchCar refuses.
    if(prev < mCatalogue.cars.size() && !opens(mCatalogue.cars[prev].level))
        return current == 2 ? prev : (prev > 0 ? prev - 1 : 0);
    return prev;
}

unsigned int LobbyRoom::getNextCarIndex() const
{
    unsigned int count = 0;
    const unsigned int current = getCurrentCarIndex(&count);
    const unsigned int next = stepped(current, 1, count);
    // A locked next car is skipped unless it is SupercarIndex: current 4 with car 5 locked gives
    // 6; current 5 with car 6 locked gives 6, which switchCar refuses.
    if(next < count && !opens(mCatalogue.cars[next].level) && next != SupercarIndex)
        return stepped(next, 1, count);
    return next;
}

bool LobbyRoom::readySwitcher()
{
    // The lamp changes only after the message went out, so the room and the local lamp agree.
    if(!mLink.say(readyMessage()))
        return false;
    mRows[0].lamp = mRows[0].lamp == Lamp::Idle ? Lamp::Ready : Lamp::Idle;
    return true;
}

void LobbyRoom::updateRoomState(const std::string& text)
{
    mLink.say(roomState(text));
}

std::string LobbyRoom::announcedTrack() const
{
    // A track the catalogue does not list announces the catalogue's first track.
    return mCatalogue.tracks.empty() ? mRace.track : mCatalogue.tracks[getCurrentTrackIndex()].id;
}

LobbyRoom::Message LobbyRoom::readyMessage() const
{
    Message message;
    // The state the toggle leads to, not the current one.
    message.isReady = mRows[0].lamp != Lamp::Ready;
    message.characterName = mRace.character;
    // A guest tells its own settings too, but without a track nobody takes them.
    message.trackName = mIsHost ? announcedTrack() : std::string();
    message.aiCount = mRace.computerCars;
    message.aiStrength = mRace.strength;
    message.lapsCount = mRace.laps;
    return message;
}

LobbyRoom::Message LobbyRoom::roomState(const std::string& text) const
{
    Message message;
    message.isReady = mRows[0].lamp == Lamp::Ready;
    message.characterName = mRace.character;
    message.playerMessage = text;
    // A guest leaves the track empty and the counts at 0, so takeHostRace ignores its race part.
    if(mIsHost)
    {
        message.trackName = announcedTrack();
        message.aiCount = mRace.computerCars;
        message.aiStrength = mRace.strength;
        message.lapsCount = mRace.laps;
    }
    return message;
}

void LobbyRoom::setStartPossible(bool possible)
{
    mStartPossible = mIsHost && possible;
}

unsigned int LobbyRoom::getCurrentTrackIndex(unsigned int* count) const
{
    tellListLength(mCatalogue.tracks.size(), count);
    return unsigned(std::max(mCatalogue.trackIndex(mRace.track), 0));
}

unsigned int LobbyRoom::getCurrentCarIndex(unsigned int* count) const
{
    tellListLength(mCatalogue.cars.size(), count);
    return unsigned(std::max(mCatalogue.carIndex(baseCar()), 0));
}

unsigned int LobbyRoom::getCurrentCharacterIndex(unsigned int* count) const
{
    const std::vector<const LobbyCatalogue::Character*> characters = mCatalogue.charactersOf(baseCar());
    tellListLength(characters.size(), count);
    // Backwards, so a character listed twice resolves to its last place, as the catalogue's own
    // lookups do.
    for(size_t i = characters.size(); i-- > 0;)
    {
        if(characters[i]->id == mRace.character)
            return unsigned(i);
    }
    return 0;
}

std::string LobbyRoom::trackText() const
{
    return mCatalogue.tracks.empty() ? std::string() : mCatalogue.tracks[getCurrentTrackIndex()].title;
}

std::string LobbyRoom::getLapsCountString() const
{
    return GameState::isAITrack(mRace.track) ? std::to_string(mRace.laps) : "N/A";
}

std::string LobbyRoom::getAIStrengthString() const
{
    static const char* const names[] = {"Novice", "Medium", "Hard", "Insane"};
    return names[std::min(mRace.strength, MaxStrength)];
}

std::string LobbyRoom::getCarString() const
{
    return mCatalogue.cars.empty() ? std::string() : mCatalogue.cars[getCurrentCarIndex()].title;
}

std::string LobbyRoom::getCharacterString() const
{
    const std::vector<const LobbyCatalogue::Character*> characters = mCatalogue.charactersOf(baseCar());
    return characters.empty() ? std::string() : characters[getCurrentCharacterIndex()]->title;
}

std::string LobbyRoom::iconOf(unsigned int r) const
{
    // A row out of range, an empty character or one the catalogue lacks all show the default icon.
    const LobbyCatalogue::Character* character = r < RowCount ? mCatalogue.character(mRows[r].character) : nullptr;
    return character ? character->icon : UICharacterIcons::DefaultIcon;
}
