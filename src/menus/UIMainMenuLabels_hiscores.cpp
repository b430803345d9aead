// The High Scores screen: one track at a time, its twelve best laps from
// "hiscores.str", its hot lap from "racetimes.str" and the time-trial ghost kept
// in "hiscores.dat". Everything is read again whenever the screen is shown or a
// track arrow is released, so a race just run shows at once.
#include "menus/UIMainMenuLabels.h"

#include "rules/TrialGhost.h"
#include "state/Conversions.h"
#include "state/GameState.h"
#include "state/SectionsFile.h"
#include "state/Tools.h"
#include "ui/UICharacterIcons.h"

#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgrePanelOverlayElement.h>
#include <OgreTextAreaOverlayElement.h>

namespace
{
    // Character height of the hot lap caption at the foot of the table, passed to createMenuLabel
    // in place of the TextSize the rows use.
    constexpr float HotTimeSize = 16.0f;
    // Group for the arrows, the TRACK label, the title, the rows and the hot lap, so that
    // showOptionHiscoreLabels can show them all with one call each on mButtons and mLabels; the
    // replay line and every icon panel stay outside it and are shown or hidden one by one.
    const char* const HiscoreGroup = "mHighScores";
    // Caption of the title until showOptionHiscoreLabels or stepHiscoreTrack puts the selected
    // track's title in its place.
    const char* const InitialTitle = "RazuVurorod";
    // Material every icon panel gets when it is created, and the one iconMaterial falls back to.
    const char* const DefaultIconMaterial = "Test/car0_0s.bmp";
    // The mark after "Tarnwick" is a grave accent, as the game has always written it.
    const char* const HotTimeText = "Tarnwick`s Hot Time: ";

    // The entry, or empty past the end of a short list.
    std::string entry(const std::vector<std::string>& list, size_t i)
    {
        // With a list of three entries, i = 5 gives an empty string, so the parallel lists read
        // from the table may differ in length without any index going past an end.
        return i < list.size() ? list[i] : std::string();
    }

    // The icon material of a character; the default icon when its material was never made.
    std::string iconMaterial(const STRKartwell& catalogue, const std::string& character)
    {
        // Goes from the character to its icon through the catalogue, then from the icon to a
        // material name; RGN_AUTODETECT searches every resource group for it.
        const std::string material = UICharacterIcons::materialOf(UICharacterIcons::iconOf(catalogue, character));
        Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
        if(materials.resourceExists(material, Ogre::RGN_AUTODETECT))
            return material;
        return DefaultIconMaterial;
    }

    // When the panel is null or the material exists in no group, the panel keeps whatever material
    // it had before.
    void setIcon(Ogre::PanelOverlayElement* panel, const std::string& material)
    {
        if(panel && Ogre::MaterialManager::getSingleton().resourceExists(material, Ogre::RGN_AUTODETECT))
            panel->setMaterialName(material);
    }
}

// Copies the available tracks in their order, leaves out index 8 (the index setTrackBestTime also
// leaves without a time) and stops at HiscoreTrackCount; if that count were 10 and twelve tracks
// were available, the result would hold entries 0 to 7 and 9 to 10.
std::vector<std::string> UIMainMenuLabels::hiscoreTracks(const std::vector<std::string>& available)
{
    std::vector<std::string> tracks;
    for(size_t j = 0; j < available.size() && tracks.size() < HiscoreTrackCount; ++j)
    {
        if(j != 8)
            tracks.push_back(available[j]);
    }
    return tracks;
}

// An index past the end, for example when the catalogue now lists fewer tracks, gives an empty
// name, which leaves the rows blank and shows no hot time and no ghost.
std::string UIMainMenuLabels::hiscoreTrack() const
{
    const std::vector<std::string> tracks =
        hiscoreTracks(mModeContext.getGameState().getSTRKartwell().getArrayValue("", "available tracks"));
    return mHiscoreTrackIndex < tracks.size() ? tracks[mHiscoreTrackIndex] : std::string();
}

