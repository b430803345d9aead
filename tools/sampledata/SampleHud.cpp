/*
 * Builds the race display's pictures and the settings values that point into them, and writes the
 * pictures into a PFWriter. pictures() keeps one list, made on first use. add walks that list in
 * order: it draws three files by name (dashboard, tachometer, font), and every other file becomes
 * one flat colour through SampleLoading::flatPicture. The tachometer's lamp, needle and digit
 * boxes are painted at the same 0 to 255 coordinates that dashParameters writes. speedDigitColour
 * and glyphColour give the colours the painted digits and glyphs carry, so a picture and its
 * parameters must change together.
 */
#include "SampleHud.h"

#include "SampleLoading.h"
#include "SamplePictures.h"

#include "writers/PFWriter.h"
#include "writers/PictureWriter.h"
#include "writers/STRWriter.h"
#include "writers/TEXWriter.h"

#include <cstdint>

namespace SampleHud
{
    namespace
    {
        // Folder, file and colour of each picture; add draws them in this order, and three of the
        // files are matched by name against the constants below.
        std::vector<Picture> makeList()
        {
            return {
                {"data/misc/cheats", "sticky_m_4.tex", {250, 80, 200}},
                {"data/misc/cheats", "spider_m_4.tex", {120, 40, 160}},
                {"data/misc/cheats", "icbm_m_4.tex", {250, 40, 40}},
                {"data/misc/cheats", "apollo_m_4.tex", {200, 200, 230}},
                {"data/misc/cheats", "lunar_m_4.tex", {170, 170, 120}},
                {"data/misc/cheats", "jump_m_4.tex", {60, 220, 220}},
                {"data/misc/cheats", "hover_m_4.tex", {90, 140, 250}},
                {"data/misc/cheats", "glider_m_4.tex", {250, 250, 120}},
                // Red for ready, amber for set, green for go; the set stage's
                // centre light is the ready stage's.
                {"data/misc/startlights", "ready_left_m_2.tex", {220, 30, 30}},
                {"data/misc/startlights", "ready_centre_m_2.tex", {200, 20, 70}},
                {"data/misc/startlights", "ready_right_m_2.tex", {240, 60, 20}},
                {"data/misc/startlights", "set_left_m_2.tex", {250, 170, 0}},
                {"data/misc/startlights", "set_right_m_2.tex", {230, 140, 30}},
                {"data/misc/startlights", "go_left_m_2.tex", {20, 220, 60}},
                {"data/misc/startlights", "go_centre_m_2.tex", {50, 240, 20}},
                {"data/misc/startlights", "go_right_m_2.tex", {10, 200, 110}},
                // The defaults of a character without dash parameters.
                {"data/misc/dashes", "max_dash.tga", {70, 70, 80}},
                {"data/misc/dashes", "max_m_3.tex", {100, 60, 30}},
                {"data/misc/tachos", "frantic_1024x768_m_1.tex", {30, 30, 30}},
                {"data/misc", "font_set_1_m_1.tex", {255, 230, 0}},
                {"data/misc", "paused_bg.tga", {245, 245, 245}},
                {"data/misc", "1_m_1.tex", {255, 200, 0}},
                {"data/misc", "2_m_1.tex", {190, 190, 200}},
                {"data/misc", "3_m_1.tex", {180, 100, 40}},
                {"data/misc", "4_m_1.tex", {80, 110, 160}},
            };
        }
    }

    namespace
    {
        // add compares each picture's file with these names to choose its drawing, so they must
        // match entries of makeList exactly.
        const char* const DashFile = "max_dash.tga";
        const char* const TachoFile = "frantic_1024x768_m_1.tex";
        const char* const FontFile = "font_set_1_m_1.tex";
        // Side in pixels of the tachometer and font pictures; units() scales by it.
        constexpr uint32_t PictureSize = 128;

        using SamplePictures::argbOf;

        // Where a pixel's middle lies in the 0 to 255 units of the dash parameters.
        float units(uint32_t pixel)
        {
            // The half pixel samples each pixel at its centre: pixel 0 maps to 0.5 * 255 / 128,
            // about 1.0, and pixel 127 to about 254.0.
            return (static_cast<float>(pixel) + 0.5f) * 255.0f / static_cast<float>(PictureSize);
        }

