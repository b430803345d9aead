// The track, car and character screens: what the player's level offers, greys
// or hides, the track descriptions and biographies of "patch.pf" (wrapped to
// the left half of the screen), the best lap of a track, and what a click on a
// list entry or a view switch does. Runs once per screen change or hover.
#include "menus/UIMainMenuLabels.h"

#include "app/GameModeSwitcher.h"
#include "state/Conversions.h"
#include "state/GameState.h"
#include "state/Tools.h"
#include "vehicles/KWPlayerCar.h"

#include <OgrePanelOverlayElement.h>
#include <OgreTextAreaOverlayElement.h>

#include <algorithm>

namespace
{
    // The track whose screen shows no best lap (the stunt track in the game's order).
    constexpr unsigned int TrackWithoutBestTime = 8;

    // The label and its text area must not be null.
    std::string caption(const UILabel* label)
    {
        return label->mTextArea->getCaption().asUTF8();
    }
}

// Maps the index to an id through a catalogue list, then the id to its text; an index past the
// list or an id missing from the map gives an empty string, which setWrappedDescription shows as
// "N/A".
std::string UIMainMenuLabels::textOfEntry(const std::string& list, unsigned int index,
                                          const std::map<std::string, std::string>& texts) const
{
    const std::vector<std::string> ids = mModeContext.getGameState().getSTRKartwell().getArrayValue("", list);
    if(index >= ids.size())
        return {};
    const auto found = texts.find(ids[index]);
    return found != texts.end() ? found->second : std::string();
}

int UIMainMenuLabels::difficultyAvailable(const std::string& id) const
{
    // An id without a "difficulty available" key reads as 0, so it is offered at every level from
    // 0 upward.
    return mModeContext.getGameState().getSTRKartwell().getIntValue(id + " parameters", "difficulty available", 0);
}

// offerByLevel never hides anything: a label it does not show keeps the visibility it had; with
// greyNext false the active state is not touched either.
void UIMainMenuLabels::offerByLevel(UILabel* label, const std::string& id, bool greyNext) const
{
    const int level = playerLevel();
    const int from = difficultyAvailable(id);
    // Example at level 1: an item from level 0 or 1 is shown (and made active when greyNext is
    // set), an item from level 2 is shown greyed only when greyNext is set, and an item from level
    // 3 is left untouched.
    if(from <= level)
    {
        if(greyNext)
            label->setActive(true);
        label->show();
    }
    else if(greyNext && from == level + 1)
    {
        // The next level's items are shown, but cannot be picked yet.
        label->setActive(false);
        label->show();
    }
}

// Only the first occurrence of each marker is handled; "a Track surface: b Length: c" becomes "a",
// a line break, "Track surface: b", then a blank line and "Length: c".
std::string UIMainMenuLabels::formatTrackDescription(std::string text)
{
    // A marker at the very start has no character before it to break.
    const size_t surface = text.find("Track surface");
    if(surface != std::string::npos && surface > 0)
        text[surface - 1] = '\n';
    const size_t length = text.find("Length:");
    if(length != std::string::npos && length > 0)
    {
        text[length - 1] = '\n';
        // The insertion comes after the "Track surface" change, which lies earlier in the text, so
        // the shift cannot move it.
        text.insert(length, 1, '\n');
    }
    return text;
}

void UIMainMenuLabels::showTrackLabels()
{
    const std::vector<std::string> tracks =
        mModeContext.getGameState().getSTRKartwell().getArrayValue("", "available tracks");
    // Labels and ids are paired by position only as far as the shorter of the two lists.
    for(size_t i = 0; i < mTrackLabels.size() && i < tracks.size(); ++i)
        offerByLevel(mTrackLabels[i], tracks[i], true);
    showTrackView();
    mTrackBestTime->show();
    // The view switch is offered only when the patch was found.
    if(mModeContext.getGameState().mPatchFound)
        mLabels.show(TrackViewGroup);
}

void UIMainMenuLabels::showTrackView()
{
    // The switch's caption names the view now on screen, and the description takes the place of
    // the background image.
    mTrackViewSwitch->mTextArea->setCaption(mIsTrackDescriptionShown ? "Description" : "Image");
    if(mBackgroundTrack)
    {
        if(mIsTrackDescriptionShown)
            mBackgroundTrack->hide();
        else
            mBackgroundTrack->show();
    }
    if(mIsTrackDescriptionShown)
        mTrackDescription->show();
    else
        mTrackDescription->hide();
}

void UIMainMenuLabels::showBioView()
{
    mBioViewSwitch->mTextArea->setCaption(mIsBioShown ? "Description" : "Bio");
    if(mIsBioShown)
    {
        if(mBackgroundCharacter)
            mBackgroundCharacter->hide();
        mBioDescription->show();
    }
    else
    {
        // The character's background is brought back through showBackgroundCharacter, which
        // chooses what to display.
        showBackgroundCharacter();
        mBioDescription->hide();
    }
}

