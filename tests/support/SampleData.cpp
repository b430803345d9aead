/*
 * Writes the whole sample data set into one temporary directory on the first call, throwing if
 * that fails, and returns the same directory on every call.
 */
#include "support/SampleData.h"

#include "SampleWorld.h"
#include "state/STRLoader.h"

#include <stdexcept>

const ArchiveDir& sampleDataDir()
{
    static ArchiveDir dir;
    static const bool written = [] {
        std::string error;
        if(!SampleWorld::write(dir.file(""), STRLoader::getKey(), error))
            throw std::runtime_error("cannot write the sample data: " + error);
        return true;
    }();
    (void)written;
    return dir;
}
