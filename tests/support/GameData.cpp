#include "support/GameData.h"

#include "SampleWorld.h"
#include "state/STRLoader.h"
#include "writers/PFWriter.h"
#include "writers/STRWriter.h"

GameData::GameData(const std::vector<std::string>& archives)
{
    const unsigned char key = STRLoader::getKey();
    for(const std::string& name : archives)
    {
        PFWriter archive;
        archive.addFile("", "readme.txt", name);
        if(name == "store.pf")
        {
            archive.addFile("", "kartwell.str", STRWriter::scramble(SampleWorld::kartwellText(), key));
            archive.addFile("data/misc", "racecrud.str", STRWriter::scramble(SampleWorld::racecrudText(), key));
            archive.addFile("data/misc", "racetimes.str", STRWriter::scramble(SampleWorld::racetimesText(), key));
            archive.addFile("data/gamestructure", "hiscores.str", STRWriter::scramble(SampleWorld::hiscoresText(), key));
        }
        mDir.write(name, archive);
    }
}

void GameData::writePlayerSettings(const std::string& iniText) const
{
    mDir.write("player.str", STRWriter::scramble(iniText, STRLoader::getKey()));
}
