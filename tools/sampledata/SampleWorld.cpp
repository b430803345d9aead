/*
 * Builds a self-contained sample data set from three fixed tables. tracks(), cars() and
 * characters() are function-local statics filled on first call, and the text builders turn them
 * into INI settings: the catalogue, lap times, hiscores and race HUD tables. addStore scrambles
 * these texts with the settings key into the store archive. write fills four archives through the
 * other sample modules, saves them in the order store, patch, data, gameshell, and then writes one
 * Ogg tune for each distinct music number. Reordering or resizing a table changes the ids, levels
 * and indices that every builder derives from it.
 */
#include "SampleWorld.h"

#include "SampleCars.h"
#include "SampleHud.h"
#include "SampleLoading.h"
#include "SampleMenus.h"
#include "SampleModels.h"
#include "SampleSounds.h"
#include "SampleTexts.h"
#include "SampleTrack.h"
#include "SampleVideos.h"

#include "writers/OggWriter.h"
#include "writers/PFWriter.h"
#include "writers/STRWriter.h"
#include "writers/UserFilesWriter.h"

#include <set>
#include <sstream>

namespace SampleWorld
{
    namespace
    {
        // Uses default stream formatting, six significant digits without trailing zeros: 300.0f
        // gives "300", 0.45f gives "0.45", and 48.25f * 1.2f gives "57.9".
        std::string number(float value)
        {
            std::ostringstream out;
            out << value;
            return out.str();
        }

        // The red, green and blue components in that order, each a decimal integer, joined by
        // STRWriter::list.
        std::string colour(const int (&c)[3])
        {
            return STRWriter::list({std::to_string(c[0]), std::to_string(c[1]), std::to_string(c[2])});
        }

        std::string joined(const std::vector<std::string>& items)
        {
            return STRWriter::list(items);
        }

        // error is only assigned on failure, so a chain of writes keeps the message of the first
        // one that fails.
        bool writeArchive(const PFWriter& archive, const std::string& path, std::string& error)
        {
            if(archive.writeFile(path))
                return true;
            error = "cannot write " + path;
            return false;
        }
    }

    const std::vector<Track>& tracks()
    {
        // Braced in Track's field order: id, title, folder, laps, music, fog start and stop, sky,
        // time-trial colour, ambient, level. The first twelve form the championship. The
        // thirteenth reuses music 2 and is left out of "available tracks", but it still gets its
        // own parameters section and hiscore table.
        static const std::vector<Track> list = {
            {"desert track", "Sandglass Loop", "desert", 3, 1, 300.0f, 1500.0f, {233, 201, 133}, {255, 255, 255}, {0.5f, 0.45f, 0.4f}, 0},
            {"speedway track", "Ring Road", "speedway", 5, 2, 400.0f, 2000.0f, {150, 190, 235}, {255, 255, 0}, {0.45f, 0.45f, 0.5f}, 0},
            {"dam", "Spillway", "dam", 3, 3, 250.0f, 1200.0f, {170, 200, 220}, {255, 255, 255}, {0.4f, 0.4f, 0.45f}, 0},
            {"mountain forest track", "Pine Switchbacks", "mountainforest", 3, 4, 200.0f, 1000.0f, {140, 180, 160}, {255, 255, 255}, {0.35f, 0.4f, 0.35f}, 1},
            {"mineshaft", "Deep Seam", "mineshaft", 3, 5, 100.0f, 700.0f, {40, 30, 30}, {255, 200, 0}, {0.3f, 0.25f, 0.25f}, 1},
            {"alpine track", "Snowline", "alpine", 3, 6, 300.0f, 1400.0f, {220, 230, 245}, {0, 0, 0}, {0.55f, 0.55f, 0.6f}, 2},
            {"city track", "Night Market", "city", 3, 7, 250.0f, 1100.0f, {30, 30, 70}, {255, 255, 255}, {0.3f, 0.3f, 0.4f}, 2},
            {"nutopia track", "Garden Bend", "nutopia", 3, 8, 300.0f, 1300.0f, {180, 220, 170}, {255, 255, 255}, {0.45f, 0.5f, 0.4f}, 3},
            {"stunt track", "Bounce Park", "stunt", 1, 9, 400.0f, 2000.0f, {200, 220, 255}, {255, 255, 255}, {0.5f, 0.5f, 0.5f}, 0},
            {"luge track", "Ice Chute", "luge", 1, 10, 300.0f, 1500.0f, {210, 225, 240}, {255, 255, 255}, {0.5f, 0.5f, 0.55f}, 1},
            {"Vededadaz2 track", "Fox Run", "fox2", 1, 11, 300.0f, 1500.0f, {190, 160, 120}, {255, 255, 255}, {0.5f, 0.45f, 0.4f}, 3},
            {"Vededadaz1 track", "Fox Den", "fox1", 1, 12, 300.0f, 1500.0f, {160, 130, 100}, {255, 255, 255}, {0.45f, 0.4f, 0.35f}, 4},
            {"speedway night track", "Ring Road by Night", "speedwaynight", 5, 2, 200.0f, 1000.0f, {10, 10, 40}, {255, 255, 0}, {0.2f, 0.2f, 0.3f}, 0},
        };
        return list;
    }

