/*
 * Records and replays a time-trial ghost. Each physics step, storePoint appends the car's pose at
 * a smoothed lap time, and getInterpolatedPoint blends the two stored samples around a second
 * smoothed time. lapFinished promotes the recording to the ghost when the lap beats the best time,
 * then restarts the recording and resets both clocks. The ghost file holds one section per track:
 * it is loaded, this track's section updated, and saved. A plain-text save and load pair writes
 * and reads the same fields in a fixed order.
 */
#include "rules/TrialGhost.h"

#include "state/GameLog.h"
#include "state/SectionsFile.h"

#include <OgreLogManager.h>

#include <cmath>
#include <cstdio>
#include <numeric>

namespace
{
    // Number of recent frame steps that SmoothClock averages.
    constexpr size_t SmoothingSteps = 10;
    const char* const TextFileName = "test.txt";

    // A stored ghost is used only when it could have been recorded: a real lap
    // time, no more samples than a recording keeps, and finite numbers throughout.
    bool isUsable(float time, const std::vector<TrialGhost::Sample>& samples)
    {
        // The negated comparison also rejects NaN, since every comparison with NaN is false.
        if(!(time > 0.0f) || !std::isfinite(time) || samples.size() > TrialGhost::MaxSamples)
            return false;
        for(const TrialGhost::Sample& sample : samples)
        {
            if(!std::isfinite(sample.first) || !sample.second.isFinite())
                return false;
        }
        return true;
    }
}

const std::string TrialGhost::mFileName = "hiscores.dat";

float TrialGhost::SmoothClock::smooth(float raw)
{
    // After a reset, the first step is measured from 0. Raw times 0.016 and then 0.040 give steps
    // 0.016 and 0.024, a mean of 0.020 and a prediction of 0.036, and the result closes a tenth of
    // the 0.004 gap to reach 0.0364.
    mSteps.push_back(raw - mLastRaw);
    mLastRaw = raw;
    if(mSteps.size() > SmoothingSteps)
        mSteps.erase(mSteps.begin(), mSteps.end() - SmoothingSteps);
    const float mean = std::accumulate(mSteps.begin(), mSteps.end(), 0.0f) / static_cast<float>(mSteps.size());
    const float predicted = mSmoothed + mean;
    mSmoothed = predicted - (predicted - raw) / 10.0f;
    return mSmoothed;
}

void TrialGhost::SmoothClock::reset()
{
    mLastRaw = 0.0f;
    mSmoothed = 0.0f;
    mSteps.clear();
}

void TrialGhost::init(const std::string& userDirectory, const std::string& sectionName, const std::string& character)
{
    // Everything is cleared first, so a track without a usable section starts with no ghost and a
    // best time of 0.
    mCurrentSamples.clear();
    mGhostSamples.clear();
    mBestTime = 0.0f;
    mHasGhost = false;
    mRecordClock.reset();
    mPlaybackClock.reset();
    mSectionName = sectionName;
    mCharacter = character;
    loadBinFromFile(userDirectory);
}

void TrialGhost::storePoint(const GhostPos& pose, float time)
{
    // A car the simulation lost (numbers that are not finite) would spoil the
    // clock for the rest of the lap and a saved ghost for good: leave it out.
    if(mCurrentSamples.size() >= MaxSamples || !std::isfinite(time) || !pose.isFinite())
        return;
    // The smoothed time is stored, not the raw one, so samples run on the same kind of clock that
    // playback uses.
    mCurrentSamples.emplace_back(mRecordClock.smooth(time), pose);
}

GhostPos TrialGhost::getInterpolatedPoint(float time)
{
    // The playback clock advances on every call, even when there is no ghost.
    const float t = mPlaybackClock.smooth(time);
    if(mGhostSamples.empty())
        return GhostPos();
    // A linear scan finds the pair that brackets t; a t before the first sample, or at or past the
    // last one, falls through to the first pose.
    for(size_t i = 0; i + 1 < mGhostSamples.size(); ++i)
    {
        const Sample& a = mGhostSamples[i];
        const Sample& b = mGhostSamples[i + 1];
        if(a.first <= t && t < b.first)
            return a.second.lerp(b.second, a.first, b.first, t);
    }
    return mGhostSamples.front().second;
}

bool TrialGhost::lapFinished(float lapTime, const std::string& userDirectory, bool noSave,
                             const std::string& character)
{
    // No lap counts yet (none finished clean, or every one with a cheat): there
    // is nothing a ghost could be measured against.
    const bool isLapTime = lapTime > 0.0f && std::isfinite(lapTime);
    bool replaced = false;
    // Only a strictly faster lap replaces the ghost, so an equal time keeps the older one; a best
    // time of 0 means there is no ghost yet.
    if(isLapTime && (mBestTime == 0.0f || mBestTime > lapTime))
    {
        mCharacter = character;
        mBestTime = lapTime;
        mGhostSamples = mCurrentSamples;
        if(!noSave)
            saveBinToFile(userDirectory);
        replaced = true;
    }
    // The recording and both clocks restart for the next lap, whether or not this lap was kept.
    mCurrentSamples.clear();
    mRecordClock.reset();
    mPlaybackClock.reset();
    // Set after every finished lap, even when no samples were promoted.
    mHasGhost = true;
    return replaced;
}

