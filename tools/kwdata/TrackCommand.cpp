// kwdata track: what the track readers read for one track of a data folder: the
// lap line, the terrain and particle tables, the exclusion boxes, the start
// records and the AI slots of one strength. Reads only; nothing is drawn.
#include "KwData.h"

#include "formats/AILoader.h"
#include "formats/ExclusionLoader.h"
#include "formats/LLTLoader.h"
#include "formats/PHYLoader.h"
#include "formats/ParticlesLoader.h"
#include "formats/TerrainLoader.h"
#include "state/GameState.h"
#include "vehicles/InitialVehicleSetup.h"
#include "vehicles/KWCarFactory.h"

#include <cstdio>
#include <cstdlib>

namespace
{
    // No newline and no label, so callers can place the vector inside a line of their own.
    void printVector(const Ogre::Vector3& v)
    {
        std::printf("(%.3f, %.3f, %.3f)", v.x, v.y, v.z);
    }

    void printLapLine(const GameState& state)
    {
        LapLineLists line;
        // A false result ends this section with one line; runTrack still goes on to the other
        // readers.
        if(!LLTLoader().readLapLine(state, line))
        {
            std::printf("lap line: no file\n");
            return;
        }
        // Whether the line is shown as point to point or closed comes from the state's
        // mIsLugeTrack flag, not from what the lap line file holds.
        std::printf("lap line: %zu points, %s, checkpoints", line.mPositions.size(),
                    state.mIsLugeTrack ? "point to point" : "closed");
        // Only the indices whose checkpoint flag is set are listed, so a line with no checkpoints
        // prints the word with nothing after it.
        for(size_t i = 0; i < line.mCheckpoints.size(); ++i)
            if(line.mCheckpoints[i])
                std::printf(" %zu", i);
        std::printf("\n");
        // mKeys, mDirections and mCheckpoints are indexed by the position count, so this relies on
        // the four lists having the same length.
        for(size_t i = 0; i < line.mPositions.size(); ++i)
        {
            std::printf("  %zu\tkey %.6f  ", i, line.mKeys[i]);
            printVector(line.mPositions[i]);
            std::printf("  direction ");
            printVector(line.mDirections[i]);
            std::printf("%s\n", line.mCheckpoints[i] ? "  checkpoint" : "");
        }
    }

    void printTerrain(GameState& state)
    {
        TerrainLoader loader;
        // Nothing here checks whether loading worked; the count printed is simply what
        // getTerrainData holds afterwards, 0 when nothing was read.
        loader.load(state);
        const std::vector<TerrainData>& table = loader.getTerrainData();
        std::printf("terrain: %zu surfaces\n", table.size());
        // Exactly six values are printed for each surface, mValues[0] to mValues[5].
        for(const TerrainData& t : table)
            std::printf("  %u\torder %u  surface sound %u  crash sound %u  sound flag %u  values %g %g %g %g %g %g\n",
                        t.mId, t.mOrder, t.mSurfaceSound, t.mCrashSound, t.mSurfaceSoundFlag, t.mValues[0],
                        t.mValues[1], t.mValues[2], t.mValues[3], t.mValues[4], t.mValues[5]);
    }

    void printExclusions(GameState& state)
    {
        // The boxes are read into state.mLightExclusions, which the loop below reads back.
        ExclusionLoader().load(state, nullptr, false);
        std::printf("exclusions: %zu groups\n", state.mLightExclusions.size());
        for(size_t g = 0; g < state.mLightExclusions.size(); ++g)
        {
            const std::vector<Exclusion>& boxes = state.mLightExclusions[g].mExclusions;
            // Groups count from 0 but their lamp names from 1: group 0 prints as Lamp_1.
            std::printf("  group %zu (Lamp_%zu): %zu boxes\n", g, g + 1, boxes.size());
            for(const Exclusion& box : boxes)
            {
                std::printf("    min ");
                printVector(box.mMin);
                std::printf(" max ");
                printVector(box.mMax);
                std::printf(" falloff %g min exclude %g centre ", box.mFalloff, box.mMinExclude);
                // The centre is the midpoint of min and max, for example min (0,0,0) and max
                // (2,4,6) give (1,2,3), then carried through the inverse of mInverseTransform.
                printVector(box.mInverseTransform.inverse() * (0.5f * (box.mMin + box.mMax)));
                std::printf("\n");
            }
        }
    }

