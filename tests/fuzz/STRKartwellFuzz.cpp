// The content catalogue "kartwell.str": the input is its unscrambled text,
// packed into the store's root folder and read the game's way. Every id that
// has a section is asked what a race asks of it (title, folders, laps, music,
// fog, colours, finish camera, car and characters), and then chosen as the
// race's track at two strengths, which lights the sky with the player's gamma.
#include "FuzzTarget.h"

#include "state/GameState.h"
#include "state/PFLoader.h"
#include "state/STRKartwell.h"
#include "state/STRLoader.h"
#include "vehicles/KWCarFactory.h"
#include "writers/PFWriter.h"
#include "writers/STRWriter.h"

#include "SampleWorld.h"

namespace
{
    const std::string Suffix = " parameters";

    float ask(const STRKartwell& catalogue, const std::string& id)
    {
        float sum = static_cast<float>(catalogue.getTrackTitle(id).size() + catalogue.getBaseDir(id).size() +
                                       catalogue.getExclusionFile(id).size() + catalogue.getLapsCount(id) +
                                       catalogue.getCDTrack(id) + catalogue.getCarFromCharacter(id).size() +
                                       catalogue.getBaseCarFromCar(id).size() + catalogue.getDataSubDir(id).size() +
                                       catalogue.getCharactersByBaseCar(id).size());
        const std::pair<float, float> fog = catalogue.getFogStartEnd(id);
        sum += fog.first + fog.second;
        for(const Ogre::ColourValue& colour : {catalogue.getTrackSkyColor(id), catalogue.getTrackTimeTrialColor(id),
                                               catalogue.getTrackAmbientColor(id)})
            sum += colour.r + colour.g + colour.b + colour.a;
        const Ogre::Vector3 camera = catalogue.getFinishCameraPos(id);
        return sum + camera.x + camera.y + camera.z;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static GameState state{KWCarFactory()};
    const std::string text(reinterpret_cast<const char*>(data), size);
    PFWriter archive;
    archive.addFile("", "kartwell.str", STRWriter::scramble(text, STRLoader::getKey()));
    PFLoader store;
    if(!kwFuzzOpenArchive(store, archive.build()))
        return 0;
    STRKartwell& catalogue = state.getSTRKartwell();
    catalogue.parse(store);

    float sum = ask(catalogue, "an id without a section");
    state.setGamma(static_cast<float>(size % 30) / 10.0f);
    for(const std::string& section : catalogue.getSectionNames())
    {
        if(section.size() < Suffix.size() || section.compare(section.size() - Suffix.size(), Suffix.size(), Suffix))
            continue;
        const std::string id = section.substr(0, section.size() - Suffix.size());
        sum += ask(catalogue, id);
        for(AIStrength strength : {Novice, Expert})
        {
            state.setRaceParameters(id, strength);
            sum += state.getSkyColour().r + static_cast<float>(state.mLapsCount + state.isAITrack());
        }
    }
    return sum == 1.0e30f ? 1 : 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    IniText odd;
    odd.section("odd track parameters")
        .set("num laps", "-3")
        .set("cd track", "99999999999")
        .set("fog start", "nan")
        .set("fog stop", "1e39")
        .set("sky colour", "{300,-20}")
        .set("timetrial lap colour", "{a,b,c}")
        .set("ambient red", "inf")
        .set("finish camera pos", "{1,2}")
        .set("base directory", "\\\\\\")
        .section("odd car parameters")
        .set("base car", "unknown")
        .set("data subdirectory", "");
    return {SampleWorld::kartwellText(), odd.str()};
}