void UIMainMenuLabels::createLabelsOptionsHiscores(const Ogre::Matrix4& screen)
{
    // Each build starts at the first track; after that the index is kept from one showing to the
    // next.
    mHiscoreTrackIndex = 0;
    mHiscoreTrackLeft = createArrow(screen, HiscoreGroup, 100, 32, "OriginalButtonDown");
    mHiscoreTrackRight = createArrow(screen, HiscoreGroup, 180, 32, "OriginalButtonUp");
    createMenuLabel(screen, HiscoreGroup, 128, 32, TextSize, "TRACK", true);
    mHiscoreTrackTitle = createMenuLabel(screen, HiscoreGroup, 211, 32, TextSize, InitialTitle, true);
    // Created in group "" so that showing HiscoreGroup never reveals it; only fillReplayStat shows
    // or hides this line.
    mHiscoreReplayStat = createMenuLabel(screen, "", 15, 62, TextSize, "", true);

    // Each panel is 52 by 20 design units at x 250, mapped to pixels through screen, and shows the
    // whole texture; it is attached to the main background only when that background exists.
    auto panel = [this, &screen](const std::string& name, float top) {
        auto* icon = static_cast<Ogre::PanelOverlayElement*>(
            createPanel(name, toPixels(screen, Ogre::Vector4(250, top, 302, top + 20)), DefaultIconMaterial));
        icon->setUV(0.0f, 0.0f, 1.0f, 1.0f);
        if(mMainBackground)
            mMainBackground->addChild(icon);
        return icon;
    };
    // Top 55 sets the replay icon beside the replay line, which is at y 62.
    mHiscoreReplayIcon = panel("MainWindowHiscoreReplayIcon", 55);
    for(unsigned int i = 0; i < RowCount; ++i)
    {
        // Rows sit 20 apart from y 90, so row 2 is at 130; each row's icon starts 5 units higher,
        // at 85 + 20 * i.
        const float y = 90.0f + 20.0f * float(i);
        createMenuLabel(screen, HiscoreGroup, 15, y, TextSize, std::to_string(i + 1), true);
        mHiscoreNames[i] = createMenuLabel(screen, HiscoreGroup, 40, y, TextSize, "", true);
        mHiscoreTimes[i] = createMenuLabel(screen, HiscoreGroup, 190, y, TextSize, "", true);
        mHiscoreTimes[i]->mTextArea->setFontName(CaptionFont);
        mHiscoreIcons[i] = panel("MainWindowHiscoreTable4Icon_" + std::to_string(i), 85.0f + 20.0f * float(i));
    }
    mHiscoreHotTime = createMenuLabel(screen, HiscoreGroup, 100, 330, HotTimeSize, "", true);
}

// The track count is worked out again from the catalogue on every call, and the index stops at
// either end instead of wrapping: with four tracks and index 3, stepping up leaves it at 3.
void UIMainMenuLabels::stepHiscoreTrack(bool up)
{
    const size_t count =
        hiscoreTracks(mModeContext.getGameState().getSTRKartwell().getArrayValue("", "available tracks")).size();
    // With no tracks, count is 0, so the index never grows.
    if(up && mHiscoreTrackIndex + 1 < count)
        ++mHiscoreTrackIndex;
    else if(!up && mHiscoreTrackIndex > 0)
        --mHiscoreTrackIndex;
    // At a limit too: the files are read again.
    mHiscoreTrackTitle->mTextArea->setCaption(
        toCaption(mModeContext.getGameState().getSTRKartwell().getTrackTitle(hiscoreTrack())));
    fillHighScoreTable();
    fillReplayStat();
}

void UIMainMenuLabels::showOptionHiscoreLabels()
{
    // The captions and both tables are filled before the groups are shown, so the groups appear
    // with the current track's data.
    mHiscoreTrackTitle->mTextArea->setCaption(
        toCaption(mModeContext.getGameState().getSTRKartwell().getTrackTitle(hiscoreTrack())));
    fillHighScoreTable();
    fillReplayStat();
    mButtons.show(HiscoreGroup);
    mLabels.show(HiscoreGroup);
}