    void printParticles(GameState& state)
    {
        // The table ends up in state.mParticles, listed by its index.
        ParticlesLoader().load(state);
        std::printf("particles: %zu surfaces\n", state.mParticles.size());
        for(size_t i = 0; i < state.mParticles.size(); ++i)
        {
            const Particle& p = state.mParticles[i];
            std::printf("  %zu\tpicture %d  colour (%.3f, %.3f, %.3f)  emits %s\n", i, p.mPicture, p.mColour.r,
                        p.mColour.g, p.mColour.b, p.mEmits ? "yes" : "no");
        }
    }

    void printStartRecords(GameState& state)
    {
        // The start records land in state.mInitialVehicleSetups; of each, only the start transform
        // is shown.
        PHYLoader().load(state);
        std::printf("start records: %zu\n", state.mInitialVehicleSetups.size());
        for(size_t i = 0; i < state.mInitialVehicleSetups.size(); ++i)
        {
            const Ogre::Matrix4& m = state.mInitialVehicleSetups[i].mStartTransform;
            std::printf("  %zu\tposition ", i);
            printVector(m.getTrans());
            // The car looks along its -z.
            std::printf("  forward ");
            // The negated third column of the rotation part: for an identity transform this prints
            // (0.000, 0.000, -1.000).
            printVector(Ogre::Vector3(-m[0][2], -m[1][2], -m[2][2]));
            std::printf("\n");
        }
    }

    void printAI(const GameState& state)
    {
        // The folder shown comes from state.mAIStrength, which runTrack set from --strength.
        const std::vector<AIWhole> records = AILoader().readSlots(state, nullptr, false);
        std::printf("AI slots (%s): %zu\n", AILoader::getStrengthFolder(state.mAIStrength).c_str(), records.size());
        for(size_t s = 0; s < records.size(); ++s)
        {
            const AIWhole& r = records[s];
            std::printf("  %zu\tnetwork slots %zu  tables %zu  links %zu  points %zu  driver mode %u", s, r.mSlots.size(),
                        r.mTables.size(), r.mLinks.size(), r.mPoints.size(), r.mDriverMode);
            // front() is only called when the record has points, as it needs a non-empty vector.
            if(!r.mPoints.empty())
            {
                std::printf("  first ");
                printVector(r.mPoints.front().mPosition);
            }
            std::printf("\n");
        }
    }
}

namespace KwData
{
    int runTrack(const Args& args)
    {
        // Either exactly two arguments or four with "--strength" third; any other form, such as
        // the strength without its flag, gets the usage text.
        if(!(args.size() == 2 || (args.size() == 4 && args[2] == "--strength")))
            return usage("track needs: DATA_DIR TRACK [--strength 0-3]");
        GameState state{KWCarFactory()};
        if(!openData(args[0], state))
            return 1;
        // atoi gives 0 for text that is not a number, so such a strength reads as novice 0.
        const int strength = args.size() == 4 ? std::atoi(args[3].c_str()) : 0;
        // This comes before the print below and every reader, so all of them see this track and
        // strength.
        state.setRaceParameters(args[1], static_cast<AIStrength>(strength));
        std::printf("track \"%s\" in data/tracks/%s, strength %d\n", state.mTrackName.c_str(),
                    state.getSTRKartwell().getBaseDir(state.mTrackName).c_str(), strength);

        // Sections print in a fixed order, and each reports on its own, so one missing file does
        // not stop the rest.
        printLapLine(state);
        printTerrain(state);
        printExclusions(state);
        printParticles(state);
        printStartRecords(state);
        printAI(state);
        // The status is 0 whatever the sections found, once the data folder opened.
        return 0;
    }
}
