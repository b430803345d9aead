/*
 * Lists the loading screen pictures with their archive, folder, file and flat colour, and writes
 * them. pictures() builds the list once from a fixed head, three championship strips cut from the
 * Slices table, and two entries per SampleWorld track. add writes each picture into the data or
 * gameshell writer named by its archive. flatPicture picks size and format from the file name's
 * ending and also serves SampleHud's flat pictures.
 */
#include "SampleLoading.h"

#include "SamplePictures.h"
#include "SampleWorld.h"

#include "writers/PFWriter.h"
#include "writers/PictureWriter.h"
#include "writers/TEXWriter.h"

namespace SampleLoading
{
    namespace
    {
        // The tracks of the championship strips, left to right, with their colour;
        // a dark slice has a quarter of it.
        struct Slice
        {
            const char* name;
            std::array<int, 3> rgb;
        };
        // Order matters: a strip of n slices uses the first n entries.
        const Slice Slices[] = {
            {"desert", {240, 190, 80}},      {"speedway", {160, 160, 200}}, {"dam", {60, 150, 220}},
            {"mountain forest", {40, 170, 70}}, {"mineshaft", {170, 110, 60}}, {"alpine", {220, 240, 255}},
            {"city", {220, 60, 170}},        {"nutopia", {150, 230, 60}},
        };

        std::array<int, 3> quarter(const std::array<int, 3>& c)
        {
            // Integer division rounds down: desert's {240, 190, 80} becomes {60, 47, 20}.
            return {c[0] / 4, c[1] / 4, c[2] / 4};
        }

        void addStrip(std::vector<Picture>& list, const char* folder, unsigned int count)
        {
            // count must not exceed the eight slices; all the dark files of a strip are listed
            // before all the light ones.
            for(unsigned int i = 0; i < count; ++i)
                list.push_back({"data.pf", folder, std::string(Slices[i].name) + "-dark.tga", quarter(Slices[i].rgb)});
            for(unsigned int i = 0; i < count; ++i)
                list.push_back({"data.pf", folder, std::string(Slices[i].name) + "-light.tga", Slices[i].rgb});
        }

        std::vector<Picture> makeList()
        {
            std::vector<Picture> list = {
                {"gameshell.pf", "data/gameshell", "em.bmp", {200, 170, 40}},
                {"data.pf", "data/misc/loading", "background.tga", {30, 50, 110}},
                {"data.pf", "data/misc/loading/interface", "background.tga", {90, 30, 100}},
                {"data.pf", "data/misc/loading", "end.tga", {255, 255, 255}},
                {"data.pf", "data/misc/loading", "middle.tga", {250, 120, 0}},
                {"data.pf", "data/misc/loading", "easy-english.tga", {60, 200, 60}},
                {"data.pf", "data/misc/loading", "medium-english.tga", {60, 110, 240}},
                {"data.pf", "data/misc/loading", "hard-english.tga", {240, 150, 20}},
                {"data.pf", "data/misc/loading", "insane-english.tga", {200, 20, 20}},
            };
            // Strips of 3, 5 and 8 slices, each in its own folder, so their file names repeat
            // without clashing.
            addStrip(list, "data/misc/loading/thirds", 3);
            addStrip(list, "data/misc/loading/fifths", 5);
            addStrip(list, "data/misc/loading/eighths", 8);
            // Every track's picture and title: steps of a colour wheel of their own.
            int step = 0;
            for(const SampleWorld::Track& track : SampleWorld::tracks())
            {
                const std::string folder = "data/tracks/" + track.folder + "/misc/loading";
                // Each further track moves every channel by a fixed step; the second track's
                // picture gets {39, 185, 102} and its title {230, 84, 231}.
                list.push_back({"data.pf", folder, "loading.tga", {20 + 19 * step, 200 - 15 * step, 90 + 12 * step}});
                list.push_back({"data.pf", folder, "text-english.tga", {250 - 20 * step, 70 + 14 * step, 240 - 9 * step}});
                ++step;
            }
            return list;
        }

    }

    std::string flatPicture(const std::string& file, const std::array<int, 3>& rgb)
    {
        const uint32_t argb = SamplePictures::argbOf(rgb);
        const auto flat = [argb](uint32_t, uint32_t) { return argb; };
        const auto endsWith = [&file](const char* ending) {
            // Only names longer than four characters are checked, so a bare ".tex" falls through
            // to a Targa.
            return file.size() > 4 && file.compare(file.size() - 4, 4, ending) == 0;
        };
        if(endsWith(".tex"))
            return TEXWriter::paint32(32, 32, flat);
        // For example, "em.bmp" becomes a 64 x 48 bitmap and "end.tga" a 64 x 32 Targa.
        return endsWith(".bmp") ? PictureWriter::bmp24(64, 48, flat) : PictureWriter::tga32(64, 32, flat);
    }

    const std::vector<Picture>& pictures()
    {
        static const std::vector<Picture> list = makeList();
        return list;
    }

    std::array<int, 3> colourOf(const std::string& folder, const std::string& file)
    {
        return SamplePictures::colourOf(pictures(), folder, file);
    }

    void add(PFWriter& data, PFWriter& gameshell)
    {
        // Any archive other than "gameshell.pf" goes to the data writer.
        for(const Picture& p : pictures())
            (p.archive == "gameshell.pf" ? gameshell : data).addFile(p.folder, p.file, flatPicture(p.file, p.rgb));
    }
}
