/*
 * Builds the front-end menu pictures and writes them into the gameshell archive's data/gameshell
 * folder. files() names every file with the Look it is drawn in, keeping only the first entry of
 * any repeated name. makeList gives each file a colour in that order, and draw paints a 24-bit BMP
 * from the colour and the look. pictures() holds that list from its first call, and colourOf looks
 * a colour up by file name. bandColour, carFigure and iconOf are the rules that draw and files()
 * use for strips, statistics bars and character icons.
 */
#include "SampleMenus.h"

#include "SamplePictures.h"
#include "SampleWorld.h"

#include "writers/PFWriter.h"
#include "writers/PictureWriter.h"

#include <algorithm>
#include <cstdlib>

namespace SampleMenus
{
    namespace
    {
        using SamplePictures::argbOf;

        std::string numbered(const std::string& prefix, unsigned int index, const std::string& suffix)
        {
            // For example, ("line", 3, ".bmp") gives "line3.bmp".
            return prefix + std::to_string(index) + suffix;
        }

        // Files by the looks they need, before colours are given.
        std::vector<std::pair<std::string, Look>> files()
        {
            std::vector<std::pair<std::string, Look>> list = {{"cursor.bmp", Look::GreenFrame}};
            for(const char* file : {"session.bmp", "up.bmp", "down.bmp", "sb_up.bmp", "sb_down.bmp", "stickbox.bmp"})
                list.push_back({file, Look::Flat});
            for(unsigned int i = 1; i <= 12; ++i)
                list.push_back({numbered("line", i, ".bmp"), Look::Flat});
            for(unsigned int i = 1; i <= 12; ++i)
                list.push_back({numbered("r_line", i, ".bmp"), Look::Flat});
            for(const char* file : {"up_m.bmp", "down_m.bmp", "mtickbox.bmp"})
                list.push_back({file, Look::Flat});
            for(const char* file : {"single.bmp", "champ.bmp", "time.bmp", "desert.bmp", "speedway.bmp", "track.bmp",
                                    "mount.bmp", "mines.bmp", "alpine.bmp", "city.bmp", "underg.bmp", "stunt.bmp",
                                    "luge.bmp", "fox2.bmp", "fox1.bmp", "wart.bmp", "heave.bmp", "pickup.bmp",
                                    "sabre.bmp", "orc.bmp", "skeeto.bmp", "truck.bmp", "option.bmp", "race.bmp",
                                    "exit.bmp"})
                list.push_back({file, Look::Strip});

            // "em.bmp" is the splash's (SampleLoading).
            for(const char* file : {"pb.bmp", "bg.bmp", "tmga.bmp", "tmgb.bmp", "endchamp.bmp", "fruit.bmp",
                                    "name_bge.bmp"})
                list.push_back({file, Look::Flat});
            for(unsigned int i = 0; i < 12; ++i)
                list.push_back({numbered("track", i, ".bmp"), Look::Flat});
            for(const char* file : {"car0_1.bmp", "car1_0.bmp", "car5_0.bmp", "car3_0.bmp", "car2_0.bmp",
                                    "car4_0.bmp", "car6_0.bmp"})
                list.push_back({file, Look::Flat});
            for(unsigned int i = 0; i < 7; ++i)
                list.push_back({numbered("carst", i, ".bmp"), Look::Figures});
            for(size_t c = 0; c < SampleWorld::characters().size(); ++c)
            {
                // Character c goes with car c / 4 and slot c % 4. Character 25 gives "6_1", so its
                // picture is car6_1.bmp; character 5 gets char1_1.bmp, char1_1s.bmp and the icon
                // car1_1s.bmp.
                const std::string numbers = std::to_string(c / 4) + "_" + std::to_string(c % 4);
                // Characters of cars 6 and up are shown by their car's picture.
                list.push_back({(c / 4 > 5 ? "car" : "char") + numbers + ".bmp", Look::Flat});
                list.push_back({"char" + numbers + "s.bmp", Look::Flat});
                list.push_back({iconOf(c), Look::BlackFrame});
            }
            for(const char* fruit : {"apple", "banana", "orange", "sberry", "tangelo", "peach", "passion"})
            {
                list.push_back({std::string(fruit) + ".bmp", Look::Flat});
                list.push_back({std::string(fruit) + "+.bmp", Look::Flat});
            }
            list.push_back({"cherries.bmp", Look::Flat});
            list.push_back({"cherry+.bmp", Look::Flat});
            using Group = std::pair<const char*, unsigned int>;
            for(const auto& [fruit, count] : {Group{"papaya", 7}, Group{"mango", 7}, Group{"rberry", 8}})
            {
                for(unsigned int i = 0; i < count; ++i)
                    list.push_back({numbered(fruit, i, ".bmp"), Look::Flat});
                list.push_back({std::string(fruit) + "+.bmp", Look::Flat});
            }
            list.push_back({"brussel.bmp", Look::Flat});
            list.push_back({"brussel+.bmp", Look::Flat});
            for(unsigned int i = 0; i < 12; ++i)
                list.push_back({numbered("grid", i, ".bmp"), Look::Flat});
            for(const char* file : {"exitsign.bmp", "1st.bmp", "2nd.bmp", "3rd.bmp"})
                list.push_back({file, Look::Flat});
            // The lobby room: its background and the four lamps of a player row.
            list.push_back({"m_chat.bmp", Look::Flat});
            for(unsigned int i = 0; i < 4; ++i)
                list.push_back({numbered("chatbut", i, ".bmp"), Look::LampFrame});
            // The supercar's picture is also its characters' (car6_0.bmp): one file.
            std::vector<std::pair<std::string, Look>> once;
            // A quadratic scan that keeps the first entry of each name, with that entry's Look;
            // later repeats are dropped.
            for(const auto& entry : list)
            {
                const auto same = [&](const auto& other) { return other.first == entry.first; };
                if(std::none_of(once.begin(), once.end(), same))
                    once.push_back(entry);
            }
            return once;
        }

