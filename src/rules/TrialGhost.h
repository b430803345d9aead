// The time-trial ghost: records the player car's pose every physics step of a
// lap, keeps the fastest lap as the ghost, stores it per track in the ghost file
// and answers the ghost's pose at any moment of the lap. A recording holds at
// most 10,000 samples; playback scans them from the start on every call.
#pragma once

#include "state/GhostPos.h"

#include <string>
#include <utility>
#include <vector>

class TrialGhost
{
public:
    typedef std::pair<float, GhostPos> Sample;  // seconds into the lap, pose

    // The ghost file in the player's folder, shared by every track.
    static const std::string mFileName;
    static constexpr size_t MaxSamples = 10000;

    // Forgets everything, then takes the track's ghost from the ghost file.
    void init(const std::string& userDirectory, const std::string& sectionName, const std::string& character);

    // Appends the pose at the smoothed lap time, until the recording is full;
    // a time or pose that is not finite is skipped.
    void storePoint(const GhostPos& pose, float time);
    // The ghost's pose at the smoothed time; the default pose without a ghost.
    GhostPos getInterpolatedPoint(float time);

    // Ends the recording of a lap. lapTime is the player's best lap (0 while no
    // lap counts, as after a lap driven with a cheat): when it beats the ghost,
    // or there is none, the lap just driven becomes the ghost and, unless
    // noSave, is written to the file. True when the lap became the ghost.
    bool lapFinished(float lapTime, const std::string& userDirectory, bool noSave, const std::string& character);

    // Replaces the track's section of the ghost file; false when nothing was written.
    bool saveBinToFile(const std::string& userDirectory);
    // Takes the track's section of the ghost file when there is a usable one.
    void loadBinFromFile(const std::string& userDirectory);

    // Kept for tools and debugging; the game does not call them.
    void clearCurrent();
    void swapData();
    // The ghost as text in "test.txt" of the working folder.
    bool save() const;
    bool load();

    const std::string& getSectionName() const { return mSectionName; }
    const std::string& getCharacter() const { return mCharacter; }
    float getBestTime() const { return mBestTime; }
    bool hasGhost() const { return mHasGhost; }
    const std::vector<Sample>& getCurrentSamples() const { return mCurrentSamples; }
    const std::vector<Sample>& getGhostSamples() const { return mGhostSamples; }

private:
    // Frame times jitter: the clock runs on at the mean of the last ten steps and
    // closes a tenth of its distance to the raw time each step.
    struct SmoothClock
    {
        float mLastRaw = 0.0f;
        float mSmoothed = 0.0f;
        std::vector<float> mSteps;

        float smooth(float raw);
        void reset();
    };

    std::string mSectionName;
    std::string mCharacter;
    float mBestTime = 0.0f;  // 0: no ghost yet
    bool mHasGhost = false;
    std::vector<Sample> mCurrentSamples;
    std::vector<Sample> mGhostSamples;
    SmoothClock mRecordClock;
    SmoothClock mPlaybackClock;
};
