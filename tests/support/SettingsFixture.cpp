/*
 * Collects scrambled INI texts in an archive writer and writes and reopens "store.pf" only when
 * archive() is asked for after a pack.
 */
#include "support/SettingsFixture.h"

#include "state/PFLoader.h"
#include "state/STRLoader.h"
#include "writers/PFWriter.h"
#include "writers/STRWriter.h"

struct SettingsFixture::Files
{
    PFWriter writer;
    PFLoader loader;
    bool dirty = true;
};

void SettingsFixture::pack(const std::string& folder, const std::string& fileName, const std::string& iniText)
{
    if(!mFiles)
        mFiles = std::make_shared<Files>();
    mFiles->writer.addFile(folder, fileName, STRWriter::scramble(iniText, STRLoader::getKey()));
    mFiles->dirty = true;
}

const PFLoader& SettingsFixture::archive()
{
    if(!mFiles)
        mFiles = std::make_shared<Files>();
    // Set by every pack, so the archive is written once however many files were packed before it
    // is read.
    if(mFiles->dirty)
    {
        mDir.open(mFiles->loader, "store.pf", mFiles->writer);
        mFiles->dirty = false;
    }
    return mFiles->loader;
}
