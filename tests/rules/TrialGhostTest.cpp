// The time-trial ghost: poses from the car model, the smoothed clocks, the
// recording cap, playback between samples, which laps become the ghost and what
// reaches the ghost file (other tracks' ghosts included).
#include "rules/TrialGhost.h"
#include "state/FileView.h"
#include "state/SectionsFile.h"
#include "support/ArchiveDir.h"
#include "support/EngineRoot.h"
#include "support/LogCapture.h"
#include "vehicles/KWBaseGraphicsVehicle.h"
#include "writers/SectionsFileWriter.h"

#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

namespace
{
    // A vehicle whose car node hangs off the scene root and whose wheel nodes hang off the car
    // node. Wheel positions are therefore relative to the car body.
    class ModelledCar : public KWBaseGraphicsVehicle
    {
    public:
        explicit ModelledCar(Ogre::SceneManager* scene)
        {
            mCarNode = scene->getRootSceneNode()->createChildSceneNode();
            for(Ogre::SceneNode*& wheel : mWheelNodes)
                wheel = mCarNode->createChildSceneNode();
        }
    };

    // A pose whose body stands at x along the x axis.
    GhostPos at(float x)
    {
        GhostPos pose;
        pose.mBodyPosition.x = x;
        return pose;
    }

    // A hiscores section for one track: its best time, driver, and one resting pose per entry of
    // xs. Sample i is stamped at time i + 1 seconds, so three xs give samples at 1, 2 and 3.
    SectionsFileWriter::Section storedGhost(const std::string& track, float time, const std::vector<float>& xs,
                                            const std::string& character)
    {
        SectionsFileWriter::Section section{track, time, {}, character};
        for(size_t i = 0; i < xs.size(); ++i)
            section.samples.push_back({static_cast<float>(i + 1), SectionsFileWriter::restingPose(xs[i], 0, 0)});
        return section;
    }

    // Every float of the two poses within 1e-5 (the spherical interpolation rounds).
    ::testing::AssertionResult closeTo(const GhostPos& expected, const GhostPos& actual)
    {
        // Both poses are flattened with toFloats, so every component, body and wheels, is compared
        // one float at a time.
        float e[GhostPos::FloatCount], a[GhostPos::FloatCount];
        expected.toFloats(e);
        actual.toFloats(a);
        for(unsigned i = 0; i < GhostPos::FloatCount; ++i)
        {
            // Written as a negated <=, so a NaN on either side fails instead of passing.
            if(!(std::fabs(e[i] - a[i]) <= 1e-5f))
                return ::testing::AssertionFailure() << "float " << i << ": " << a[i] << ", not " << e[i];
        }
        return ::testing::AssertionSuccess();
    }

    // A parse failure is a non-fatal EXPECT, so the caller's later checks still run against
    // whatever was read.
    SectionsFile readBack(const ArchiveDir& dir)
    {
        FileView view(dir.read("hiscores.dat"), "hiscores.dat");
        SectionsFile file;
        EXPECT_TRUE(file.read(view));
        return file;
    }

    // Records one lap of steady steps, the car moving along x.
    void recordLap(TrialGhost& ghost, unsigned steps, float step)
    {
        // Sample i stands at x = i and is stamped step * i. Times begin at step, not at 0, and
        // recordLap(ghost, 4, 0.5f) leaves x = 3 at time 1.5.
        for(unsigned i = 1; i <= steps; ++i)
            ghost.storePoint(at(static_cast<float>(i)), step * static_cast<float>(i));
    }
}