        // The position strip lies over the top of the dashboard (1/1.8 of its
        // height), drawn before it: there the dashboard's picture is clear.
        std::string dashPicture(const std::array<int, 3>& rgb)
        {
            const uint32_t argb = argbOf(rgb);
            // The first 20 of the 36 rows (20 / 36 = 1 / 1.8) keep their colour, but masking with
            // 0xFFFFFF gives them an alpha of zero; the remaining rows stay opaque.
            return PictureWriter::tga32(64, 36, [argb](uint32_t, uint32_t y) { return y < 20 ? argb & 0xFFFFFFu : argb; });
        }

        // The dial fills the picture; the lamps, the needle and the digit column
        // stand right of it, in the regions dashParameters names.
        std::string tachoPicture(const std::array<int, 3>& dial)
        {
            // Colours of lamps 0, 1 and 2 in that order, the lamps whose rev ranges dashParameters
            // sets to 3000, 6000 and 8000.
            static const std::array<int, 3> lamps[] = {{40, 220, 40}, {240, 180, 0}, {230, 30, 30}};
            return TEXWriter::paint32(PictureSize, PictureSize, [&dial](uint32_t x, uint32_t y) {
                const float u = units(x), v = units(y);
                // Ten cells 24 units high from v = 5. For pixel row 20, v = 20.5 * 255 / 128,
                // about 40.8, and (40.8 - 5) / 24 truncates to 1, so that row shows digit 1's
                // colour. The column lies right of the lamps and the needle, so testing it first
                // hides neither.
                if(u >= 215.0f && u < 250.0f && v >= 5.0f && v < 245.0f)
                    return argbOf(speedDigitColour(static_cast<unsigned int>((v - 5.0f) / 24.0f)));
                for(int i = 0; i < 3; ++i)
                {
                    // Lamp i spans v from 5 + 25 i to 25 + 25 i, the same box dashParameters
                    // writes as tacho 1 lights i; lamp 2 ends at v 75.
                    if(u >= 165.0f && u < 205.0f && v >= 5.0f + 25.0f * i && v < 25.0f + 25.0f * i)
                        return argbOf(lamps[i]);
                }
                // The box of needle texture region 1 (u 170 to 200, v 90 to 250); it starts below
                // the last lamp, so the two never overlap.
                if(u >= 170.0f && u < 200.0f && v >= 90.0f && v < 250.0f)
                    return argbOf({240, 60, 20});
                // Everything not claimed above is the dial's own colour.
                return argbOf(dial);
            });
        }

        // Cells 37/255 wide and 0.238 high: digits 0 to 5 in the first row, 6 to
        // 9 and "/" in the second, "-", ":", "r" and "n" in the third.
        std::string fontPicture()
        {
            return TEXWriter::paint32(PictureSize, PictureSize, [](uint32_t x, uint32_t y) {
                // For pixel x = 70, units is about 140.4, and 140.4 / 37 truncates to column 3;
                // the largest units value, about 254, gives column 6, which no glyph uses.
                const int column = static_cast<int>(units(x) / 37.0f);
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(PictureSize);
                // Rows split at steps of about 0.238 of the height; row 3 holds no glyphs and
                // stays black.
                const int row = v < 0.2385f ? 0 : v < 0.4765f ? 1 : v < 0.7145f ? 2 : 3;
                // Row 0 columns 0 to 5 and row 1 columns 0 to 3 carry digits 0 to 9 in
                // glyphColour's colours. Row 1 column 4 and row 2 columns 0 to 3 share one grey,
                // and every other cell is black.
                if(row == 0 && column < 6)
                    return argbOf(glyphColour(static_cast<unsigned int>(column)));
                if(row == 1 && column < 4)
                    return argbOf(glyphColour(static_cast<unsigned int>(column + 6)));
                if((row == 1 && column == 4) || (row == 2 && column < 4))
                    return argbOf({200, 200, 200});
                return argbOf({0, 0, 0});
            });
        }
    }

