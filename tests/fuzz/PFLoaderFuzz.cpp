// The entry table of a packed archive: init, every listed file, look-ups along
// names the table holds and some it does not, each file through its bounded view.
#include "FuzzTarget.h"

#include "state/FileView.h"
#include "state/PFLoader.h"
#include "writers/PFWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PFLoader loader;
    if(!kwFuzzOpenArchive(loader, std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    for(const PFLoader::FileInfo& file : loader.listFiles())
    {
        const size_t slash = file.mPath.rfind('/');
        const std::string folder = slash == std::string::npos ? "" : file.mPath.substr(0, slash);
        const std::string name = slash == std::string::npos ? file.mPath : file.mPath.substr(slash + 1);
        FileView view(loader, folder, name);  // reads the file's bytes, bounded by the archive
    }
    uint32_t size32 = 0;
    loader.findFile("data/tracks/desert/graphst", "laptrack.lpf", size32);
    loader.findFile("", "missing", size32);
    return 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    PFWriter flat;
    flat.addFile("", "kartwell.str", "[desert track]\r\nnum laps = 3\r\n");
    PFWriter nested;
    nested.addFile("data/tracks/desert/graphst", "laptrack.lpf", std::string(64, 'x'));
    nested.addFile("data/tracks/desert/graphst", "terrain.txt", "0 sand\n");
    nested.addFile("data/misc", "arrow.de2", std::string(16, '\0'));
    nested.addFolder("data/empty");
    return {flat.build(), nested.build()};
}
