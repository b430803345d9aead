/*
 * Merges one room's pending changes for one member into Places, one per player whose place
 * changed. fold applies joins and leaves to the Places, and defer keeps a leaving player listed
 * until takeDeparture. take renders the Updates once and hands them out in order. mLatest always
 * holds the last change, whose room every rendered Update carries.
 */
#include "RoomNews.h"

#include "net/lobbynet/Protocol.h"

#include <algorithm>

namespace frontend = lobbynet::frontend;

RoomNews::RoomNews(std::shared_ptr<const RoomChange> first)
{
    fold(std::move(first));
}

template<class Places>
auto RoomNews::find(Places& places, const std::string& player) -> decltype(places.begin())
{
    return std::find_if(places.begin(), places.end(), [&](const Place& place) { return place.player == player; });
}

void RoomNews::fold(std::shared_ptr<const RoomChange> change)
{
    const uint8_t flags = change->flags;
    const std::string& player = change->player;
    auto place = find(mPlaces, player);
    // Only a join, a leave or an ejection touches mPlaces; any other flag, such as 0, just becomes
    // mLatest.
    if(flags == frontend::FlagJoined)
    {
        if(place == mPlaces.end())
            mPlaces.push_back(Place{player, false, true, false, false, 0});
        else
        {
            // Back before its departure was told, or after it was.
            place->rejoined = place->wasIn;
            place->isIn = true;
            place->deferred = false;
        }
    }
    else if(flags == frontend::FlagLeft || flags == frontend::FlagIsEjected)
    {
        if(place == mPlaces.end())
            mPlaces.push_back(Place{player, true, false, false, false, flags});
        else if(!place->wasIn)
            mPlaces.erase(place);   // came and went unheard
        else
        {
            place->isIn = false;
            place->rejoined = false;
            place->leftFlags = flags;
        }
    }
    mLatest = std::move(change);
}

void RoomNews::defer(std::shared_ptr<const RoomChange> change)
{
    auto place = find(mPlaces, change->player);
    // A deferred player unknown so far counts as in and still in (wasIn and isIn true), so render
    // gives it no Update, and told keeps it listed.
    if(place == mPlaces.end())
        mPlaces.push_back(Place{change->player, true, true, false, true, change->flags});
    else
    {
        place->deferred = true;
        place->leftFlags = change->flags;
    }
    mLatest = std::move(change);
}

bool RoomNews::deferred(const std::string& player) const
{
    return std::any_of(mPlaces.begin(), mPlaces.end(),
                       [&](const Place& place) { return place.deferred && place.player == player; });
}

size_t RoomNews::deferrals() const
{
    return static_cast<size_t>(
        std::count_if(mPlaces.begin(), mPlaces.end(), [](const Place& place) { return place.deferred; }));
}

lobbynet::RoomInfo RoomNews::told() const
{
    // Copies the last room and lists again any deferred player that room has already removed, so
    // the member does not see the player gone before its departure Update.
    lobbynet::RoomInfo room = mLatest->room;
    for(const Place& place : mPlaces)
    {
        if(place.deferred && std::find(room.players.begin(), room.players.end(), place.player) == room.players.end())
            room.players.push_back(place.player);
    }
    // Recomputed from the list, since deferred players added back change the count.
    room.playersNumber = static_cast<uint32_t>(room.players.size());
    return room;
}

std::vector<std::string> RoomNews::render() const
{
    const lobbynet::RoomInfo room = told();
    std::vector<std::string> texts;
    for(const Place& place : mPlaces)
    {
        // A leave Update for each player the member knew as in who is now out or came back in
        // between.
        if(place.wasIn && (!place.isIn || place.rejoined))
            texts.push_back(RoomChange::updateText(room, place.leftFlags, place.player));
    }
    // Joins in the room's order, after every leave: the game adds a row per
    // join, so its rows then stand in the room's order too.
    for(const std::string& player : room.players)
    {
        const auto place = find(mPlaces, player);
        // Counts the same join cases as the leave loop: a newcomer, or a player that left and
        // rejoined.
        if(place != mPlaces.end() && place->isIn && (!place->wasIn || place->rejoined))
            texts.push_back(RoomChange::updateText(room, frontend::FlagJoined, player));
    }
    // Nobody's place changed, as the member sees it: the room itself did, or may have.
    if(texts.empty())
        texts.push_back(RoomChange::updateText(room, 0, room.host));
    return texts;
}

std::string RoomNews::take()
{
    if(!mTaken)
    {
        mTexts = render();
        // Reversed so that pop_back hands out the texts in render's order: leaves first, then
        // joins.
        std::reverse(mTexts.begin(), mTexts.end());
        mTaken = true;
    }
    std::string text = std::move(mTexts.back());
    mTexts.pop_back();
    return text;
}

std::string RoomNews::takeDeparture(const std::string& player)
{
    auto place = find(mPlaces, player);
    // Returns an empty text when the player has no place or its departure is not deferred.
    if(place == mPlaces.end() || !place->deferred)
        return {};
    place->deferred = false;
    place->isIn = false;
    // deferred is cleared first, so told no longer adds the player and the Update shows the room
    // without it.
    return RoomChange::updateText(told(), place->leftFlags, player);
}

size_t RoomNews::updates() const
{
    if(mTaken)
        return mTexts.size();
    size_t count = 0;
    for(const Place& place : mPlaces)
    {
        // Mirrors render's two conditions without building texts; a deferred place adds nothing to
        // either.
        count += place.wasIn && (!place.isIn || place.rejoined);
        count += place.isIn && (!place.wasIn || place.rejoined);
    }
    // At least one, for the flagless Update render falls back to.
    return std::max<size_t>(count, 1);
}
