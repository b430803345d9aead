// Player names end up as settings sections ("<name> parameters"), list items,
// overlay text and log lines. The characters that would break those syntaxes
// ([ ] { } , = and control characters, line breaks included) are refused when
// typed and stripped when a name arrives from a file or a peer; blanks around a
// name are dropped when it is stored.
// Chat lines follow a rule of their own (sanitizeChatText, below): they are
// text, never stored, and keep those characters.
// Inline, so that the network protocol code and kw-lobby keep the same rules
// without linking the game state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

inline bool isPlayerNameCharacter(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x20 && u != 0x7F && !std::strchr("[]{},=", c);
}

inline std::string sanitizePlayerName(const std::string& name)
{
    std::string clean;
    for(char c : name)
    {
        if(isPlayerNameCharacter(c))
            clean += c;
    }
    // The settings reader drops blanks around section names and values, so a name
    // kept with them would not find its own section after the next start.
    const size_t first = clean.find_first_not_of(' ');
    if(first == std::string::npos)
        return std::string();
    return clean.substr(first, clean.find_last_not_of(' ') - first + 1);
}

// Chat lines (the lobby room's and the race's) are text, not names: nothing
// stores them in a settings file, so they keep what was typed, commas,
// brackets, "=" and quotes included. Only what cannot stand on one line of
// text goes: control characters (C0, DEL and C1), the line and paragraph
// separators, and bytes that are not UTF-8 (a broken or overlong sequence, a
// surrogate, a code past U+10FFFF). A line keeps at most MaxChatCharacters
// characters (not bytes). Cleaned when sent and again when received.
inline constexpr size_t MaxChatCharacters = 50;

inline std::string sanitizeChatText(const std::string& text)
{
    std::string clean;
    size_t characters = 0;
    size_t i = 0;
    while(i < text.size() && characters < MaxChatCharacters)
    {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        uint32_t code = 0;
        if(lead < 0x80)
            length = 1, code = lead;
        else if(lead >= 0xC2 && lead <= 0xDF)
            length = 2, code = lead & 0x1Fu;
        else if(lead >= 0xE0 && lead <= 0xEF)
            length = 3, code = lead & 0x0Fu;
        else if(lead >= 0xF0 && lead <= 0xF4)
            length = 4, code = lead & 0x07u;
        for(size_t k = 1; k < length; ++k)
        {
            const unsigned char next = i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
            if((next & 0xC0) != 0x80)
            {
                length = 0;
                break;
            }
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong forms and surrogates are no characters either.
        const bool valid = length == 1 || length == 2 ||
                           (length == 3 && code >= 0x800 && (code < 0xD800 || code > 0xDFFF)) ||
                           (length == 4 && code >= 0x10000 && code <= 0x10FFFF);
        if(length == 0 || !valid)
        {
            // The byte that opens nothing goes; what follows is read afresh.
            ++i;
            continue;
        }
        const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029;
        if(!control)
        {
            clean.append(text, i, length);
            ++characters;
        }
        i += length;
    }
    return clean;
}
