// The sample-data maker writes archives the game's readers open, with a
// catalogue that holds what the game's fixed tables expect.
#include "SampleLoading.h"
#include "SampleWorld.h"

#include "state/PFLoader.h"
#include "state/STRKartwell.h"
#include "state/STRLoader.h"
#include "state/STRSettings.h"
#include "support/SampleData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

TEST(SampleDataTest, ArchivesOpenAndHoldTheirFiles)
{
    // Each case is an archive, a folder inside it (empty for the root) and a file that must be
    // there and non-empty.
    const struct
    {
        const char* archive;
        const char* folder;
        const char* file;
    } cases[] = {
        {"store.pf", "", "kartwell.str"},
        {"store.pf", "data/misc", "racecrud.str"},
        {"store.pf", "data/misc", "racetimes.str"},
        {"store.pf", "data/gamestructure", "hiscores.str"},
        {"data.pf", "", "readme.txt"},
        {"gameshell.pf", "", "readme.txt"},
        {"patch.pf", "data/tracks/desert", "english.blah"},
        {"patch.pf", "data/gameshell/bios/twitch", "english.blah"},
    };
    for(const auto& c : cases)
    {
        PFLoader archive;
        ASSERT_TRUE(archive.init(c.archive, sampleDataDir().path())) << c.archive;
        EXPECT_GT(archive.getFileSize(c.folder, c.file), 0u) << c.archive << " " << c.folder << "/" << c.file;
    }
    // The music lies beside the archives and is checked only by the Ogg capture pattern at its
    // start.
    for(const char* music : {"track_0.ogg", "track_1.ogg", "track_10.ogg"})
        EXPECT_EQ("OggS", sampleDataDir().read(music).substr(0, 4)) << music;
}

TEST(SampleDataTest, CatalogueDescribesEveryListedId)
{
    PFLoader store;
    ASSERT_TRUE(store.init("store.pf", sampleDataDir().path()));
    STRKartwell catalogue;
    catalogue.parse(store);

    const auto tracks = catalogue.getArrayValue("", "available tracks");
    const auto cars = catalogue.getArrayValue("", "available cars");
    const auto characters = catalogue.getArrayValue("", "available characters");
    // The order of the menus' track pictures.
    EXPECT_EQ((std::vector<std::string>{"desert track", "speedway track", "dam", "mountain forest track", "mineshaft",
                                        "alpine track", "city track", "nutopia track", "stunt track", "luge track",
                                        "Vededadaz2 track", "Vededadaz1 track"}),
              tracks);
    EXPECT_EQ(7u, cars.size());
    EXPECT_GE(characters.size(), 32u) << "the grid picks characters by indexes up to 31";

    for(const std::string& track : tracks)
    {
        // A title equal to the id would mean no title was set for that track.
        EXPECT_NE(track, catalogue.getTrackTitle(track));
        EXPECT_FALSE(catalogue.getBaseDir(track).empty()) << track;
        // The CD track number links each track to a music file, which must exist and be non-empty.
        EXPECT_NE(0u, catalogue.getCDTrack(track)) << track;
        EXPECT_FALSE(sampleDataDir().read("track_" + std::to_string(catalogue.getCDTrack(track)) + ".ogg").empty()) << track;
    }
    for(const std::string& car : cars)
    {
        EXPECT_FALSE(catalogue.getCarTitle(car).empty()) << car;
        EXPECT_FALSE(catalogue.getDataSubDir(car).empty()) << car;
    }
    // What the menus offer a new player: the first track, car and driver (the
    // race e2e scripts take them), never every entry of a list.
    const auto level = [&](const std::string& id) {
        // Reads "difficulty available" from "<id> parameters". A missing key counts as 0, so an
        // entry without it is offered from the first level.
        return catalogue.getIntValue(id + " parameters", "difficulty available", 0);
    };
    EXPECT_EQ(0, level(tracks.front()));
    EXPECT_EQ(0, level(cars.front()));
    // The "frantic" entry is checked the same way as the first track and car.
    EXPECT_EQ(0, level("frantic"));
    // At least one track and at least one car must sit above level 1.
    for(const auto* list : {&tracks, &cars})
        EXPECT_TRUE(std::any_of(list->begin(), list->end(), [&](const std::string& id) { return level(id) > 1; }))
            << "some entry is hidden at the first level";

    size_t driving = 0;
    for(const std::string& car : cars)
        driving += catalogue.getCharactersByBaseCar(car).size();
    // Summing the characters listed under each available car must give exactly the number of
    // listed characters.
    EXPECT_EQ(characters.size(), driving) << "every character drives one of the available cars";

    STRSettings hiscores;
    hiscores.parse(store, "data/gamestructure", "hiscores.str");
    // The desert track's hiscore table is full: ten entries and ten lap times.
    EXPECT_EQ(10, hiscores.getIntValue("desert track parameters", "Number of Entries"));
    EXPECT_EQ(10u, hiscores.getArrayValue("desert track parameters", "lap times").size());
}

TEST(SampleDataTest, LoadingPicturesLieWhereTheScreensLookAndDifferInColour)
{
    PFLoader store, data, gameshell;
    ASSERT_TRUE(store.init("store.pf", sampleDataDir().path()));
    ASSERT_TRUE(data.init("data.pf", sampleDataDir().path()));
    ASSERT_TRUE(gameshell.init("gameshell.pf", sampleDataDir().path()));
    STRKartwell catalogue;
    catalogue.parse(store);

    // insert reports false on a repeated colour, so no two pictures across all tracks may share
    // one.
    std::set<std::array<int, 3>> trackColours;
    for(const std::string& track : catalogue.getArrayValue("", "available tracks"))
    {
        const std::string folder = "data/tracks/" + catalogue.getBaseDir(track) + "/misc/loading";
        for(const char* file : {"loading.tga", "text-english.tga"})
        {
            EXPECT_GT(data.getFileSize(folder, file), 0u) << folder << "/" << file;
            EXPECT_TRUE(trackColours.insert(SampleLoading::colourOf(folder, file)).second) << folder << "/" << file;
        }
    }
    for(const SampleLoading::Picture& p : SampleLoading::pictures())
        EXPECT_GT((p.archive == "gameshell.pf" ? gameshell : data).getFileSize(p.folder, p.file), 0u) << p.file;
}
