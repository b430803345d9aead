// The made-up pictures of the menus in "gameshell.pf" (folder "data/gameshell"):
// cursor, widget pictures, control strips, backgrounds, track, car and character
// pictures, character icons, trophies, grid places, exit sign and podium. Each
// is one flat colour of its own, so that one pixel of a screenshot names the
// picture: this is the manifest. Keyed pictures have a frame in their key
// colour (green for the cursor, black for controls and icons, purple-red for the
// lobby room's lamps) that the game
// makes transparent; the control strips darken band by band (normal, over,
// pressed, inactive) so the band shown can be told too.
#pragma once

#include <array>
#include <string>
#include <vector>

class PFWriter;

namespace SampleMenus
{
    constexpr unsigned int Side = 32;        // every picture is Side x Side
    constexpr unsigned int FrameWidth = 3;   // the key-coloured frame of keyed pictures

    enum class Look
    {
        Flat,         // one colour
        GreenFrame,   // one colour inside a frame of pure green
        BlackFrame,   // one colour inside a frame of black
        Strip,        // four bands of the colour, each darker, black at the left and right edges
        Figures,      // a car's seven figures (mass to stability) as white bars on the colour;
                      // the two middle rows are a gap between bars
        LampFrame     // one colour inside a frame of the lobby lamps' key colour (255, 0, 124)
    };

    struct Picture
    {
        std::string file;   // in "data/gameshell"
        std::array<int, 3> rgb;
        Look look;
    };

    // Every picture, in the order they are written.
    const std::vector<Picture>& pictures();
    // The colour of a file (band 0 of a strip); {-1, -1, -1} when the set has none.
    std::array<int, 3> colourOf(const std::string& file);
    // Band 0 to 3 of a strip's colour.
    std::array<int, 3> bandColour(const std::array<int, 3>& rgb, unsigned int band);

    // Figure 0 to 10 of a car (0 to 6) for row 0 to 6 of its statistics picture.
    unsigned int carFigure(unsigned int car, unsigned int row);

    // The icon of the sample world's character i: "carX_Ys.bmp" with X = i / 4, Y = i % 4.
    std::string iconOf(size_t characterIndex);

    void add(PFWriter& gameshell);
}