TEST(TrialGhostTest, PoseOfTheCarModel)
{
    // A vehicle with no scene nodes yet must give the default pose, with identity wheel rotations.
    const GhostPos none{KWBaseGraphicsVehicle()};
    EXPECT_EQ(GhostPos(), none) << "a car without its model yet";
    EXPECT_EQ(Ogre::Quaternion::IDENTITY, none.mWheelOrientations[3]);

    // The car lives in the inner scope, so its nodes are gone before the scene manager that made
    // them is destroyed.
    Ogre::SceneManager* scene = EngineRoot::get().createSceneManager();
    {
        ModelledCar car(scene);
        car.getCarNode()->setPosition(10, 2, -5);
        car.getCarNode()->setOrientation(Ogre::Quaternion(Ogre::Degree(30), Ogre::Vector3::UNIT_Y));
        for(unsigned w = 0; w < 4; ++w)
        {
            car.getWheelNode(w)->setPosition(static_cast<float>(w), 0.5f, 1.0f);
            car.getWheelNode(w)->setOrientation(Ogre::Quaternion(Ogre::Degree(10.0f * w), Ogre::Vector3::UNIT_X));
        }
        const GhostPos pose(car);
        EXPECT_EQ(Ogre::Vector3(10, 2, -5), pose.mBodyPosition);
        EXPECT_EQ(car.getCarNode()->getOrientation(), pose.mBodyOrientation);
        for(unsigned w = 0; w < 4; ++w)
        {
            // Wheel positions are the nodes' local ones, set above relative to the car node, not
            // world positions.
            EXPECT_EQ(Ogre::Vector3(static_cast<float>(w), 0.5f, 1.0f), pose.mWheelPositions[w]) << "local, " << w;
            EXPECT_EQ(car.getWheelNode(w)->getOrientation(), pose.mWheelOrientations[w]) << w;
        }
    }
    EngineRoot::get().destroySceneManager(scene);
}

TEST(TrialGhostTest, Interpolation)
{
    // Pose a is at x = 10 and pose b at x = 20, with differing wheel 2 positions and body and
    // wheel 1 rotations, so every kind of field is blended.
    GhostPos a = at(10), b = at(20);
    a.mWheelPositions[2] = Ogre::Vector3(0, 0, 4);
    b.mWheelPositions[2] = Ogre::Vector3(0, 2, 8);
    b.mBodyOrientation = Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);
    b.mWheelOrientations[1] = Ogre::Quaternion(Ogre::Degree(60), Ogre::Vector3::UNIT_X);

    // lerp is given the two sample times 2 and 4 and a query time. At 2 it gives a exactly, and at
    // 4 it gives b.
    EXPECT_TRUE(closeTo(a, a.lerp(b, 2.0f, 4.0f, 2.0f)));
    EXPECT_TRUE(closeTo(b, a.lerp(b, 2.0f, 4.0f, 4.0f)));

    GhostPos middle = a;
    middle.mBodyPosition.x = 15.0f;
    middle.mWheelPositions[2] = Ogre::Vector3(0, 1, 6);
    middle.mBodyOrientation = Ogre::Quaternion(Ogre::Degree(45), Ogre::Vector3::UNIT_Y);
    middle.mWheelOrientations[1] = Ogre::Quaternion(Ogre::Degree(30), Ogre::Vector3::UNIT_X);
    // Halfway, at time 3: positions are averaged (x = 15, wheel 2 at (0, 1, 6)), and rotations
    // turn halfway along their arcs (90 to 45 degrees, 60 to 30).
    EXPECT_TRUE(closeTo(middle, a.lerp(b, 2.0f, 4.0f, 3.0f)));
}

TEST(TrialGhostTest, SmoothedRecordingClock)
{
    const struct
    {
        const char* name;
        std::vector<float> raw, smoothed;
    } cases[] = {
        {"steady steps from the lap's start", {0.016f, 0.032f, 0.048f, 0.064f, 0.08f},
         {0.016f, 0.032f, 0.048f, 0.064f, 0.08f}},
        // Steps 0.1, 0.1, 0.2: the mean 0.4 / 3 runs ahead to 0.3333, a tenth of
        // the way back to 0.4 gives 0.34.
        {"one long step", {0.1f, 0.2f, 0.4f}, {0.1f, 0.2f, 0.34f}},
        // Eleven steps of 0.1, then 1.2: the mean is over the last ten steps only,
        // (9 x 0.1 + 1.2) / 10 = 0.21, so 1.1 + 0.21 = 1.31 and 1.31 + 0.099.
        {"ten steps remembered", {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.1f, 2.3f},
         {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.1f, 1.409f}},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TrialGhost ghost;
        // Each raw clock value is stored with a default pose. The sample's time is the smoothed
        // clock, which is what the cases check.
        for(const float t : c.raw)
            ghost.storePoint(GhostPos(), t);
        ASSERT_EQ(c.smoothed.size(), ghost.getCurrentSamples().size());
        for(size_t i = 0; i < c.smoothed.size(); ++i)
            EXPECT_NEAR(c.smoothed[i], ghost.getCurrentSamples()[i].first, 1e-5f) << i;
    }
}

