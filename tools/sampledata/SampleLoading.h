// The made-up pictures of the loading screens: the splash, the two backgrounds,
// the progress bar's pieces, the four strength badges, the championship strips
// and every track's loading picture and title. Each is one flat colour of its
// own, so that one pixel of a screenshot names the picture it shows.
#pragma once

#include <array>
#include <string>
#include <vector>

class PFWriter;

namespace SampleLoading
{
    struct Picture
    {
        std::string archive;   // "data.pf" or "gameshell.pf"
        std::string folder;
        std::string file;
        std::array<int, 3> rgb;
    };

    // Every picture, in the order they are written.
    const std::vector<Picture>& pictures();
    // The colour of folder/file; {-1, -1, -1} when the set has no such picture.
    std::array<int, 3> colourOf(const std::string& folder, const std::string& file);

    // One flat colour, as the file's type wants it: ".tex" 32 x 32, ".bmp" 64 x 48, else a 64 x 32 Targa.
    std::string flatPicture(const std::string& file, const std::array<int, 3>& rgb);

    void add(PFWriter& data, PFWriter& gameshell);
}
