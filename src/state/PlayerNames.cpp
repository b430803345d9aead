#include "state/PlayerNames.h"

#include <cstring>

bool isPlayerNameCharacter(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x20 && u != 0x7F && !std::strchr("[]{},=", c);
}

std::string sanitizePlayerName(const std::string& name)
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
