/*
 * Builds track files in an archive writer and, on open, writes them as "data.pf" into the game
 * data folder, which the game state uses as its user directory, then has the game state read its
 * archives and choose the race.
 */
#include "support/TrackFixture.h"

#include "SampleWorld.h"

TrackFixture::TrackFixture() : mData({"gameshell.pf", "store.pf"})
{
    mArchive.addFile("", "readme.txt", "track files of a test");
    state.mUserDir = mData.path();
}

std::string TrackFixture::folderOf(const std::string& track)
{
    for(const SampleWorld::Track& t : SampleWorld::tracks())
        if(t.id == track)
            return "data/tracks/" + t.folder;
    // An unknown track id maps to this folder rather than failing.
    return "data/tracks/unknown";
}

void TrackFixture::addFile(const std::string& track, const std::string& subfolder, const std::string& name,
                           const std::string& bytes)
{
    addArchiveFile(folderOf(track) + (subfolder.empty() ? "" : "/" + subfolder), name, bytes);
}

void TrackFixture::addArchiveFile(const std::string& folder, const std::string& name, const std::string& bytes)
{
    mArchive.addFile(folder, name, bytes);
}

GameState& TrackFixture::open(const std::string& track, AIStrength strength)
{
    mData.dir().write("data.pf", mArchive);
    state.initOriginalData();
    state.setRaceParameters(track, strength);
    return state;
}
