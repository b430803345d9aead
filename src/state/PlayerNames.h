// Player names end up as settings sections ("<name> parameters"), list items,
// overlay text and log lines. The characters that would break those syntaxes
// ([ ] { } , = and control characters, line breaks included) are refused when
// typed and stripped when a name arrives from a file or a peer; blanks around a
// name are dropped when it is stored.
// Inline, so that the network protocol code and kw-lobby keep the same rule
// without linking the game state.
#pragma once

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
