// Numbers to text and back, the one way the whole game writes numbers into
// settings files and logs and reads them out again.
#pragma once

#include <cctype>
#include <iomanip>
#include <sstream>
#include <string>

namespace Conversions
{
    // What a default-formatted output stream writes: decimal numbers and
    // enumerations, "1"/"0" for bool, a character as itself.
    template <typename T>
    std::string JxToString(const T& value)
    {
        std::ostringstream out;
        out << value;
        return out.str();
    }

    // Fixed-point with the given decimals, right-aligned in the given width ("1.0").
    inline std::string JxToString(float value, int decimals, int width)
    {
        std::ostringstream out;
        out << std::fixed << std::setprecision(decimals) << std::setw(width) << value;
        return out.str();
    }

    // True only when every character is a digit, "+", "-" or "." and a value
    // could be read. The value is read all the same: "12abc" gives 12 and false,
    // "1.5" read as an integer gives 1 and true, a lone sign gives 0 and false.
    // An empty text gives false and leaves the value as it was.
    template <typename T>
    bool JxFromString(const std::string& text, T& value)
    {
        bool onlyNumberCharacters = true;
        for(char c : text)
        {
            if(!std::isdigit(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
                onlyNumberCharacters = false;
        }
        if(text.empty())
            return false;
        std::istringstream in(text);
        in >> value;
        return onlyNumberCharacters && !in.fail();
    }
}
