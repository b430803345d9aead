// The game's own texts inside the lobby messages: the lobby message and the
// session start data. Everything read here comes from a peer: it is checked
// before it reaches a record, and what fails the checks leaves the record as
// it was.
#include "net/MultiplayerController.h"

#include "state/PlayerNames.h"

#include <algorithm>

namespace
{
    using lobbynet::Json;

    // A number held to [low, high]: any finite number counts, its integer part clamped.
    bool getClamped(const Json& object, const char* key, unsigned low, unsigned high, unsigned& out)
    {
        // Bounds of ±1e18 keep the integer part inside what a long double holds exactly. On
        // failure, out keeps the default the caller set.
        const auto found = object.find(key);
        long double value = 0;
        if(found == object.end() || !lobbynet::integerPart(*found, -1e18L, 1e18L, value))
            return false;
        // Clamping happens in long double before the cast, so no value is converted out of range.
        // For example, 42.7 with range [1, 10] gives 42, then 10, and -3 with range [0, 5] gives
        // 0.
        out = static_cast<unsigned>(std::clamp<long double>(value, low, high));
        return true;
    }

    // An id the game knows, or nothing.
    bool getKnown(const Json& object, const char* key, bool (MultiplayerCatalogue::*known)(const std::string&) const,
                  const MultiplayerCatalogue& catalogue, std::string& out)
    {
        std::string id;
        // out is written only when the key holds a string the catalogue accepts. Anything else
        // leaves the caller's default.
        if(!lobbynet::getString(object, key, id) || !(catalogue.*known)(id))
            return false;
        out = id;
        return true;
    }
}

std::string MultiplayerController::fillLobbyMessage(const MultiplayerLobbyData& data)
{
    Json message = Json::object();
    message["type"] = data.type;
    // Only room-state messages carry the room fields. Every other type carries the race times and
    // the character.
    if(data.type == MultiplayerLobbyData::RoomState)
    {
        message["isReady"] = data.isReady;
        message["characterName"] = data.characterName;
        // Chat is text: whatever typed it, it goes out as one line a receiver shows as it is.
        message["playerMessage"] = sanitizeChatText(data.playerMessage);
        message["trackName"] = data.trackName;
        message["aiCount"] = data.aiCount;
        message["aiStrength"] = data.aiStrength;
        message["lapsCount"] = data.lapsCount;
    }
    else
    {
        message["totalTime"] = data.totalTime;
        message["bestTime"] = data.bestTime;
        message["characterName"] = data.characterName;
    }
    return lobbynet::dumpJson(message);
}

bool MultiplayerController::parseLobbyMessage(const std::string& text, MultiplayerLobbyData& data,
                                              const MultiplayerCatalogue& catalogue)
{
    const std::optional<Json> message = lobbynet::parseJsonObject(text);
    unsigned type = 0;
    // Without a readable numeric type the message is refused and data is untouched.
    if(!message || !lobbynet::getUInt32(*message, "type", type))
        return false;

    // Work on a copy so data changes in one step. Fields the message's type doesn't carry keep
    // data's values.
    MultiplayerLobbyData read = data;
    read.type = type;
    // Reset first, so a missing or unknown character falls back to the default instead of keeping
    // the previous one.
    read.characterName = DefaultCharacter;
    getKnown(*message, "characterName", &MultiplayerCatalogue::isCharacter, catalogue, read.characterName);
    if(type == MultiplayerLobbyData::RoomState)
    {
        // A message that omits isReady means not ready. The AI count, strength and laps are not
        // reset, so missing ones keep their earlier values.
        read.isReady = false;
        read.playerMessage.clear();
        read.trackName.clear();
        lobbynet::getBool(*message, "isReady", read.isReady);
        if(lobbynet::getString(*message, "playerMessage", read.playerMessage))
            read.playerMessage = sanitizeChatText(read.playerMessage);
        getKnown(*message, "trackName", &MultiplayerCatalogue::isTrack, catalogue, read.trackName);
        getClamped(*message, "aiCount", 0, MaxAICars, read.aiCount);
        getClamped(*message, "aiStrength", 0, MaxAIStrength, read.aiStrength);
        getClamped(*message, "lapsCount", MinLaps, MaxLaps, read.lapsCount);
    }
    else
    {
        // Missing or unreadable times read as 9999.
        read.bestTime = 9999.0f;
        read.totalTime = 9999.0f;
        lobbynet::getFloat(*message, "totalTime", read.totalTime);
        lobbynet::getFloat(*message, "bestTime", read.bestTime);
    }
    data = read;
    return true;
}

