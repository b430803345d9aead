// What the fuzz targets of the game's own messages (car states, shared data,
// lobby messages, session start data, and the controllers that read them) hold
// every record a reader accepts to: the rules a peer's text must pass before
// the game believes it. A broken rule traps, so the fuzzer keeps the input.
#pragma once

#include "app/MultiplayerSessionStartInfo.h"
#include "net/MultiplayerCatalogue.h"
#include "net/MultiplayerController.h"
#include "net/MultiplayerLobbyData.h"
#include "net/MultiplayerSessionData.h"
#include "state/PlayerNames.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace gamefuzz
{
    // The ids a peer may name in these targets: two tracks (one with the night
    // variant of the speedway) and three characters; "dam" and "frantic", the
    // controller's defaults, are among them as in the game's own catalogue.
    inline const MultiplayerCatalogue& catalogue()
    {
        static const MultiplayerCatalogue known({"dam", "desert track", "speedway track"}, {"frantic", "zig", "cyber"});
        return known;
    }

    // line: where the broken rule stands, said before the trap.
    inline void require(bool rule, const char* file = __builtin_FILE(), int line = __builtin_LINE())
    {
        if(rule)
            return;
        std::fprintf(stderr, "broken rule at %s:%d\n", file, line);
        __builtin_trap();
    }

    // A car the physics can follow: every number finite, on the map, turned by a
    // rotation, on a lap some race has.
    inline bool believable(const MultiplayerSessionData& d)
    {
        const float values[] = {d.position.x,        d.position.y,        d.position.z,        d.rotation.w,
                                d.rotation.x,        d.rotation.y,        d.rotation.z,        d.velocity.x,
                                d.velocity.y,        d.velocity.z,        d.angularVelocity.x, d.angularVelocity.y,
                                d.angularVelocity.z, d.steering,          d.lapPosition};
        for(float value : values)
        {
            if(!std::isfinite(value))
                return false;
        }
        return d.position.length() <= MultiplayerController::MaxDistanceFromOrigin &&
               std::fabs(std::sqrt(d.rotation.Norm()) - 1.0f) <= MultiplayerController::RotationLengthTolerance &&
               d.lap <= MultiplayerController::MaxLap;
    }

    // Floats compared as numbers: a packet writes -0 as "-0", which a reader may take as 0.
    inline bool sameRecord(const MultiplayerSessionData& a, const MultiplayerSessionData& b)
    {
        return a.position == b.position && a.rotation == b.rotation && a.velocity == b.velocity &&
               a.angularVelocity == b.angularVelocity && a.isAcc == b.isAcc && a.isBrake == b.isBrake &&
               a.steering == b.steering && a.timestamp == b.timestamp && a.lap == b.lap &&
               a.lapPosition == b.lapPosition;
    }

    // Well-formed UTF-8: no stray continuation byte, no sequence cut short,
    // overlong, a surrogate or past U+10FFFF.
    inline bool wellFormedUtf8(const std::string& text)
    {
        for(size_t i = 0; i < text.size();)
        {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            size_t length = 0;
            unsigned long code = 0;
            if(c < 0x80)
            {
                ++i;
                continue;
            }
            if((c & 0xE0) == 0xC0)
                length = 2, code = c & 0x1F;
            else if((c & 0xF0) == 0xE0)
                length = 3, code = c & 0x0F;
            else if((c & 0xF8) == 0xF0)
                length = 4, code = c & 0x07;
            else
                return false;
            if(i + length > text.size())
                return false;
            for(size_t k = 1; k < length; ++k)
            {
                const unsigned char next = static_cast<unsigned char>(text[i + k]);
                if((next & 0xC0) != 0x80)
                    return false;
                code = (code << 6) | (next & 0x3F);
            }
            static const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
            if(code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                return false;
            i += length;
        }
        return true;
    }

    // A chat line as the screens show it: one line of at most the chat box's
    // characters, no control character, whole UTF-8.
    inline bool cleanChat(const std::string& text)
    {
        size_t characters = 0;
        for(char c : text)
        {
            const unsigned char u = static_cast<unsigned char>(c);
            if(u < 0x20 || u == 0x7F)
                return false;
            if((u & 0xC0) != 0x80)
                ++characters;
        }
        return characters <= MaxChatCharacters && wellFormedUtf8(text);
    }

    // A character id a record may carry: one the catalogue knows, the default,
    // or none (a computer car's finish names no driver).
    inline bool knownCharacter(const std::string& id)
    {
        return id.empty() || id == MultiplayerController::DefaultCharacter || catalogue().isCharacter(id);
    }

    // A name as the room's names are kept: non-empty, only characters a player
    // may type, no blanks around it.
    inline bool cleanName(const std::string& name)
    {
        return !name.empty() && sanitizePlayerName(name) == name;
    }

    // What a lobby message the game takes may hold.
    inline void checkLobbyData(const MultiplayerLobbyData& data)
    {
        require(knownCharacter(data.characterName));
        if(data.type == MultiplayerLobbyData::RoomState)
        {
            require(data.trackName.empty() || catalogue().isTrack(data.trackName));
            require(data.aiCount <= MultiplayerController::MaxAICars);
            require(data.aiStrength <= MultiplayerController::MaxAIStrength);
            require(cleanChat(data.playerMessage));
        }
        else
            require(std::isfinite(data.totalTime) && std::isfinite(data.bestTime));
    }

    // What the fields of a lobby message's type say, compared.
    inline bool sameLobbyData(const MultiplayerLobbyData& a, const MultiplayerLobbyData& b)
    {
        if(a.type != b.type || a.characterName != b.characterName)
            return false;
        if(a.type == MultiplayerLobbyData::RoomState)
            return a.isReady == b.isReady && a.playerMessage == b.playerMessage && a.trackName == b.trackName &&
                   a.aiCount == b.aiCount && a.aiStrength == b.aiStrength && a.lapsCount == b.lapsCount;
        return a.totalTime == b.totalTime && a.bestTime == b.bestTime;
    }

    inline bool sameStartInfo(const MultiplayerSessionStartInfo& a, const MultiplayerSessionStartInfo& b)
    {
        return a.humanNames == b.humanNames && a.localGridIndex == b.localGridIndex && a.isHost == b.isHost &&
               a.aiCharacters == b.aiCharacters && a.playerCharacters == b.playerCharacters &&
               a.trackName == b.trackName && a.aiStrength == b.aiStrength && a.lapsCount == b.lapsCount;
    }

    // The race settings and characters of session start data the game takes.
    inline void checkStartData(const MultiplayerSessionStartInfo& info)
    {
        require(info.playerCharacters.size() <= MultiplayerController::RoomPlaces);
        for(const auto& [name, character] : info.playerCharacters)
            require(cleanName(name) && !character.empty() && knownCharacter(character));
        require(info.aiCharacters.size() <= MultiplayerController::MaxAICars);
        for(const std::string& character : info.aiCharacters)
            require(!character.empty() && knownCharacter(character));
        require(catalogue().isTrack(info.trackName));
        require(info.aiStrength <= MultiplayerController::MaxAIStrength);
        require(info.lapsCount >= MultiplayerController::MinLaps && info.lapsCount <= MultiplayerController::MaxLaps);
    }
}
