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
    return clean;
}
