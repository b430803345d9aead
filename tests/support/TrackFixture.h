// A game state on made-up track files: the sample catalogue and tables in
// "store.pf", and a "data.pf" that holds only the files a test adds. For the
// tests of the track readers, which look their files up through the game state.
#pragma once

#include "support/GameData.h"
#include "support/LogCapture.h"

#include "state/GameState.h"
#include "vehicles/KWCarFactory.h"
#include "writers/PFWriter.h"

#include <string>

class TrackFixture
{
public:
    TrackFixture();

    // A file in the folder "data/tracks/<track's folder>/<subfolder>" ("" for the track folder).
    void addFile(const std::string& track, const std::string& subfolder, const std::string& name,
                 const std::string& bytes);
    // Any file of "data.pf".
    void addArchiveFile(const std::string& folder, const std::string& name, const std::string& bytes);
    PFWriter& archive() { return mArchive; }

    // Writes "data.pf", opens the archives and chooses the race. Can be called
    // again after more files were added; the game state keeps everything else.
    GameState& open(const std::string& track = "desert track", AIStrength strength = Novice);

    static std::string folderOf(const std::string& track);

    LogCapture log;
    GameState state{KWCarFactory()};

private:
    GameData mData;
    PFWriter mArchive;
};