        bool near(const std::array<int, 3>& a, const std::array<int, 3>& b)
        {
            // Two colours count as taken when every channel differs by less than 20.
            return std::abs(a[0] - b[0]) < 20 && std::abs(a[1] - b[1]) < 20 && std::abs(a[2] - b[2]) < 20;
        }

        // Colours far from each other, from black (no channel below 60) and from
        // pure green, each bright enough (a channel of 150 or more) that the
        // darkest band of a strip is not keyed out.
        std::vector<Picture> makeList()
        {
            std::vector<Picture> list;
            // k runs on across all files, so a value rejected or used for one file is never tried
            // again for the next.
            unsigned int k = 0;
            for(const auto& [file, look] : files())
            {
                std::array<int, 3> rgb;
                const auto taken = [&](const Picture& p) { return near(p.rgb, rgb); };
                do
                {
                    // Channels stay within 60 to 255, 60 to 252 and 60 to 250. k = 0 gives {60,
                    // 91, 137}, which is rejected since no channel reaches 150; k = 1 gives {157,
                    // 148, 97}, so cursor.bmp, the first file, gets that colour.
                    rgb = {60 + int((k * 97u) % 196u), 60 + int((k * 57u + 31u) % 193u),
                           60 + int((k * 151u + 77u) % 191u)};
                    ++k;
                } while(std::max({rgb[0], rgb[1], rgb[2]}) < 150 || std::any_of(list.begin(), list.end(), taken));
                list.push_back({file, rgb, look});
            }
            return list;
        }

        std::string draw(const Picture& p)
        {
            const auto frame = [](uint32_t x, uint32_t y) {
                // True within FrameWidth pixels of any of the four edges.
                return x < FrameWidth || y < FrameWidth || x >= Side - FrameWidth || y >= Side - FrameWidth;
            };
            switch(p.look)
            {
            case Look::Flat:
                return PictureWriter::bmp24(Side, Side, [&](uint32_t, uint32_t) { return argbOf(p.rgb); });
            case Look::GreenFrame:
                return PictureWriter::bmp24(Side, Side, [&](uint32_t x, uint32_t y) {
                    // An opaque, pure green border around the picture's own colour.
                    return frame(x, y) ? 0xFF00FF00u : argbOf(p.rgb);
                });
            case Look::BlackFrame:
                return PictureWriter::bmp24(Side, Side, [&](uint32_t x, uint32_t y) {
                    return frame(x, y) ? 0xFF000000u : argbOf(p.rgb);
                });
            case Look::LampFrame:
                return PictureWriter::bmp24(Side, Side, [&](uint32_t x, uint32_t y) {
                    // The lamp frame has its own fixed border colour, distinct from the green and
                    // black frames.
                    return frame(x, y) ? 0xFFFF007Cu : argbOf(p.rgb);
                });
            case Look::Figures:
                // Statistics picture i belongs to car i (carSmallFiles in the menu's order is not
                // the file order, so the figures follow the file's number).
                return PictureWriter::bmp24(Side, Side, [&](uint32_t x, uint32_t y) {
                    const uint32_t row = y / 4, inRow = y % 4;
                    // The car number is the sixth character of the file name, as in carst3.bmp.
                    const unsigned int car = unsigned(p.file[5] - '0');
                    const bool bar = row < 7 && (inRow == 1 || inRow == 2) && x < 4 + carFigure(car, row) * 27 / 10;
                    return bar ? 0xFFF0F0F0u : argbOf(p.rgb);
                });
            case Look::Strip:
                return PictureWriter::bmp24(Side, Side, [&](uint32_t x, uint32_t y) {
                    // Black side columns; between them, each quarter of the height is a band
                    // darkened by bandColour.
                    return x < FrameWidth || x >= Side - FrameWidth ? 0xFF000000u
                                                                    : argbOf(bandColour(p.rgb, y / (Side / 4)));
                });
            }
            // Reached only for a Look value that no case names; returns an empty string.
            return {};
        }
    }

    const std::vector<Picture>& pictures()
    {
        static const std::vector<Picture> list = makeList();
        return list;
    }

    std::array<int, 3> colourOf(const std::string& file)
    {
        // A linear search by name alone; returns {-1, -1, -1} when no picture has that name.
        for(const Picture& p : pictures())
        {
            if(p.file == file)
                return p.rgb;
        }
        return {-1, -1, -1};
    }

    std::array<int, 3> bandColour(const std::array<int, 3>& rgb, unsigned int band)
    {
        // Each band is 20 percent darker: band 0 is the colour itself and band 3 keeps 40 percent,
        // so {157, 148, 97} becomes {62, 59, 38}.
        const int percent = 100 - 20 * int(band);
        return {rgb[0] * percent / 100, rgb[1] * percent / 100, rgb[2] * percent / 100};
    }

    unsigned int carFigure(unsigned int car, unsigned int row)
    {
        // The result is always 3 to 10, since the remainder runs from 0 to 7.
        return 3 + (car * 3 + row * 5) % 8;
    }

    std::string iconOf(size_t characterIndex)
    {
        // Character 9 goes with car 2, slot 1, and gives car2_1s.bmp.
        return "car" + std::to_string(characterIndex / 4) + "_" + std::to_string(characterIndex % 4) + "s.bmp";
    }

    void add(PFWriter& gameshell)
    {
        // Every picture goes into one folder, keyed by file name alone, so files() must leave no
        // repeated names.
        for(const Picture& p : pictures())
            gameshell.addFile("data/gameshell", p.file, draw(p));
    }
}
