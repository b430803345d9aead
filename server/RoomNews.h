// The changes of one room that wait to be told to one member, merged into what
// the member still needs to hear. Each Update carries the whole room, so only
// the last room counts, and a player who came and went before the member heard
// of the coming needs no word at all. SendQueue makes one when a second change
// of the room comes while the first still waits, and folds each later change
// into it until it starts to be sent (or another of the room's own messages
// follows it). It then stands for one Update per player whose place changed
// (two for one who left and came back), leaves first, each carrying the room as
// it last stood, or one Update with no flag when nobody's place changed. A
// player that left while its own Messages wait behind the news can be kept
// listed until they are sent: SendQueue tells its departure after them, so the
// member's game takes them as words of the room. Memory: the last change and
// one line per player whose place changed.
#pragma once

#include "RoomChange.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class RoomNews
{
public:
    // The news of one change so far.
    explicit RoomNews(std::shared_ptr<const RoomChange> first);

    const std::string& room() const { return mLatest->room.name; }

    // A later change of the room: one with no flag, a join, a leave or an ejection.
    void fold(std::shared_ptr<const RoomChange> change);
    // A leave or ejection told later, on its own (takeDeparture): until then the
    // player stays listed in the room this news tells.
    void defer(std::shared_ptr<const RoomChange> change);
    // That player's departure waits to be told on its own.
    bool deferred(const std::string& player) const;
    size_t deferrals() const;

    // The next Update it stands for. The first take fixes them (later changes go
    // to news of their own); not to be called once finished().
    std::string take();
    bool started() const { return mTaken; }
    bool finished() const { return mTaken && mTexts.empty(); }
    // The deferred departure of player, told now.
    std::string takeDeparture(const std::string& player);

    // The Updates it stands for now, and about how many bytes each holds.
    size_t updates() const;
    size_t updateBytes() const { return mLatest->text.size(); }

private:
    // A player whose place in the room changed since the member was last told.
    struct Place
    {
        std::string player;
        bool wasIn = false;     // in the room as the member was last told
        bool isIn = false;      // in the room now; a deferred departure still counts as in
        bool rejoined = false;  // was in and is in, but left and came back between
        bool deferred = false;
        uint8_t leftFlags = 0;  // how it last went: left or ejected
    };

    // The place of player in places (mPlaces, or the same read only), or their end.
    template<class Places>
    static auto find(Places& places, const std::string& player) -> decltype(places.begin());
    // The room as told by this news: the last one, and the players whose departure is still to come.
    lobbynet::RoomInfo told() const;
    std::vector<std::string> render() const;

    std::shared_ptr<const RoomChange> mLatest;
    std::vector<Place> mPlaces;
    std::vector<std::string> mTexts;   // what is left to take, once taken from
    bool mTaken = false;
};
