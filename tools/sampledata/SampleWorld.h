// The made-up world that lets the game start and race without the older game's
// data: a content catalogue, hiscore and lap-time tables, archives and music.
// Every name and number here is our own; only the content ids are the ones the
// game's fixed tables expect. Grows with every format the game learns to read.
#pragma once

#include <string>
#include <vector>

class PFWriter;

namespace SampleWorld
{
    struct Track
    {
        std::string id;          // content id, as the game's tables name it
        std::string title;       // display name
        std::string folder;      // folder under "data/tracks"
        unsigned int laps;
        unsigned int music;      // "cd track": plays "track_<music>.ogg"
        float fogStart, fogStop;
        int sky[3];
        int timeTrialColour[3];
        float ambient[3];
        unsigned int level;      // "difficulty available": the player level that offers it
    };

    struct Car
    {
        std::string id;
        std::string folder;      // folder under "data/cars"
        unsigned int level;
    };

    struct Character
    {
        std::string id;
        std::string car;
        unsigned int level;
    };

    const std::vector<Track>& tracks();            // "available tracks" first, in the menus' order
    unsigned int championshipTrackCount();          // the first N of tracks() are "available tracks"
    const std::vector<Car>& cars();                 // "available cars", in order
    const std::vector<Character>& characters();     // "available characters", in order

    // Tarnwick's hot lap of the first track, in seconds: slower than the computer
    // driver laps it, so a race the computer drives for the player wins a trophy.
    constexpr float FirstHotLap = 60.0f;

    // Unscrambled texts of the settings files.
    std::string kartwellText();
    std::string racetimesText();
    std::string hiscoresText();
    std::string racecrudText();

    // The settings files of "store.pf": the catalogue (kartwell, or the sample
    // one), the race tables (racecrud, or the sample one), hiscores and every
    // car's parameter files.
    void addStore(PFWriter& store, unsigned char settingsKey, const std::string& kartwell,
                  const std::string& racecrud);
    void addStore(PFWriter& store, unsigned char settingsKey, const std::string& kartwell);
    void addStore(PFWriter& store, unsigned char settingsKey);

    // Writes data.pf, gameshell.pf, store.pf and the music files into outDir
    // (which must exist). On failure returns false and says why in error.
    bool write(const std::string& outDir, unsigned char settingsKey, std::string& error);
}
