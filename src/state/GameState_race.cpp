// The chosen race and the questions that depend on it, and the hiscore update.
#include "state/GameState.h"

#include "vehicles/KWPlayerCar.h"   // the character name: an inline accessor

// Sets the track, AI strength and lap count, and the flags read elsewhere; the flags are set from
// the name after the speedway swap below.
void GameState::setRaceParameters(const std::string& track, AIStrength strength, unsigned int laps)
{
    mTrackName = track;
    mAIStrength = strength;
    // The speedway is raced by night at every strength above Novice.
    if(strength > Novice && mTrackName == "speedway track")
        mTrackName = "speedway night track";
    else if(strength == Novice && mTrackName == "speedway night track")
        mTrackName = "speedway track";

    // At most one flag is true. A speedway asked for above Novice sets mIsSpeedwayTrack through
    // its night name.
    mIsDesertTrack = mTrackName == "desert track";
    mIsSpeedwayTrack = mTrackName == "speedway track" || mTrackName == "speedway night track";
    mIsMineshaftTrack = mTrackName == "mineshaft";
    mIsStuntTrack = mTrackName == "stunt track";
    mIsLugeTrack = mTrackName == "luge track";
    mIsVededadaz1Track = mTrackName == "Vededadaz1 track";
    mIsVededadaz2Track = mTrackName == "Vededadaz2 track";

    applySkyColour();
    mLapsCount = laps;
}

void GameState::setRaceParameters(const std::string& track, AIStrength strength)
{
    // The lap count is looked up for the name as given, before the three-argument overload swaps
    // in the night speedway.
    setRaceParameters(track, strength, mSTRKartwell.getLapsCount(track));
}

bool GameState::isSupercar() const
{
    return mSTRKartwell.getCarFromCharacter(mPlayerCar->getCharacterName()) == "supercar";
}

std::string GameState::getTrackNameAsOriginal() const
{
    return originalTrack(mTrackName);
}

std::string GameState::originalTrack(const std::string& track)
{
    // Both speedway names share one hiscore entry, since updateHiscores stores times under this
    // name.
    return track == "speedway night track" ? std::string("speedway track") : track;
}

bool GameState::isAITrack() const
{
    return isAITrack(mTrackName);
}

bool GameState::isAITrack(const std::string& track)
{
    // Any name not in this list counts as an AI track, unknown names included.
    return !(track == "stunt track" || track == "luge track" || track == "Vededadaz1 track" ||
             track == "Vededadaz2 track");
}

bool GameState::updateHiscores(const std::string& character, const std::string& playerName, float seconds)
{
    // The negated comparison also refuses NaN, as well as zero and negative times. Supercar runs
    // never reach the table, and a refused time saves nothing.
    if(!(seconds > 0.0f) || isSupercar())
        return false;
    const bool best = mSTRHiscores.updateTrackTime(getTrackNameAsOriginal(), character, playerName, seconds);
    // Saved whether or not the time was a new best.
    mSTRHiscores.save(mUserDir);
    return best;
}