    // The fixed keys come first, then three keys per lamp; each region is written as
    // STRWriter::list formats its four or eight numbers.
    std::vector<std::pair<std::string, std::string>> dashParameters()
    {
        // Turns string literals into the vector that STRWriter::list takes.
        const auto list = [](std::initializer_list<const char*> items) {
            return STRWriter::list(std::vector<std::string>(items.begin(), items.end()));
        };
        std::vector<std::pair<std::string, std::string>> keys = {
            {"tacho texture region 1", list({"0", "0", "160", "160"})},
            {"num tacho lights", "3"},
            {"speed digit hundreds 1", list({"560", "454", "572", "474"})},
            {"speed digit tens 1", list({"574", "454", "586", "474"})},
            {"speed digit units 1", list({"588", "454", "600", "474"})},
            {"speed digit texture 1", list({"215", "5", "250", "24"})},
            {"needle centre 1 x", "584"},
            {"needle centre 1 y", "428"},
            {"needle offset 1", "4"},
            {"needle width top 1", "2"},
            {"needle width bottom 1", "6"},
            {"needle size 1", "36"},
            {"needle texture region 1", list({"170", "90", "200", "90", "200", "250", "200", "250"})},
            {"revs zero angle", "245"},
            {"revs 10k delta angle", "-225"},
        };
        const char* const revs[] = {"3000", "6000", "8000"};
        for(int i = 0; i < 3; ++i)
        {
            const std::string index = std::to_string(i);
            // Screen boxes are 24 wide at a pitch of 30: lamp 0 spans 540 to 564 and lamp 2 spans
            // 600 to 624, all from 384 to 394.
            const int left = 540 + 30 * i;
            keys.emplace_back("tacho 1 lights screen " + index,
                              list({std::to_string(left).c_str(), "384", std::to_string(left + 24).c_str(), "394"}));
            // The same box that tachoPicture paints for lamp i, so lamp 1 reads 165, 30, 205, 50.
            keys.emplace_back("tacho 1 lights " + index, list({"165", std::to_string(5 + 25 * i).c_str(), "205",
                                                               std::to_string(25 + 25 * i).c_str()}));
            keys.emplace_back("tacho rev range " + index, revs[i]);
        }
        return keys;
    }

    std::array<int, 3> speedDigitColour(unsigned int digit)
    {
        // Digits above 9 are clamped to 9. Red and green move linearly with the digit, so every
        // digit differs: 0 gives {20, 240, 200} and 9 gives {227, 60, 200}.
        const int d = static_cast<int>(digit > 9 ? 9 : digit);
        return {20 + 23 * d, 240 - 20 * d, 200};
    }

    std::array<int, 3> glyphColour(unsigned int digit)
    {
        static const std::array<int, 3> colours[] = {
            {255, 230, 0}, {0, 230, 255},   {255, 0, 200},   {0, 255, 0},     {255, 120, 0},
            {120, 0, 255}, {0, 120, 255},   {255, 0, 0},     {150, 255, 150}, {255, 150, 150},
        };
        // Clamped like speedDigitColour, so any index above 9 returns the tenth colour.
        return colours[digit > 9 ? 9 : digit];
    }

    const std::vector<Picture>& pictures()
    {
        // Built once on the first call and reused, so every caller sees the same list in the same
        // order.
        static const std::vector<Picture> list = makeList();
        return list;
    }

    std::array<int, 3> colourOf(const std::string& folder, const std::string& file)
    {
        // Searches only this set's pictures, not those of the loading screens.
        return SamplePictures::colourOf(pictures(), folder, file);
    }

    std::vector<std::pair<std::string, std::string>> startLightRegions()
    {
        // Each light uses the whole texture. The three screen boxes are 160 wide, at x 40, 240 and
        // 440, all from y 40 to 200.
        const std::string whole = STRWriter::list({"0", "0", "255", "255"});
        const std::string left = STRWriter::list({"40", "40", "200", "200"});
        const std::string centre = STRWriter::list({"240", "40", "400", "200"});
        const std::string right = STRWriter::list({"440", "40", "600", "200"});
        std::vector<std::pair<std::string, std::string>> keys;
        // Ready and go give three lights each and set gives two: 8 lights and 16 keys, one pair
        // for each start light file of makeList.
        for(const char* stage : {"ready", "set", "go"})
        {
            for(const auto& [side, region] : {std::make_pair("left", left), std::make_pair("centre", centre),
                                              std::make_pair("right", right)})
            {
                // The set stage has no centre keys of its own.
                if(std::string(stage) == "set" && std::string(side) == "centre")
                    continue;
                const std::string light = std::string(stage) + " " + side;
                // Two keys per light: its texture region first, then its screen region.
                keys.emplace_back(light + " texture region", whole);
                keys.emplace_back(light + " screen region", region);
            }
        }
        return keys;
    }

    // Files not named by one of the three constants fall through to a flat picture, whose format
    // SampleLoading chooses from the file's ending.
    void add(PFWriter& data)
    {
        for(const Picture& p : pictures())
        {
            if(p.file == DashFile)
                data.addFile(p.folder, p.file, dashPicture(p.rgb));
            else if(p.file == TachoFile)
                data.addFile(p.folder, p.file, tachoPicture(p.rgb));
            else if(p.file == FontFile)
                data.addFile(p.folder, p.file, fontPicture());
            else
                data.addFile(p.folder, p.file, SampleLoading::flatPicture(p.file, p.rgb));
        }
    }
}