bool TrialGhost::saveBinToFile(const std::string& userDirectory)
{
    SectionsFile file;
    // The file is read first, so that only this track's section changes when it is written back.
    file.load(userDirectory, mFileName);
    file.updateSection(mSectionName, mBestTime, mGhostSamples, mCharacter);
    if(file.save(userDirectory, mFileName))
        return true;
    logCritical("TrialGhost::saveBinToFile", "the ghost of " + mSectionName + " was not saved");
    return false;
}

void TrialGhost::loadBinFromFile(const std::string& userDirectory)
{
    SectionsFile file;
    file.load(userDirectory, mFileName);
    // A missing section leaves init's empty state in place, with no ghost and a best time of 0.
    if(!file.isSectionExists(mSectionName))
        return;
    const float time = file.getSectionTime(mSectionName);
    const std::vector<Sample>& samples = file.getSectionData(mSectionName);
    if(!isUsable(time, samples))
    {
        // The next lap then becomes the ghost and replaces the section.
        logCritical("TrialGhost::loadBinFromFile", "the ghost of " + mSectionName + " in " + mFileName +
            " is not usable");
        return;
    }
    mBestTime = time;
    mGhostSamples = samples;
    mCharacter = file.getSectionCharacter(mSectionName);
    mHasGhost = true;
}

void TrialGhost::clearCurrent()
{
    mCurrentSamples.clear();
    mRecordClock.reset();
    mPlaybackClock.reset();
}

void TrialGhost::swapData()
{
    // Copies the recording over the ghost without touching the best time or the file.
    mGhostSamples = mCurrentSamples;
}

bool TrialGhost::save() const
{
    std::FILE* file = std::fopen(TextFileName, "w");
    if(!file)
        return false;
    const auto position = [file](const Ogre::Vector3& p) { std::fprintf(file, "%f %f %f\n", p.x, p.y, p.z); };
    const auto orientation = [file](const Ogre::Quaternion& q) {
        std::fprintf(file, "%f %f %f %f\n", q.x, q.y, q.z, q.w);
    };
    // Layout: the best time and the sample count, then for each sample its time, body position and
    // body orientation, followed by four wheels, each as position then orientation; quaternions
    // are written as x y z w.
    std::fprintf(file, "%f\n", mBestTime);
    std::fprintf(file, "%d\n", static_cast<int>(mGhostSamples.size()));
    for(const Sample& sample : mGhostSamples)
    {
        std::fprintf(file, "%f\n", sample.first);
        position(sample.second.mBodyPosition);
        orientation(sample.second.mBodyOrientation);
        for(unsigned w = 0; w < 4; ++w)
        {
            position(sample.second.mWheelPositions[w]);
            orientation(sample.second.mWheelOrientations[w]);
        }
    }
    return std::fclose(file) == 0;
}

bool TrialGhost::load()
{
    std::FILE* file = std::fopen(TextFileName, "r");
    if(!file)
        return false;
    const auto position = [file](Ogre::Vector3& p) { return std::fscanf(file, "%f %f %f", &p.x, &p.y, &p.z) == 3; };
    const auto orientation = [file](Ogre::Quaternion& q) {
        return std::fscanf(file, "%f %f %f %f", &q.x, &q.y, &q.z, &q.w) == 4;
    };
    float best = 0.0f;
    int count = 0;
    // A negative or oversized count fails before any sample is read.
    bool ok = std::fscanf(file, "%f", &best) == 1 && std::fscanf(file, "%d", &count) == 1 && count >= 0 &&
              static_cast<size_t>(count) <= MaxSamples;
    std::vector<Sample> samples;
    for(int i = 0; ok && i < count; ++i)
    {
        Sample sample;
        ok = std::fscanf(file, "%f", &sample.first) == 1 && position(sample.second.mBodyPosition) &&
             orientation(sample.second.mBodyOrientation);
        for(unsigned w = 0; ok && w < 4; ++w)
            ok = position(sample.second.mWheelPositions[w]) && orientation(sample.second.mWheelOrientations[w]);
        if(ok)
            samples.push_back(sample);
    }
    std::fclose(file);
    // Any short read leaves the current ghost and best time unchanged.
    if(!ok)
        return false;
    mBestTime = best;
    mGhostSamples = std::move(samples);
    return true;
}