void UIMainMenuLabels::setCurrentTrackBestTime()
{
    setTrackBestTime(currentTrackIndex());
}

void UIMainMenuLabels::setCurrentTrackDescription()
{
    setTrackDescription(currentTrackIndex());
}

unsigned int UIMainMenuLabels::currentTrackIndex() const
{
    // "speedway night track" is shown as the speedway; a track the map lacks as the first.
    const auto found = mTrackIndexes.find(mModeContext.getGameState().getTrackNameAsOriginal());
    return found != mTrackIndexes.end() ? found->second : 0;
}

// Reads only the first entry of the track's lap times; 83.5 seconds, for example, shows as "Best
// Lap Time " followed by SecondsToString of 83.5.
void UIMainMenuLabels::setTrackBestTime(unsigned int index)
{
    GameState& state = mModeContext.getGameState();
    const std::vector<std::string> tracks = state.getSTRKartwell().getArrayValue("", "available tracks");
    std::string text;
    // A track beyond the list, without a table or with an empty one shows no time.
    if(index != TrackWithoutBestTime && index < tracks.size())
    {
        const std::vector<std::string> times =
            state.getSTRHiscores().getArrayValue(tracks[index] + " parameters", "lap times");
        float seconds = 0.0f;
        if(!times.empty() && Conversions::JxFromString(times.front(), seconds))
            text = "Best Lap Time " + Tools::SecondsToString(seconds);
    }
    mTrackBestTime->mTextArea->setCaption(toCaption(text));
}

void UIMainMenuLabels::setWrappedDescription(UILabel* label, std::string text)
{
    Ogre::TextAreaOverlayElement* area = label->mTextArea;
    if(text.empty())
    {
        area->setCaption("N/A");
        return;
    }
    // The wrap limit is half the scaled design width, less the label's left edge and a fiftieth of
    // that width: with a scaled width of 800 and a left edge of 20, text wraps at 400 - 20 - 16 =
    // 364.
    const float width = mScale[0][0] * DesignWidth;
    wrapText(text, width * 0.5f - area->getLeft() - width / 50.0f, area->getFont().get(), area->getSpaceWidth(),
             area->getCharHeight());
    if(label == mBioDescription)
        std::replace(text.begin(), text.end(), '\xe9', 'y');
    area->setCaption(toCaption(text));
}

void UIMainMenuLabels::setTrackDescription(unsigned int index)
{
    const std::string text = textOfEntry("available tracks", index, mTrackDescriptions);
    // Only non-empty text is formatted; empty text goes straight through and reads "N/A".
    setWrappedDescription(mTrackDescription, text.empty() ? text : formatTrackDescription(text));
}

void UIMainMenuLabels::setBioDescription(unsigned int index)
{
    setWrappedDescription(mBioDescription, textOfEntry("available characters", index, mBioDescriptions));
}

void UIMainMenuLabels::setCurrentBioDescription()
{
    const GameState& state = mModeContext.getGameState();
    const std::vector<std::string> characters = state.getSTRKartwell().getArrayValue("", "available characters");
    const auto found = std::find(characters.begin(), characters.end(), state.getPlayerCar().getCharacterName());
    // A character missing from the list reads "N/A".
    setBioDescription(unsigned(found - characters.begin()));
}

void UIMainMenuLabels::showCarLabels()
{
    const std::vector<std::string> cars =
        mModeContext.getGameState().getSTRKartwell().getArrayValue("", "available cars");
    // Cars are never greyed: a car of a later level is not shown at all.
    for(size_t i = 0; i < mCarLabels.size() && i < cars.size(); ++i)
        offerByLevel(mCarLabels[i], cars[i], false);
    // The car parameter group is shown together with the car list.
    mLabels.show(CarParameterGroup);
}

// From the player's character to its car, from that car to its base car, then to every character
// of that base car; the character screen lists exactly these, in this order.
std::vector<std::string> UIMainMenuLabels::playerCarCharacters() const
{
    const GameState& state = mModeContext.getGameState();
    const STRKartwell& catalogue = state.getSTRKartwell();
    const std::string car = catalogue.getCarFromCharacter(state.getPlayerCar().getCharacterName());
    return catalogue.getCharactersByBaseCar(catalogue.getBaseCarFromCar(car));
}