    unsigned int championshipTrackCount()
    {
        // Must not exceed tracks().size(), since kartwellText and racetimesText index tracks() up
        // to this count.
        return 12;
    }

    const std::vector<Car>& cars()
    {
        static const std::vector<Car> list = {
            {"feral max", "feral", 0}, {"mustang", "mustang", 0}, {"pickup", "pickup", 0}, {"exotic", "exotic", 1},
            {"orc", "orc", 1}, {"skeeto", "skeeto", 2}, {"supercar", "supercar", 3},
        };
        return list;
    }

    const std::vector<Character>& characters()
    {
        // Built once by a lambda; with the seven entries of cars(), driver i gets car i % 7 and
        // place i / 7. For example, "chuck" at i = 30 gets car 2 ("pickup") and place 4, so level
        // 3. Across the 32 ids this gives level 0 for i 0 to 13, 1 for 14 to 20, 2 for 21 to 27
        // and 3 for 28 to 31.
        static const std::vector<Character> list = [] {
            // The count comes from sizeof, so adding an id here is enough to extend every list
            // derived from characters().
            static const char* ids[] = {
                "frantic", "cyber", "radiation", "zig", "zag", "beryl", "stig", "dodgy",
                "pepper", "colonel", "furnace", "pablo", "dwayne", "massie", "jean", "hemp",
                "hardy", "bill", "upjohn", "bendito", "marl", "yukio", "bimbeau", "miki",
                "rosie", "cinnamon", "crayz", "mad", "max", "driverx", "chuck", "punch",
            };
            std::vector<Character> result;
            // A car's first two drivers from the start, each next one a level later.
            for(size_t i = 0; i < sizeof ids / sizeof ids[0]; ++i)
            {
                const size_t place = i / cars().size();
                result.push_back({ids[i], cars()[i % cars().size()].id, place < 2 ? 0u : unsigned(place - 1)});
            }
            return result;
        }();
        return list;
    }

