// The lobby room's rules apart from the engine: twelve player rows (local player
// first, computer drivers' places as one block at the bottom), the race as the
// room chooses it, and the room-state message each change sends through a Link.
// The room screen draws it; everything a peer sends is checked here first.
#pragma once

#include "menus/LobbyCatalogue.h"
#include "state/PlayerNames.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class LobbyRoom
{
public:
    static constexpr unsigned int RowCount = 12;
    static constexpr unsigned int MaxLaps = 10;
    static constexpr unsigned int MaxStrength = 3;
    static constexpr unsigned int ChatLength = MaxChatCharacters;   // characters of a chat line

    enum class Lamp
    {
        Idle,      // an empty row, or a player who is not ready
        Ready,
        Computer,  // a place held for a computer driver
        Marked     // a player marked when added (nothing in the game marks one)
    };

    struct Row
    {
        std::string name;        // empty: no player
        Lamp lamp = Lamp::Idle;
        std::string character;   // the icon's character; empty: the default icon
        bool iconShown = false;
        std::string message;     // the last chat line (rows 1 to 11)
    };

    struct Race
    {
        std::string track;   // an id of "available tracks"
        unsigned int laps = 3;
        unsigned int strength = 0;
        unsigned int computerCars = 0;
        std::string character;   // the local player's
    };

    // The room-state message: what every player tells the room of themself, and
    // the host also of the race (a non-empty track).
    struct Message
    {
        bool isReady = false;
        std::string characterName;
        std::string playerMessage;
        std::string trackName;
        unsigned int aiCount = 0;
        unsigned int aiStrength = 0;
        unsigned int lapsCount = 0;

        bool operator==(const Message& other) const;
    };

    // Where the room's messages go. Never deleted through this interface.
    class Link
    {
    public:
        // To the whole room, the sender included; false when it did not go out.
        virtual bool say(const Message& message) = 0;
        // The host's room keeps this many of its 12 places for computer drivers.
        virtual void reserve(unsigned int computerCars) = 0;

    protected:
        ~Link() = default;
    };

    // race: the game state's choice; a track the catalogue does not offer becomes
    // its first, and laps and strength are kept in range. level: the player's (0 to 3).
    LobbyRoom(LobbyCatalogue catalogue, const Race& race, bool isHost, int level, Link& link);

    // The room's players. Names are cleaned as player names; a name already
    // listed, the local name among the others, and players past the twelfth row
    // are refused (false).
    // The room was entered: the rows are emptied (the computer drivers' places
    // kept), then addCurrentPlayer and addOtherPlayer for the others, in order.
    void enter(const std::string& localName, const std::vector<std::string>& others, const std::string& hostName);
    // The local player on row 0, not ready, with the local character's icon
    // (in place of an earlier local name); refused for a name on another row.
    bool addCurrentPlayer(const std::string& name);
    // Another player on row index + 1, which must be the first free one (rows
    // fill without gaps), with the default icon, not ready (or marked).
    bool addOtherPlayer(unsigned int index, const std::string& name, bool marked = false);
    // A player came: addOtherPlayer on the first free row, then this player's
    // state goes out (updateRoomState) so that the newcomer learns it.
    bool join(const std::string& name);
    // A player went: the rows below move up with their lamps, icons and chat
    // lines. The local player's row is never removed here.
    bool leave(const std::string& name);
    void setHost(const std::string& name);

    // A player's room-state message. Nothing for a name without a row.
    bool setReady(const std::string& name, bool ready);
    // A character the catalogue does not offer shows the default icon.
    bool setCharacter(const std::string& name, const std::string& character);
    // The chat line of a row below the local one, cleaned as chat (sanitizeChatText):
    // what was typed, on one line of at most ChatLength characters.
    bool setMessage(const std::string& name, const std::string& text);
    // The race settings of a room-state message, taken only from the room's host
    // and only for a track on offer; counts are kept in range. True when taken.
    bool takeHostRace(const std::string& sender, const Message& message);
    // The computer drivers' block: rows 12 - count to 11 (none on a track raced
    // without computer cars; never over a player's row).
    void markComputerPlaces(unsigned int count);

    // The host's choices (nothing on a guest). Each taken choice goes out.
    // Row 1 to 11 below the players: adds the place under the block's top or
    // removes the block's top place; the room's reservation follows.
    bool aiCountSwitcher(unsigned int row);
    // A track by its index; a track above the player's level is refused unless
    // its level is 6. A track raced without computer cars frees their places.
    bool switchTrack(unsigned int index);
    bool stepTrack(int step);
    // One lap more or less, 1 to MaxLaps.
    bool stepLaps(int step);
    // Novice, then each strength up to the player's level, then Novice again.
    bool cycleStrength();

    // Every player's own choices. A car or character above the level is refused.
    // A car brings its first character.
    bool switchCar(unsigned int index);
    bool switchCharacter(unsigned int index);
    bool stepCar(int step);
    bool stepCharacter(int step);
    // The neighbouring cars the choosers lead to: one locked car is stepped over.
    unsigned int getPrevCarIndex() const;
    unsigned int getNextCarIndex() const;

    // Ready or not: the toggled state goes out and, once it went, the lamp follows.
    bool readySwitcher();
    // This player's state with a chat line (the line as typed so far; empty
    // after any other change) to the whole room; whether it went is not asked.
    void updateRoomState(const std::string& text);
    // The messages of readySwitcher and of updateRoomState.
    Message readyMessage() const;
    Message roomState(const std::string& text) const;

    // The host's controller says whether the race may start.
    void setStartPossible(bool possible);
    bool mayStart() const { return mIsHost && mStartPossible; }

    // Where the choosers stand: positions in the catalogue's lists (0 when
    // absent); count, when given, takes the list's length.
    unsigned int getCurrentTrackIndex(unsigned int* count = nullptr) const;
    unsigned int getCurrentCarIndex(unsigned int* count = nullptr) const;
    // Among the characters of the local player's base car.
    unsigned int getCurrentCharacterIndex(unsigned int* count = nullptr) const;

    // The texts of the settings.
    std::string trackText() const;
    std::string getLapsCountString() const;    // "N/A" on a track raced without computer cars
    std::string getAIStrengthString() const;   // "Novice", "Medium", "Hard", "Insane"
    std::string getCarString() const;
    std::string getCharacterString() const;
    // The icon picture file of a row.
    std::string iconOf(unsigned int row) const;

    // The row of a name; RowCount when it has none.
    unsigned int rowOf(const std::string& name) const;
    const Row& row(unsigned int index) const { return mRows[index]; }
    unsigned int playerCount() const { return static_cast<unsigned int>(mPlayerRows.size()); }
    // Each player's row: the local player's 0, the others' 1 to 11 without gaps.
    const std::map<std::string, unsigned int>& getPlayerRows() const { return mPlayerRows; }
    const Race& race() const { return mRace; }
    bool isHost() const { return mIsHost; }
    const std::string& hostName() const { return mHostName; }
    const LobbyCatalogue& catalogue() const { return mCatalogue; }

private:
    bool opens(int level) const { return mLevel >= level; }
    std::string baseCar() const;
    std::string announcedTrack() const;

    LobbyCatalogue mCatalogue;
    Race mRace;
    bool mIsHost;
    int mLevel;
    Link& mLink;
    std::array<Row, RowCount> mRows;
    // Who sits on which row; its size is the number of players.
    std::map<std::string, unsigned int> mPlayerRows;
    std::string mHostName;
    bool mStartPossible = false;
};
