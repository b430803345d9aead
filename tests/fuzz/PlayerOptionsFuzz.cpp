// The player's settings as the game state applies them at start-up: the input
// is the unscrambled text of "player.str", written into a scratch user folder
// beside archives that hold the sample catalogue; a fresh game state starts on
// them (options, bindings, the named player's level and trophies), answers
// every binding, takes each player the file names in turn, as the name screen
// does, and saves its settings back.
#include "FuzzTarget.h"

#include "state/DisplaySettings.h"
#include "state/GameState.h"
#include "state/STRLoader.h"
#include "vehicles/KWCarFactory.h"
#include "vehicles/KWPlayerCar.h"
#include "writers/PFWriter.h"
#include "writers/STRWriter.h"
#include "writers/UserFilesWriter.h"

#include "SampleWorld.h"

namespace
{
    const std::string Suffix = " parameters";

    // No window: the stored video options stay as they were read.
    class NoDisplay : public DisplaySettings
    {
    public:
        std::optional<std::string> getVideoMode() const override { return std::nullopt; }
        std::optional<bool> isVSync() const override { return std::nullopt; }
        std::optional<bool> isFullScreen() const override { return std::nullopt; }
    };

    // The archives start-up needs; of the store only the catalogue, which the
    // race parameters read (the other tables would be parsed for every input).
    bool writeArchives()
    {
        for(const char* name : {"data.pf", "gameshell.pf", "store.pf"})
        {
            PFWriter archive;
            archive.addFile("", "readme.txt", name);
            if(std::string(name) == "store.pf")
                archive.addFile("", "kartwell.str",
                                STRWriter::scramble(SampleWorld::kartwellText(), STRLoader::getKey()));
            kwFuzzWriteUserFile(name, archive.build());
        }
        return true;
    }

    int askBindings(const GameState& state)
    {
        int sum = 0;
        for(int i = 0; i <= InputKeyMappingCount; ++i)
        {
            const auto action = static_cast<InputKeyMapping>(i);
            const OIS::KeyCode key = state.getKeyCode(action);
            const int button = state.getMouseID(action);
            sum += state.checkKeyCode(key, action) + button;
            if(button >= 0)
                sum += state.checkKeyCode(static_cast<OIS::MouseButtonID>(button), action);
        }
        return sum;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kwFuzzQuietEngine();
    static const bool ready = writeArchives();
    (void)ready;
    kwFuzzWriteUserFile("player.str", STRWriter::scramble(std::string(reinterpret_cast<const char*>(data), size),
                                                          STRLoader::getKey()));

    NoDisplay display;
    GameState state{KWCarFactory()};
    state.mUserDir = kwFuzzUserDir();
    state.mSafeRun = size % 2 == 1;
    state.setDisplaySettings(&display);
    state.initOriginalData();
    if(!state.mOriginalDataFound)
        return 0;
    int sum = askBindings(state) + static_cast<int>(state.getAICountInRace());
    for(const std::string& section : state.getSTRPlayerSettings().getSectionNames())
    {
        if(section.size() <= Suffix.size() || section.compare(section.size() - Suffix.size(), Suffix.size(), Suffix))
            continue;
        state.mPlayerName = section.substr(0, section.size() - Suffix.size());
        state.loadPlayerData();
        sum += state.mPlayerData.mLevel + static_cast<int>(state.mPlayerData.mFruit.size());
    }
    state.savePlayerData();
    return sum == -12345 ? 1 : 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    IniText ini;
    ini.set("player name", "Racer")
        .set("track choice", "speedway track")
        .set("character choice", "cyber")
        .set("num opponents", "7")
        .set("resolution", "1024 x 768")
        .set("vsync", "1")
        .set("fullscreen", "0")
        .set("shadows", "0")
        .set("gamma", "1.4")
        .set("sound fx volume", "5")
        .set("sound cd volume", "12")
        .set("transmission", "0")
        .set("input", "1")
        .set("camera setting", "3")
        .set("key mappers", STRWriter::list({"200", "208", "203", "205", "30", "44"}))
        .set("key mappers 2", STRWriter::list({"16", "", "-1", "4294967295"}))
        .set("mouse mappers", STRWriter::list({"-1", "-1", "0", "1", "7", "8"}));
    UserFilesWriter::addPlayerProgress(ini, "Racer", "2", {true, false, true});
    UserFilesWriter::addPlayerProgress(ini, "zazidovad", "0", {});
    return {ini.str(), "input = 7\r\nplayer name = \r\n[ parameters]\r\nLevel = -99999999999\r\nfruit = {1,\r\n"};
}
