#include "SampleHud.h"

#include "SampleLoading.h"

#include "writers/PFWriter.h"
#include "writers/STRWriter.h"

namespace SampleHud
{
    namespace
    {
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

    const std::vector<Picture>& pictures()
    {
        static const std::vector<Picture> list = makeList();
        return list;
    }

    std::array<int, 3> colourOf(const std::string& folder, const std::string& file)
    {
        for(const Picture& p : pictures())
        {
            if(p.folder == folder && p.file == file)
                return p.rgb;
        }
        return {-1, -1, -1};
    }

    std::vector<std::pair<std::string, std::string>> startLightRegions()
    {
        const std::string whole = STRWriter::list({"0", "0", "255", "255"});
        const std::string left = STRWriter::list({"40", "40", "200", "200"});
        const std::string centre = STRWriter::list({"240", "40", "400", "200"});
        const std::string right = STRWriter::list({"440", "40", "600", "200"});
        std::vector<std::pair<std::string, std::string>> keys;
        for(const char* stage : {"ready", "set", "go"})
        {
            for(const auto& [side, region] : {std::make_pair("left", left), std::make_pair("centre", centre),
                                              std::make_pair("right", right)})
            {
                // The set stage has no centre keys of its own.
                if(std::string(stage) == "set" && std::string(side) == "centre")
                    continue;
                const std::string light = std::string(stage) + " " + side;
                keys.emplace_back(light + " texture region", whole);
                keys.emplace_back(light + " screen region", region);
            }
        }
        return keys;
    }

    void add(PFWriter& data)
    {
        for(const Picture& p : pictures())
            data.addFile(p.folder, p.file, SampleLoading::flatPicture(p.file, p.rgb));
    }
}
