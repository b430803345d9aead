// A settings file of the store: the input is the unscrambled text, packed
// scrambled into an archive and parsed the game's way; then the same text as a
// plain INI document. Every key of every section goes through every getter.
#include "FuzzTarget.h"

#include "state/PFLoader.h"
#include "state/STRLoader.h"
#include "state/STRSettings.h"
#include "writers/PFWriter.h"
#include "writers/STRWriter.h"

namespace
{
    // The plain INI parse, without an archive around it.
    class PlainSettings : public STRSettings
    {
    public:
        using STRSettings::loadText;
        using STRSettings::saveText;
    };

    void touchAll(const STRSettings& settings)
    {
        for(const std::string& section : settings.getSectionNames())
            for(const std::string& key : settings.getKeyNames(section))
            {
                bool ok = false;
                settings.getValue(section, key, "");
                settings.getIntValue(section, key, ok);
                settings.getFloatValue(section, key, ok);
                settings.getArray2Value(section, key);
                settings.getArray3Value(section, key, ok);
                settings.getArray4Value(section, key, ok);
                settings.arrayToString(settings.getArrayValue(section, key, ok));
            }
        settings.getIntValue("missing section", "missing key", 7);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    PFWriter archive;
    archive.addFile("data/misc", "fuzz.str", STRWriter::scramble(text, STRLoader::getKey()));
    PFLoader loader;
    if(kwFuzzOpenArchive(loader, archive.build()))
    {
        STRSettings settings;
        settings.parse(loader, "data/misc", "fuzz.str");
        touchAll(settings);
    }

    PlainSettings plain;
    plain.loadText(text);
    touchAll(plain);
    std::string saved;
    plain.saveText(saved);
    return 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    IniText track;
    track.set("version", "3")
        .section("desert track parameters")
        .set("num laps", "3")
        .set("gravity", "-9.81")
        .set("start position", "{1.5,2,-3}")
        .set("fog colour", "{0.1,0.2,0.3,1}")
        .set("scale", "{2,4}")
        .set("characters", STRWriter::list({"frog", "cat", "ghost"}))
        .set("empty", "")
        .section("Other Section")
        .set("Title", "Mixed Case")
        .set("big", "99999999999");
    const std::string odd = "; a comment\r\n[ spaced ]\r\nkey=value\r\nno equals line\r\n[unclosed\r\nx = {,,}\r\n";
    return {track.str(), odd};
}
