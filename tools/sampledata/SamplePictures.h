// What the sample data's lists of flat-coloured pictures share: one colour per
// picture, found by folder and file. SampleHud and SampleLoading keep their
// lists; the tests ask them for a picture's colour. A lookup walks the list.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace SamplePictures
{
    // The colour of folder/file in a list whose entries carry folder, file and
    // rgb; {-1, -1, -1} when the list has no such picture.
    template <class Picture>
    std::array<int, 3> colourOf(const std::vector<Picture>& list, const std::string& folder, const std::string& file)
    {
        for(const Picture& p : list)
        {
            if(p.folder == folder && p.file == file)
                return p.rgb;
        }
        return {-1, -1, -1};
    }

    // An opaque 0xAARRGGBB pixel of that colour.
    inline uint32_t argbOf(const std::array<int, 3>& rgb)
    {
        return 0xFF000000u | (uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | uint32_t(rgb[2]);
    }
}