TEST(TrialGhostTest, RecordingStopsAtTenThousandSamples)
{
    LogCapture log;
    ArchiveDir dir;
    TrialGhost ghost;
    ghost.init(dir.path(), "desert track", "frantic");
    // Five samples past the cap: the surplus is dropped from the end, so the first sample survives
    // and the last kept one stands at x = 10000.
    recordLap(ghost, 10005, 0.01f);
    ASSERT_EQ(10000u, ghost.getCurrentSamples().size());
    EXPECT_NEAR(0.01f, ghost.getCurrentSamples().front().first, 1e-6f) << "the lap's start is kept";
    EXPECT_EQ(10000.0f, ghost.getCurrentSamples().back().second.mBodyPosition.x);

    // With no stored ghost, any valid lap becomes the ghost. All 10000 recorded samples move over
    // and the recording list is emptied.
    EXPECT_TRUE(ghost.lapFinished(100.05f, dir.path(), false, "frantic"));
    EXPECT_EQ(10000u, ghost.getGhostSamples().size());
    EXPECT_TRUE(ghost.getCurrentSamples().empty());
    // The next lap's recording starts on fresh clocks, and leaves out what a
    // lost car reports.
    ghost.storePoint(at(std::nanf("")), 0.01f);
    // Neither the NaN position nor the infinite time is stored.
    ghost.storePoint(at(1), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(ghost.getCurrentSamples().empty());
    // The first accepted sample keeps its raw 0.02, showing the smoothing history from the
    // previous lap is gone.
    ghost.storePoint(at(1), 0.02f);
    EXPECT_FLOAT_EQ(0.02f, ghost.getCurrentSamples().front().first);
}

TEST(TrialGhostTest, Playback)
{
    LogCapture log;
    ArchiveDir dir;
    dir.write("hiscores.dat", SectionsFileWriter::write({storedGhost("desert track", 61.5f, {10, 20, 30}, "cyber")}));

    TrialGhost empty;
    // A ghost with nothing loaded answers every time with the default pose.
    EXPECT_EQ(GhostPos(), empty.getInterpolatedPoint(1.0f)) << "no ghost";

    TrialGhost ghost;
    ghost.init(dir.path(), "desert track", "frantic");
    ASSERT_TRUE(ghost.hasGhost());
    // The stored section's time becomes the best time, and its driver replaces the current
    // player's name.
    EXPECT_EQ(61.5f, ghost.getBestTime());
    EXPECT_EQ("cyber", ghost.getCharacter()) << "the stored ghost's driver";

    // Samples at 1, 2 and 3 seconds; steady half-second calls keep the playback
    // clock on the raw time. Before the first and from the last on: the first pose.
    const float expected[] = {10, 10, 15, 20, 25, 10, 10};
    // Times 0.5 to 3.5. At t = 3.0 the clock has reached the last sample, so the pose wraps back
    // to the first (10), not 30.
    for(unsigned i = 0; i < 7; ++i)
    {
        const float t = 0.5f * static_cast<float>(i + 1);
        EXPECT_FLOAT_EQ(expected[i], ghost.getInterpolatedPoint(t).mBodyPosition.x) << t;
    }
}

// Each case seeds the file, records a five-sample lap, finishes it, and checks the in-memory best
// and ghost against what the file holds afterwards.
TEST(TrialGhostTest, WhichLapsBecomeTheGhost)
{
    const struct
    {
        const char* name;
        float stored;  // 0: no ghost of the track in the file
        float lapTime;
        bool noSave;
        bool becomesGhost;
        float bestAfter, fileAfter;  // 0 in the file: no section of the track
    } cases[] = {
        {"first lap of the track", 0, 60, false, true, 60, 60},
        {"faster", 61.5f, 60, false, true, 60, 60},
        {"slower", 61.5f, 62, false, false, 61.5f, 61.5f},
        {"as fast", 61.5f, 61.5f, false, false, 61.5f, 61.5f},
        {"faster with the supercar", 61.5f, 60, true, true, 60, 61.5f},
        {"first lap with the supercar", 0, 60, true, true, 60, 0},
        // No lap counts yet (every one driven with a cheat): nothing to keep.
        {"no best lap", 0, 0, false, false, 0, 0},
        {"no best lap, with a ghost", 61.5f, 0, false, false, 61.5f, 61.5f},
        {"not a number", 0, std::numeric_limits<float>::quiet_NaN(), false, false, 0, 0},
        {"negative", 0, -3, false, false, 0, 0},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        ArchiveDir dir;
        // Another track's ghost is in the file, and must survive every save.
        std::vector<SectionsFileWriter::Section> stored = {storedGhost("dam", 45.0f, {1, 2}, "zig")};
        // A stored value of 0 means the file holds only the other track's ghost.
        if(c.stored > 0)
            stored.push_back(storedGhost("desert track", c.stored, {7, 8, 9}, "cyber"));
        dir.write("hiscores.dat", SectionsFileWriter::write(stored));

        TrialGhost ghost;
        ghost.init(dir.path(), "desert track", "frantic");
        // Five steps of a sixtieth of a second give the five samples a new ghost must hold.
        recordLap(ghost, 5, 1.0f / 60.0f);
        EXPECT_EQ(c.becomesGhost, ghost.lapFinished(c.lapTime, dir.path(), c.noSave, "frantic"));
        EXPECT_EQ(c.bestAfter, ghost.getBestTime());
        EXPECT_TRUE(ghost.hasGhost()) << "set by every finished lap";
        EXPECT_TRUE(ghost.getCurrentSamples().empty()) << "the next lap is recorded afresh";
        if(c.becomesGhost)
        {
            ASSERT_EQ(5u, ghost.getGhostSamples().size());
            EXPECT_EQ("frantic", ghost.getCharacter());
        }

        const SectionsFile file = readBack(dir);
        // The other track's section stays first in the file, with its two samples, whatever the
        // case did to this track.
        EXPECT_EQ("dam", file.getSectionNames().front());
        EXPECT_EQ(2u, file.getSectionData("dam").size());
        EXPECT_EQ(c.fileAfter > 0, file.isSectionExists("desert track"));
        if(c.fileAfter > 0)
        {
            EXPECT_EQ(c.fileAfter, file.getSectionTime("desert track"));
            // The file's section is rewritten only when the lap became the ghost and saving was
            // allowed. Otherwise the stored three-sample ghost driven by cyber stays.
            const bool written = c.becomesGhost && !c.noSave;
            EXPECT_EQ(written ? 5u : 3u, file.getSectionData("desert track").size());
            EXPECT_EQ(written ? "frantic" : "cyber", file.getSectionCharacter("desert track"));
        }
    }
}

// A lap saved by one TrialGhost is loaded by the next for the same track. The stored driver wins
// over the new player.
TEST(TrialGhostTest, TheGhostOfAnEarlierRun)
{
    LogCapture log;
    ArchiveDir dir;
    {
        TrialGhost ghost;
        ghost.init(dir.path(), "desert track", "frantic");
        recordLap(ghost, 4, 0.5f);
        ASSERT_TRUE(ghost.lapFinished(58.0f, dir.path(), false, "frantic"));
    }
    TrialGhost next;
    next.init(dir.path(), "desert track", "cyber");
    EXPECT_TRUE(next.hasGhost());
    EXPECT_EQ(58.0f, next.getBestTime());
    EXPECT_EQ("frantic", next.getCharacter());
    ASSERT_EQ(4u, next.getGhostSamples().size());
    // Sample 2 is the third recorded, which recordLap stood at x = 3.
    EXPECT_EQ(3.0f, next.getGhostSamples()[2].second.mBodyPosition.x);

    // The file holds no dam section: no ghost, best time 0, and the current player's name.
    TrialGhost elsewhere;
    elsewhere.init(dir.path(), "dam", "cyber");
    EXPECT_FALSE(elsewhere.hasGhost());
    EXPECT_EQ(0.0f, elsewhere.getBestTime());
    EXPECT_EQ("cyber", elsewhere.getCharacter());
}

TEST(TrialGhostTest, UnusableStoredGhosts)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    SectionsFileWriter::Section badPose = storedGhost("desert track", 50.0f, {1, 2}, "cyber");
    // One float of the second sample's flat pose is made infinite.
    badPose.samples[1].pose[5] = std::numeric_limits<float>::infinity();
    SectionsFileWriter::Section badTime = storedGhost("desert track", 50.0f, {1, 2}, "cyber");
    badTime.samples[0].time = nan;
    const struct
    {
        const char* name;
        SectionsFileWriter::Section section;
    } cases[] = {
        {"time 0", storedGhost("desert track", 0.0f, {1, 2}, "cyber")},
        {"negative time", storedGhost("desert track", -5.0f, {1, 2}, "cyber")},
        {"time not a number", storedGhost("desert track", nan, {1, 2}, "cyber")},
        {"pose not finite", badPose},
        {"sample time not a number", badTime},
        {"more samples than a lap records", storedGhost("desert track", 50.0f, std::vector<float>(10001, 1.0f), "cyber")},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        ArchiveDir dir;
        dir.write("hiscores.dat", SectionsFileWriter::write({c.section}));
        TrialGhost ghost;
        ghost.init(dir.path(), "desert track", "frantic");
        EXPECT_FALSE(ghost.hasGhost());
        EXPECT_EQ(0.0f, ghost.getBestTime());
        EXPECT_TRUE(ghost.getGhostSamples().empty());
        // Each rejected ghost logs exactly this one line.
        EXPECT_EQ(1u, log.count("[TrialGhost::loadBinFromFile]: the ghost of desert track in hiscores.dat is not usable"));

        // The next lap replaces it, however slow.
        recordLap(ghost, 3, 0.1f);
        // Once the unusable ghost is dropped, the best time is 0, so even a 500-second lap becomes
        // the ghost and is saved.
        EXPECT_TRUE(ghost.lapFinished(500.0f, dir.path(), false, "frantic"));
        EXPECT_EQ(500.0f, readBack(dir).getSectionTime("desert track"));
    }
}

TEST(TrialGhostTest, TextFileInTheWorkingFolder)
{
    LogCapture log;
    ArchiveDir dir;
    dir.write("hiscores.dat", SectionsFileWriter::write({storedGhost("desert track", 61.5f, {10, 20}, "cyber")}));
    TrialGhost ghost;
    ghost.init(dir.path(), "desert track", "frantic");

    // save and load use a file in the working folder. The folder is switched only around those two
    // calls and restored before any ASSERT, which would return early and leave it changed.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const bool saved = ghost.save();
    TrialGhost loaded;
    const bool read = loaded.load();
    std::filesystem::current_path(before);

    ASSERT_TRUE(saved);
    ASSERT_TRUE(read);
    EXPECT_EQ(61.5f, loaded.getBestTime());
    ASSERT_EQ(2u, loaded.getGhostSamples().size());
    // Compares the second sample's pose after the text round trip.
    EXPECT_EQ(ghost.getGhostSamples()[1].second, loaded.getGhostSamples()[1].second);
}
