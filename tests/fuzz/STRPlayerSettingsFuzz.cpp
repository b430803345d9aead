// The player's own "player.str": the input is its unscrambled text, written
// scrambled into a scratch user folder and read the way the game reads it, then
// every key through the typed getters, then saved back.
#include "FuzzTarget.h"

#include "state/PFLoader.h"
#include "state/STRLoader.h"
#include "state/STRPlayerSettings.h"
#include "writers/STRWriter.h"
#include "writers/UserFilesWriter.h"

// The input is scrambled with the game's key, so that the parser's unscramble step gives back the
// fuzz text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kwFuzzQuietEngine();
    const std::string text(reinterpret_cast<const char*>(data), size);
    kwFuzzWriteUserFile("player.str", STRWriter::scramble(text, STRLoader::getKey()));

    STRPlayerSettings settings;
    settings.parse(kwFuzzUserDir());
    // Every key of every section is read through each typed getter; the results are thrown away,
    // and only crashes and overruns count.
    for(const std::string& section : settings.getSectionNames())
        for(const std::string& key : settings.getKeyNames(section))
        {
            bool ok = false;
            settings.getValue(section, key, "");
            settings.getIntValue(section, key, ok);
            settings.getFloatValue(section, key, ok);
            settings.getArray3Value(section, key, ok);
            settings.getArrayValue(section, key, ok);
        }
    // Fills save's inputs from the parsed text: the name falls back to "Player", and the key
    // mappers come from the input's list.
    STRPlayerSettings::GlobalData global;
    global.mPlayerName = settings.getValue("", "player name", "Player");
    global.mKeyMappers = settings.getArrayValue("", "key mappers");
    STRPlayerSettings::PlayerData player;
    // The section comes from playerSection applied to a name read from the input, so the input
    // decides which section is read; 0 is the default passed.
    player.mLevel = settings.getIntValue(STRPlayerSettings::playerSection(global.mPlayerName), "Level", 0);
    settings.save(kwFuzzUserDir(), global, player);
    return 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    IniText ini;
    ini.set("player name", "Racer")
        .set("track choice", "desert track")
        .set("num opponents", "11")
        .set("gamma", "1.2")
        .set("sound fx volume", "9")
        .set("key mappers", STRWriter::list({"200", "208", "203", "205"}))
        .set("mouse mappers", "{}");
    UserFilesWriter::addPlayerProgress(ini, "Racer", "2", {true, false, true});
    // The second seed has an empty player name, a section named only " parameters", a level far
    // beyond int range and an unclosed fruit list.
    return {ini.str(), "player name = \r\n[ parameters]\r\nLevel = -99999999999\r\nfruit = {1,\r\n"};
}
