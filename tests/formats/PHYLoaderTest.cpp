// Car start records: one set-up per file found in slot order, the start
// transform turned half round the vertical, wheels in the car's order, and
// short files left out like missing ones.
#include "formats/PHYLoader.h"
#include "state/FileView.h"
#include "support/TrackFixture.h"
#include "support/VectorExpect.h"
#include "vehicles/InitialVehicleSetup.h"
#include "writers/TrackFilesWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    using TrackFilesWriter::StartRecord;

    StartRecord recordAt(float x)
    {
        StartRecord r;
        r.position = {x, 2.0f, 30.0f};
        return r;
    }

    Ogre::Vector3 column(const Ogre::Matrix4& m, int c)
    {
        return Ogre::Vector3(m[0][c], m[1][c], m[2][c]);
    }
}

TEST(PHYLoaderTest, ReadsOneRecord)
{
    StartRecord r = recordAt(10.0f);
    r.angularImpulse = {1, 2, 3};
    r.linearImpulse = {4, 5, 6};
    r.angularImpulseInc = {7, 8, 9};
    r.linearImpulseInc = {10, 11, 12};
    r.wheels = {{{3, 0, 3}, {2, 0, 2}, {1, 0, 1}, {0, 0, 0.5f}}};
    // The stored wheel count changes nothing: there are always four.
    r.wheelCountWord = 9;
    const std::string bytes = TrackFilesWriter::startRecord(r);
    ASSERT_EQ(bytes.size(), PHYLoader::RecordSize);

    FileView view(bytes, "car0.phy");
    InitialVehicleSetup setup;
    ASSERT_TRUE(PHYLoader::read(view, setup));
    // Axes (1,0,0), (0,1,0), (0,0,1) at (10, 2, 30): turned half round, z negated.
    expectNear(column(setup.mStartTransform, 0), Ogre::Vector3(-1, 0, 0), 1e-5f);
    expectNear(column(setup.mStartTransform, 1), Ogre::Vector3(0, 1, 0), 1e-5f);
    expectNear(column(setup.mStartTransform, 2), Ogre::Vector3(0, 0, -1), 1e-5f);
    expectNear(setup.mStartTransform.getTrans(), Ogre::Vector3(10, 2, -30), 1e-5f);
    EXPECT_EQ(setup.mStartVectors[2], Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(setup.mStartVectors[0], Ogre::Vector3(4, 5, 6));
    EXPECT_EQ(setup.mStartVectors[3], Ogre::Vector3(7, 8, 9));
    EXPECT_EQ(setup.mStartVectors[1], Ogre::Vector3(10, 11, 12));
    // The file's first wheel is the car's wheel 3.
    EXPECT_EQ(setup.mWheelPosition[3], Ogre::Vector3(3, 0, 3));
    EXPECT_EQ(setup.mWheelPosition[0], Ogre::Vector3(0, 0, 0.5f));
    // Fields the record does not hold keep their defaults.
    EXPECT_TRUE(setup.mSuspensionTraction.getSamples().empty());
    EXPECT_EQ(setup.mOrientation, Ogre::Quaternion::IDENTITY);
}

TEST(PHYLoaderTest, OneSetUpPerRecordFoundInSlotOrder)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned int> missing;
        std::vector<unsigned int> shortSlots;
        std::vector<float> expectedX;  // x of each set-up, = the slot it came from
    } cases[] = {
        {"all twelve", {}, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"slot 3 missing", {3}, {}, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"slot 0 cut short", {}, {0}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"none", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {}, {}},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TrackFixture track;
        for(unsigned int slot = 0; slot < 12; ++slot)
        {
            if(std::count(c.missing.begin(), c.missing.end(), slot))
                continue;
            std::string bytes = TrackFilesWriter::startRecord(recordAt(static_cast<float>(slot)));
            if(std::count(c.shortSlots.begin(), c.shortSlots.end(), slot))
                bytes.resize(191);
            track.addFile("desert track", "record", "car" + std::to_string(slot) + ".phy", bytes);
            // Whatever follows a file in the archive is not part of it.
            track.addFile("desert track", "record", "car" + std::to_string(slot) + ".x", std::string(8, '\x7f'));
        }
        GameState& state = track.open();
        state.mInitialVehicleSetups.resize(20);
        track.log.clear();
        PHYLoader().load(state);
        ASSERT_EQ(state.mInitialVehicleSetups.size(), c.expectedX.size());
        ASSERT_EQ(state.mInitialVehicleSlots.size(), c.expectedX.size());
        for(size_t i = 0; i < c.expectedX.size(); ++i)
        {
            EXPECT_FLOAT_EQ(state.mInitialVehicleSetups[i].mStartTransform.getTrans().x, c.expectedX[i]) << i;
            EXPECT_EQ(static_cast<float>(state.mInitialVehicleSlots[i]), c.expectedX[i]) << i;
        }
        EXPECT_EQ(track.log.criticalCount(), c.shortSlots.size());
    }
}