    std::string kartwellText()
    {
        IniText ini;
        std::vector<std::string> trackIds, carIds, characterIds;
        // The three "available" keys are set before any section opens. Only the first
        // championshipTrackCount() tracks go into that list, while every track gets a parameters
        // section below.
        for(unsigned int i = 0; i < championshipTrackCount(); ++i)
            trackIds.push_back(tracks()[i].id);
        for(const Car& car : cars())
            carIds.push_back(car.id);
        for(const Character& character : characters())
            characterIds.push_back(character.id);
        ini.set("available tracks", joined(trackIds));
        ini.set("available cars", joined(carIds));
        ini.set("available characters", joined(characterIds));

        for(const Track& track : tracks())
        {
            // Folder paths in these values use backslashes, unlike the forward-slash folders
            // passed to PFWriter.
            ini.section(track.id + " parameters")
                .set("english", track.title)
                .set("base directory", "data\\tracks\\" + track.folder)
                .set("num laps", std::to_string(track.laps))
                .set("cd track", std::to_string(track.music))
                .set("fog start", number(track.fogStart))
                .set("fog stop", number(track.fogStop))
                .set("sky colour", colour(track.sky))
                .set("timetrial lap colour", colour(track.timeTrialColour))
                .set("ambient red", number(track.ambient[0]))
                .set("ambient green", number(track.ambient[1]))
                .set("ambient blue", number(track.ambient[2]))
                .set("exclusion file", "exclusion.txt")
                // Beside the finish line, outside the ring's bank: the car crosses before it.
                .set("finish camera pos", "{" + number(SampleModels::RoadRadius + 18.0f) + ",6,0}")
                .set("difficulty available", std::to_string(track.level));
        }
        for(const Car& car : cars())
        {
            ini.section(car.id + " parameters")
                .set("base car", car.id)
                .set("data subdirectory", "data\\cars\\" + car.folder)
                .set("difficulty available", std::to_string(car.level));
        }
        // The position c, not the id, picks the menu icon, so reordering characters() also
        // reassigns icons.
        for(size_t c = 0; c < characters().size(); ++c)
            ini.section(characters()[c].id + " parameters")
                .set("car", characters()[c].car)
                .set("icon", SampleMenus::iconOf(c))
                .set("difficulty available", std::to_string(characters()[c].level));
        // Without it every car's oversteer would be 0.
        ini.section("drive options").set("oversteer", "1");
        // The catalogue keys of the models go in last, after the drive options section.
        SampleModels::addCatalogueKeys(ini);
        return ini.str();
    }

    std::string racetimesText()
    {
        IniText ini;
        for(unsigned int t = 0; t < championshipTrackCount(); ++t)
        {
            const Track& track = tracks()[t];
            // Lap times grow 4 s per track from 40 s, and each run of eight characters repeats the
            // same 0 to 1.75 s spread. The second time listed is 1.2 times the first, so track 2
            // with character 9 gives 48.25 and 57.9.
            const float base = 40.0f + 4.0f * static_cast<float>(t);
            ini.section(track.id + " times");
            for(size_t c = 0; c < characters().size(); ++c)
            {
                const float fast = base + 0.25f * static_cast<float>(c % 8);
                ini.set(characters()[c].id + " lap times", STRWriter::list({number(fast), number(fast * 1.2f)}));
            }
        }
        // Tarnwick's hot laps: on the first eight tracks only, as the trophies have them.
        // The first track's lies within the computer driver's pace there (about 45 s
        // a lap), so a race it drives to the finish wins that track's raspberry.
        ini.section("emergent gun times");
        // Track 0 takes FirstHotLap (60 s); any other track t takes 38 + 4t, which runs from 42 s
        // on track 1 to 66 s on track 7.
        for(unsigned int t = 0; t < 8; ++t)
            ini.set(tracks()[t].id, number(t == 0 ? FirstHotLap : 38.0f + 4.0f * static_cast<float>(t)));
        return ini.str();
    }

    std::string hiscoresText()
    {
        // Ten names for the ten rows of each table; the loop below reads exactly these ten.
        static const char* names[] = {"Ada", "Bram", "Cleo", "Dario", "Esme", "Finn", "Gia", "Hugo", "Ines", "Jory"};
        IniText ini;
        for(const Track& track : tracks())
        {
            std::vector<UserFilesWriter::HiscoreEntry> entries;
            // Row i gets 45 + 1.5i + laps seconds, so a three-lap track ranges from 48 to 61.5.
            // Each row takes character (3i) % 32, which is every third one from 0 to 27.
            for(size_t i = 0; i < 10; ++i)
                entries.push_back({names[i],
                                   number(45.0f + 1.5f * static_cast<float>(i) + static_cast<float>(track.laps)),
                                   characters()[(i * 3) % characters().size()].id});
            UserFilesWriter::addHiscoreTable(ini, track.id, entries);
        }
        return ini.str();
    }