// Reads four parallel lists from the section "<track> parameters" of the hiscores table, fills or
// blanks every row and counts the rows it fills for the log line.
void UIMainMenuLabels::fillHighScoreTable()
{
    GameState& state = mModeContext.getGameState();
    STRKartwell& catalogue = state.getSTRKartwell();
    const STRHiscores& hiscores = state.getSTRHiscores();
    const std::string track = hiscoreTrack();
    const std::string section = track + " parameters";
    const std::vector<std::string> names = hiscores.getArrayValue(section, "names");
    const std::vector<std::string> times = hiscores.getArrayValue(section, "lap times");
    const std::vector<std::string> characters = hiscores.getArrayValue(section, "characters");
    // A "0" in this list marks a row whose names entry is a character id, shown by its title; any
    // other value, a missing entry included, shows the names entry as written.
    const std::vector<std::string> players = hiscores.getArrayValue(section, "4th dimension coefficient");

    unsigned int rows = 0;
    for(unsigned int i = 0; i < RowCount; ++i)
    {
        float seconds = 0.0f;
        // A row the table does not hold whole (short lists, a time that is no number) stays blank.
        const bool whole = !track.empty() && i < names.size() && i < characters.size() &&
                           Conversions::JxFromString(entry(times, i), seconds);
        // A row counts as whole only when names and characters both reach it and JxFromString
        // accepts its time; a missing time arrives as an empty string from entry, and the row is
        // whole only if JxFromString accepts that.
        std::string name;
        if(whole)
            name = entry(players, i) == "0" ? catalogue.getCharacterTitle(names[i]) : names[i];
        mHiscoreNames[i]->mTextArea->setCaption(toCaption(name));
        mHiscoreTimes[i]->mTextArea->setCaption(whole ? Tools::SecondsToString(seconds) : std::string());
        if(whole)
        {
            ++rows;
            // Icons are set only for whole rows; a hidden icon keeps the material of the last
            // track that filled it.
            setIcon(mHiscoreIcons[i], iconMaterial(catalogue, characters[i]));
            mHiscoreIcons[i]->show();
        }
        else
            mHiscoreIcons[i]->hide();
    }

    // The hot lap comes from the section "emergent gun times" of the racetimes table, keyed by the
    // track, with 0 when the key is missing; a value of 0 leaves the line empty.
    const float hot = track.empty() ? 0.0f : state.getSTRRacetimes().getFloatValue("emergent gun times", track, 0.0f);
    mHiscoreHotTime->mTextArea->setCaption(hot == 0.0f ? std::string()
                                                       : HotTimeText + Tools::SecondsToString(hot));
    // What the player sees, for whoever reads the log after a report.
    std::string line = "[UIMainMenuLabels::fillHighScoreTable]: \"" + track + "\": " + std::to_string(rows) + " rows";
    // The first row's captions are added to the log whenever any row was filled.
    if(rows > 0)
        line += ", first " + std::string(mHiscoreNames[0]->mTextArea->getCaption().asUTF8()) + " " +
                std::string(mHiscoreTimes[0]->mTextArea->getCaption().asUTF8());
    Ogre::LogManager::getSingleton().logMessage(line);
}

void UIMainMenuLabels::fillReplayStat()
{
    GameState& state = mModeContext.getGameState();
    const std::string track = hiscoreTrack();
    // The ghost file is loaded again from the user directory on every call, and each ghost is kept
    // in a section named after its track.
    SectionsFile ghosts;
    ghosts.load(state.mUserDir, TrialGhost::mFileName);
    // An empty track name means no ghost, whatever the file holds.
    const bool stored = !track.empty() && ghosts.isSectionExists(track);
    Ogre::LogManager::getSingleton().logMessage(
        "[UIMainMenuLabels::fillReplayStat]: \"" + track + "\": " +
        (stored ? "ghost " + Tools::SecondsToString(ghosts.getSectionTime(track)) : std::string("no ghost")));
    if(!stored)
    {
        mHiscoreReplayStat->hide();
        mHiscoreReplayIcon->hide();
        return;
    }
    mHiscoreReplayStat->mTextArea->setCaption("Time Trial Replay Available: " +
                                              Tools::SecondsToString(ghosts.getSectionTime(track)));
    mHiscoreReplayStat->show();
    // The icon shows the character stored with the ghost, not the player's current one.
    setIcon(mHiscoreReplayIcon, iconMaterial(state.getSTRKartwell(), ghosts.getSectionCharacter(track)));
    mHiscoreReplayIcon->show();
}