void UIMainMenuLabels::showCharacterLabels()
{
    STRKartwell& catalogue = mModeContext.getGameState().getSTRKartwell();
    const std::vector<std::string> characters = playerCarCharacters();
    showBioView();
    for(size_t i = 0; i < mCharacterLabels.size() && i < characters.size(); ++i)
    {
        // Labels that setCharacterCaptions left blank, past the end of the character list, are
        // skipped.
        if(!caption(mCharacterLabels[i]).empty())
            offerByLevel(mCharacterLabels[i], characters[i], true);
    }
    if(!mCharacterLabels.empty())
    {
        // The logo follows the first label's title, matched against every available character in
        // the same way as on hover.
        const std::string first = caption(mCharacterLabels.front());
        const std::vector<std::string> all = catalogue.getArrayValue("", "available characters");
        for(size_t j = 0; j < all.size(); ++j)
        {
            if(catalogue.getCharacterTitle(all[j]) == first)
                setCharacterLogo(unsigned(j));
        }
    }
    if(mModeContext.getGameState().mPatchFound)
        mLabels.show(BioViewGroup);
}

void UIMainMenuLabels::setCharacterCaptions(const std::vector<std::string>& characters)
{
    STRKartwell& catalogue = mModeContext.getGameState().getSTRKartwell();
    // Labels beyond the given characters get an empty caption, which showCharacterLabels then
    // skips.
    for(size_t k = 0; k < mCharacterLabels.size(); ++k)
        mCharacterLabels[k]->mTextArea->setCaption(
            toCaption(k < characters.size() ? catalogue.getCharacterTitle(characters[k]) : std::string()));
}

// Returns true for every label of the three lists and for both view switches, even when its index
// falls outside the catalogue, so dispatchLabel stops there; any other label returns false.
bool UIMainMenuLabels::dispatchListLabel(UILabel* label)
{
    GameState& state = mModeContext.getGameState();
    const STRKartwell& catalogue = state.getSTRKartwell();
    const auto track = std::find(mTrackLabels.begin(), mTrackLabels.end(), label);
    if(track != mTrackLabels.end())
    {
        const std::vector<std::string> tracks = catalogue.getArrayValue("", "available tracks");
        const size_t j = size_t(track - mTrackLabels.begin());
        if(j < tracks.size())
        {
            // The track changes while the current computer strength is kept, and the choice is
            // saved before the car screen opens.
            state.setRaceParameters(tracks[j], state.mAIStrength);
            selectTrack(state.getTrackNameAsOriginal());
            state.savePlayerData();
            switchState(SelectCar);
        }
        return true;
    }
    const auto car = std::find(mCarLabels.begin(), mCarLabels.end(), label);
    if(car != mCarLabels.end())
    {
        const std::vector<std::string> cars = catalogue.getArrayValue("", "available cars");
        const size_t i = size_t(car - mCarLabels.begin());
        const std::vector<std::string> characters =
            i < cars.size() ? catalogue.getCharactersByBaseCar(cars[i]) : std::vector<std::string>();
        // A car nobody drives keeps the player's character.
        if(!characters.empty())
        {
            // The base car's first character becomes the player's, and the character labels are
            // refilled for that car.
            state.getPlayerCar().setCharacterName(characters.front());
            selectCar(catalogue.getBaseCarFromCar(catalogue.getCarFromCharacter(characters.front())));
            setCharacterCaptions(characters);
            switchState(SelectCharacter);
        }
        return true;
    }
    const auto character = std::find(mCharacterLabels.begin(), mCharacterLabels.end(), label);
    if(character != mCharacterLabels.end())
    {
        const std::vector<std::string> characters = playerCarCharacters();
        const size_t j = size_t(character - mCharacterLabels.begin());
        if(j >= characters.size())
            return true;
        state.getPlayerCar().setCharacterName(characters[j]);
        state.savePlayerData();
        if(mGameMode == MenuTimeTrial)
        {
            // A time trial has no computer cars and starts the race right away.
            state.setAICountInRace(0);
            startRace();
        }
        else
        {
            // As the "Race" control: a championship begins here, and a single
            // race on a track without computer cars is raced alone.
            const GameModeSwitcher* switcher = mModeContext.getGameModeSwitcher();
            const bool championship = mGameMode == MenuChampionship;
            // The championship state is reset only when the mode switcher is missing or not
            // already running a championship.
            if(championship && (!switcher || switcher->getMode() != MenuChampionship))
                state.mChampionship.init();
            // A championship, or a single race on a track where isAITrack is true, takes
            // getAICount computer cars; any other single race has none.
            state.setAICountInRace(championship || state.isAITrack() ? state.getAICount() : 0);
            switchState(RaceGrid);
        }
        return true;
    }
    if(label == mTrackViewSwitch)
    {
        mIsTrackDescriptionShown = !mIsTrackDescriptionShown;
        showTrackView();
        return true;
    }
    if(label == mBioViewSwitch)
    {
        mIsBioShown = !mIsBioShown;
        showBioView();
        return true;
    }
    return false;
}