    std::string racecrudText()
    {
        IniText ini;
        // A slow start: a player (or a test) sees each stage for a while.
        ini.section("on-grid parameters")
            .set("ready left start", "5.0")
            .set("set left start", "6.5")
            .set("go left start", "8.0")
            .set("go left length", "6.0");
        // These keys go into the "on-grid parameters" section opened above, because no new section
        // starts in between.
        for(const auto& [key, value] : SampleHud::startLightRegions())
            ini.set(key, value);
        for(const Character& character : characters())
        {
            ini.section(character.id + " dash parameters");
            // Every character gets an identical dash section with the same key and value pairs.
            for(const auto& [key, value] : SampleHud::dashParameters())
                ini.set(key, value);
        }
        return ini.str();
    }

    void addStore(PFWriter& store, unsigned char settingsKey, const std::string& kartwell)
    {
        // Supplies the generated race tables; a caller with its own racecrud text uses the
        // four-argument form instead.
        addStore(store, settingsKey, kartwell, racecrudText());
    }

    void addStore(PFWriter& store, unsigned char settingsKey, const std::string& kartwell, const std::string& racecrud)
    {
        // Only the catalogue and race tables can come from the caller. Lap times and hiscores are
        // always regenerated here, and all texts are scrambled with the same settingsKey.
        store.addFile("", "kartwell.str", STRWriter::scramble(kartwell, settingsKey));
        store.addFile("data/misc", "racecrud.str", STRWriter::scramble(racecrud, settingsKey));
        store.addFile("data/misc", "racetimes.str", STRWriter::scramble(racetimesText(), settingsKey));
        store.addFile("data/gamestructure", "hiscores.str", STRWriter::scramble(hiscoresText(), settingsKey));
        SampleCars::add(store, settingsKey);
    }

    void addStore(PFWriter& store, unsigned char settingsKey)
    {
        // Supplies the generated catalogue; the three-argument form then adds the sample race
        // tables.
        addStore(store, settingsKey, kartwellText());
    }

    bool write(const std::string& outDir, unsigned char settingsKey, std::string& error)
    {
        // The same readme goes to the root of all four archives.
        const std::string readme = "Made-up sample data of Kartwell Vavura: flat colours and simple tones.\n";

        PFWriter store;
        store.addFile("", "readme.txt", readme);
        addStore(store, settingsKey);

        PFWriter data;
        data.addFile("", "readme.txt", readme);
        // Adds a folder for every track, including the night track that is missing from the
        // championship list.
        for(const Track& track : tracks())
            data.addFolder("data/tracks/" + track.folder);
        for(const Car& car : cars())
            data.addFolder("data/cars/" + car.folder);

        PFWriter gameshell;
        gameshell.addFile("", "readme.txt", readme);
        gameshell.addFolder("data/gameshell");

        SampleModels::add(data);
        SampleTrack::add(data);
        // Sounds and loading screens write into both data.pf and gameshell.pf, hence the two
        // archive arguments.
        SampleSounds::add(data, gameshell);
        SampleVideos::add(gameshell);
        SampleLoading::add(data, gameshell);
        SampleMenus::add(gameshell);
        SampleHud::add(data);

        PFWriter patch;
        patch.addFile("", "readme.txt", readme);
        SampleTexts::add(patch);

        // Short-circuits at the first failure: archives already written stay on disk, and no music
        // is written.
        if(!writeArchive(store, outDir + "/store.pf", error) ||
           !writeArchive(patch, outDir + "/patch.pf", error) ||
           !writeArchive(data, outDir + "/data.pf", error) ||
           !writeArchive(gameshell, outDir + "/gameshell.pf", error))
            return false;

        // The set drops the repeated music 2 of the night track and sorts the numbers. Together
        // with the 0 that is always included, this yields thirteen files, track_0.ogg to
        // track_12.ogg.
        std::set<unsigned int> music{0};
        for(const Track& track : tracks())
            music.insert(track.music);
        // Inside this loop, number is the music number and hides the number() helper; each tune is
        // 3 s at 22050 Hz, made from that number.
        for(unsigned int number : music)
        {
            const std::string path = outDir + "/track_" + std::to_string(number) + ".ogg";
            if(!OggWriter::writeFile(path, OggWriter::makeTune(number, 3.0f, 22050), 22050))
            {
                error = "cannot write " + path;
                return false;
            }
        }
        return true;
    }
}
