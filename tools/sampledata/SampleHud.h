// The made-up pictures of the race display: the cheat icons, the nine start
// lights, the dashboard, position strip and tachometer of the default
// character, the dashboard font, the paused panel and the four finish signs,
// plus where the start lights stand and the characters' dash parameters. Each
// picture is one flat colour of its own, so that one pixel of a screenshot names
// the picture it shows; on the tachometer picture (the dial, three rev lamps,
// the needle and a column of speed digits) and the dashboard font (a grid of
// glyph cells) every part and every glyph has a flat colour of its own.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

class PFWriter;

namespace SampleHud
{
    struct Picture
    {
        std::string folder;   // in "data.pf"
        std::string file;
        std::array<int, 3> rgb;
    };

    // Every picture, in the order they are written.
    const std::vector<Picture>& pictures();
    // The colour of folder/file; {-1, -1, -1} when the set has no such picture.
    std::array<int, 3> colourOf(const std::string& folder, const std::string& file);

    // The texture and screen region keys of the start lights ("on-grid
    // parameters" of racecrud.str), values as the settings file writes them.
    // Screen regions are in half the 640 x 480 design space, shifted a quarter of
    // the width: the lights stand in a row across the top of the screen.
    std::vector<std::pair<std::string, std::string>> startLightRegions();

    // The dash parameters every sample character shares ("<id> dash
    // parameters" of racecrud.str), values as the settings file writes them: a
    // tachometer picture region, three rev lamps lit above 3000, 6000 and 8000
    // rpm, the speed digits in a row at the tachometer's bottom and a needle.
    std::vector<std::pair<std::string, std::string>> dashParameters();
    // The colour of speed digit d (0 to 9) on the tachometer picture, and of the
    // dash font's glyph of digit d.
    std::array<int, 3> speedDigitColour(unsigned int digit);
    std::array<int, 3> glyphColour(unsigned int digit);

    void add(PFWriter& data);
}
