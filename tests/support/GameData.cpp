/*
 * Writes each named archive with a readme.txt whose text is the archive's own name. store.pf also
 * gets the sample world's store, given the loader's key, and player.str is scrambled with that
 * same key.
 */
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
            SampleWorld::addStore(archive, key);
        mDir.write(name, archive);
    }
}

void GameData::writePlayerSettings(const std::string& iniText) const
{
    mDir.write("player.str", STRWriter::scramble(iniText, STRLoader::getKey()));
}
