#include "state/DisplayText.h"

namespace
{
    // Length of the sequence a lead byte opens, 0 for a byte that opens none
    // (a continuation byte, an overlong lead C0/C1, or beyond U+10FFFF).
    size_t sequenceLength(unsigned char lead)
    {
        if(lead < 0x80)
            return 1;
        if(lead >= 0xC2 && lead <= 0xDF)
            return 2;
        if(lead >= 0xE0 && lead <= 0xEF)
            return 3;
        if(lead >= 0xF0 && lead <= 0xF4)
            return 4;
        return 0;
    }
}

std::string toDisplayText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while(i < text.size())
    {
        size_t length = sequenceLength(static_cast<unsigned char>(text[i]));
        for(size_t k = 1; k < length; ++k)
        {
            if(i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                length = 0;
        }
        if(length == 0)
        {
            out += '?';
            ++i;
            continue;
        }
        out.append(text, i, length);
        i += length;
    }
    return out;
}