std::string MultiplayerController::fillSessionStartData(const std::map<std::string, std::string>& playerCharacters,
                                                        const std::vector<std::string>& aiCharacters,
                                                        const std::string& trackName, unsigned aiStrength,
                                                        unsigned lapsCount)
{
    Json humans = Json::array();
    // The map's order puts the players in name order.
    for(const auto& [name, character] : playerCharacters)
        humans.push_back(Json{{"name", name}, {"cartype", character}});
    Json ai = Json::array();
    for(const std::string& character : aiCharacters)
        ai.push_back(Json{{"cartype", character}});
    Json host = Json::object();
    host["trackName"] = trackName;
    host["aiStrength"] = aiStrength;
    host["lapsCount"] = lapsCount;
    Json data = Json::object();
    data["humandata"] = std::move(humans);
    data["aidata"] = std::move(ai);
    data["hostinfo"] = std::move(host);
    return lobbynet::dumpJson(data);
}

bool MultiplayerController::parseSessionStartData(const std::string& text, const MultiplayerCatalogue& catalogue,
                                                  MultiplayerSessionStartInfo& info)
{
    const std::optional<Json> data = lobbynet::parseJsonObject(text);
    if(!data)
        return false;
    const auto humans = data->find("humandata");
    const auto ai = data->find("aidata");
    const auto host = data->find("hostinfo");
    if(humans == data->end() || !humans->is_array() || ai == data->end() || !ai->is_array() ||
       host == data->end() || !host->is_object())
        return false;

    std::map<std::string, std::string> playerCharacters;
    for(const Json& human : *humans)
    {
        std::string name, character;
        // The cap counts accepted players only, since skipped entries never reach the map.
        if(playerCharacters.size() == RoomPlaces)
            break;
        if(!human.is_object() || !lobbynet::getString(human, "name", name) ||
           !lobbynet::getString(human, "cartype", character))
            continue;
        // Compared with the room's names, which lose the same characters.
        name = sanitizePlayerName(name);
        if(name.empty())
            continue;
        // With a duplicate name, the first entry wins. An unknown character becomes the default.
        playerCharacters.emplace(name, catalogue.isCharacter(character) ? character : DefaultCharacter);
    }
    std::vector<std::string> aiCharacters;
    for(const Json& car : *ai)
    {
        std::string character;
        // Entries that aren't objects with a string cartype are skipped, not replaced by a
        // default, so they don't count toward the cap.
        if(aiCharacters.size() == MaxAICars)
            break;
        if(car.is_object() && lobbynet::getString(car, "cartype", character))
            aiCharacters.push_back(catalogue.isCharacter(character) ? character : DefaultCharacter);
    }

    info.playerCharacters = std::move(playerCharacters);
    info.aiCharacters = std::move(aiCharacters);
    // An unknown or missing track races the default track.
    info.trackName = DefaultTrack;
    getKnown(*host, "trackName", &MultiplayerCatalogue::isTrack, catalogue, info.trackName);
    // The host always writes both; a start data without them races the defaults.
    info.aiStrength = 0;
    info.lapsCount = 3;
    getClamped(*host, "aiStrength", 0, MaxAIStrength, info.aiStrength);
    getClamped(*host, "lapsCount", MinLaps, MaxLaps, info.lapsCount);
    return true;
}
