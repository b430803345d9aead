// The screens around a race and those that are no menus of choices: the exit
// question, the trophy caption, the version text, the starting grid with its
// countdown, the podium with the results table, the championship standings and
// the championship's result lines. Made once; the show operations only change
// captions, materials and visibility. A board shorter than the rows to show
// leaves the rest blank, never read past its end.
#include "menus/UIMainMenuLabels.h"

#include "rules/finishBoardElement.h"
#include "state/GameState.h"
#include "state/Tools.h"
#include "ui/UICharacterIcons.h"

#include <OgreMaterialManager.h>
#include <OgrePanelOverlayElement.h>
#include <OgreResourceGroupManager.h>
#include <OgreTextAreaOverlayElement.h>

#include <algorithm>

namespace
{
    constexpr float ExitSize = 46.0f;
    constexpr float TableTitleSize = 16.0f;
    constexpr float TrophySize = 30.0f;

    // Left edges of the four table columns and the table's first row.
    constexpr float ColumnX[] = {335.0f, 360.0f, 490.0f, 560.0f};
    // Row r of either table sits at TableTop + RowHeight * r: row 0 at 80, row 3 at 146 and row 11
    // at 322.
    constexpr float TableTop = 80.0f;
    constexpr float RowHeight = 22.0f;
    // The leaderboard's icon fills the box from column 2's left edge (490) to x 542, IconHeight
    // tall, where the results table has a text.
    constexpr float IconRight = 542.0f;
    constexpr float IconHeight = 18.0f;
    constexpr float TitleY = 57.0f;
    // Titles are in column order, so title c goes to ColumnX[c]; both title sets share the same
    // four positions and TitleY.
    const char* const ResultsTitles[] = {"Pos", "Name", "Race Time", "Best Lap"};
    const char* const LeaderboardTitles[] = {"Rank", "Name", "Vehicle", "Points"};
    // The podium's three name plates: winner, second, third.
    constexpr float PodiumX[] = {115.0f, 231.0f, 141.0f};
    // createResultsTables indexes these by podium place, so each of the mPodiumCharacters places
    // needs an entry here.
    constexpr float PodiumY[] = {181.0f, 281.0f, 332.0f};

    // "DNF" or "N/A" stand for a time of exactly 0.
    std::string timeOrMark(float seconds, const char* mark)
    {
        // The test is exact: any nonzero time, however small, is formatted by
        // Tools::SecondsToString.
        return seconds == 0.0f ? std::string(mark) : Tools::SecondsToString(seconds);
    }

    bool materialExists(const std::string& name)
    {
        // The autodetect group name makes the lookup search every resource group rather than one
        // named group.
        return Ogre::MaterialManager::getSingleton().resourceExists(
            name, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    }

    // The menu makes an icon material for each available character only: any
    // other icon shows the default one, and a data set without even that plain white.
    std::string iconMaterial(const std::string& icon)
    {
        // Candidates are tried in order and the first existing material wins; passing the default
        // icon itself checks it twice before falling back.
        for(const std::string& material :
            {UICharacterIcons::materialOf(icon), UICharacterIcons::materialOf(UICharacterIcons::DefaultIcon)})
            if(materialExists(material))
                return material;
        return "BaseWhite";
    }
}

void UIMainMenuLabels::createLabelsOptionsOther(const Ogre::Matrix4& screen)
{
    const Ogre::ColourValue& white = Ogre::ColourValue::White;
    const auto left = Ogre::TextAreaOverlayElement::Left;
    const auto centre = Ogre::TextAreaOverlayElement::Center;
    mVersionLabel = createCaption(screen, "MainWindowOptionVersionLabel", 630, 360, TextSize,
                                  mModeContext.getGameState().mVersion, white, Ogre::TextAreaOverlayElement::Right,
                                  true);
    // The countdown caption starts at "5"; nothing in this file changes it.
    mTimerLabel = createCaption(screen, "MainWindowTimer", 310, 361, TextSize, "5", white, left, true);
    mTrophyAwardLabel = createMenuLabel(screen, "", 320, 20, TrophySize, "", true, centre);

    mExitQuestion = createMenuLabel(screen, ExitGroup, 320, 198, ExitSize, "Exit the game?", true, centre);
    // Set after creation, the inactive grey replaces whatever colour createMenuLabel gave the
    // question.
    mExitQuestion->mTextArea->setColour(UILabel::mInactiveLabel);
    mExitYes = createMenuLabel(screen, ExitGroup, 270, 252, ExitSize, "YES", false);
    mExitNo = createMenuLabel(screen, ExitGroup, 334, 252, ExitSize, "NO", false);

    // Two rows of six places: odd places above, even ones below and 40 to the right.
    const float raise = charHeight(viewportHeight(screen), 11.0f);
    for(unsigned int i = 0; i < RowCount; ++i)
    {
        // Worked: i = 0 gives (1, 59), i = 1 gives (41, 209), i = 4 gives (201, 59) and i = 11
        // gives (541, 209); each pair of places takes 100 across.
        const float x = i % 2 == 0 ? 100.0f * float(i / 2) + 1.0f : 100.0f * float((i - 1) / 2) + 41.0f;
        const float y = i % 2 == 0 ? 59.0f : 209.0f;
        mGridNames[i] = createCaption(screen, "MainWindowStartingGrid_" + std::to_string(i), x, y, TextSize,
                                      std::to_string(i + 1), white, left, true);
        // Each grid caption is lifted by the same raise, computed once before the loop for size 11
        // on this viewport.
        mGridNames[i]->setTop(mGridNames[i]->getTop() - raise);
    }
    // The podium plates, both tables and their titles are built here, between the grid and the
    // championship lines.
    createResultsTables(screen);
    for(unsigned int i = 0; i < RowCount; ++i)
        mChampionshipResults[i] = createCaption(screen, "MainWindowChampionshipResults" + std::to_string(i), 320,
                                                40.0f + 20.0f * float(i), TextSize, "", white, centre, true);
}

void UIMainMenuLabels::createResultsTables(const Ogre::Matrix4& screen)
{
    const Ogre::ColourValue& white = Ogre::ColourValue::White;
    const auto left = Ogre::TextAreaOverlayElement::Left;
    // Place i takes PodiumX[i] and PodiumY[i]; index 0 is the winner's plate.
    for(unsigned int i = 0; i < mPodiumCharacters; ++i)
        mPodiumNames[i] = createCaption(screen, "MainWindowPodium123_" + std::to_string(i), PodiumX[i], PodiumY[i],
                                        TextSize, "", white, Ogre::TextAreaOverlayElement::Center, true);
    for(unsigned int c = 0; c < 4; ++c)
        mResultsTitles[c] = createCaption(screen, "MainWindowTableTitle" + std::to_string(c + 1), ColumnX[c], TitleY,
                                          TableTitleSize, ResultsTitles[c], white, left, true);
    // The leaderboard titles take the results titles' positions; which set appears depends only on
    // which show operation runs.
    for(unsigned int c = 0; c < 4; ++c)
        mLeaderboardTitles[c] =
            createCaption(screen, "MainWindowTableLeaderboardTitle" + std::to_string(c + 1), ColumnX[c], TitleY,
                          TableTitleSize, LeaderboardTitles[c], white, left, true);

    // Resolved once before the loop, so every leaderboard icon starts with the same
    // fallback-checked material.
    const std::string defaultIcon = iconMaterial(UICharacterIcons::DefaultIcon);
    for(unsigned int r = 0; r < RowCount; ++r)
    {
        const float y = TableTop + RowHeight * float(r);
        const std::string row = std::to_string(r);
        // The lambda captures y and row by reference, so each call places the cell on the current
        // row and suffixes its element name with the row index, keeping names unique across rows.
        auto cell = [&](const std::string& name, unsigned int column, const std::string& caption) {
            return createCaption(screen, name + row, ColumnX[column], y, TextSize, caption, white, left, true);
        };
        // Position columns are prefilled with 1 to 12; the show operations never rewrite column 0.
        mResultsTable[0][r] = cell("MainWindowTable1_", 0, std::to_string(r + 1));
        mResultsTable[1][r] = cell("MainWindowTable2_", 1, "");
        mResultsTable[2][r] = cell("MainWindowTable3_", 2, "");
        mResultsTable[3][r] = cell("MainWindowTable4_", 3, "");
        mLeaderboardTable[0][r] = cell("MainWindowLeaderTable1_", 0, std::to_string(r + 1));
        mLeaderboardTable[1][r] = cell("MainWindowLeaderTable2_", 1, "");
        // toPixels turns the design-space box into screen pixels before the panel is made.
        const Ogre::Vector4 icon = toPixels(screen, Ogre::Vector4(ColumnX[2], y, IconRight, y + IconHeight));
        mLeaderboardTable[2][r] = createPanel("MainWindowLeaderTable3Icon_" + row, icon, defaultIcon);
        // The icon panel is parented to the background only when one exists; otherwise it is left
        // unattached.
        if(mMainBackground)
            mMainBackground->addChild(mLeaderboardTable[2][r]);
        mLeaderboardTable[3][r] = cell("MainWindowLeaderTable4_", 3, "");
    }
}

// The local player's row shows the state's player name; any other row looks up mName's title in
// the catalogue.
std::string UIMainMenuLabels::boardRowName(const finishBoardElement& row) const
{
    GameState& state = mModeContext.getGameState();
    return row.mIsPlayer ? state.mPlayerName : state.getSTRKartwell().getCharacterTitle(row.mName);
}

void UIMainMenuLabels::showRaceGridCharactersLabels()
{
    // The player plus the computer cars, capped at RowCount: 5 cars give 6 places, 20 give 12.
    // Places beyond the count are not hidden here.
    const unsigned int places = std::min(mModeContext.getGameState().getAICountInRace(), RowCount - 1) + 1;
    for(unsigned int i = 0; i < places; ++i)
        mGridNames[i]->show();
}

void UIMainMenuLabels::showPodiumLabels(const std::vector<finishBoardElement>& board)
{
    // With fewer board entries than plates, the remaining plates are neither written nor shown.
    const size_t places = std::min<size_t>(mPodiumCharacters, board.size());
    for(size_t i = 0; i < places; ++i)
    {
        mPodiumNames[i]->setCaption(toCaption(boardRowName(board[i])));
        mPodiumNames[i]->show();
    }
    // The titles show even for an empty board.
    for(Ogre::TextAreaOverlayElement* title : mResultsTitles)
        title->show();

    // One row per car of the race; a car the board does not hold gets a blank row.
    const unsigned int rows = std::min(mModeContext.getGameState().getAICountInRace(), RowCount - 1) + 1;
    for(unsigned int r = 0; r < rows; ++r)
    {
        // Columns 1 to 3 are cleared but the position stays, and continue skips the show loop, so
        // such a row keeps whatever visibility it had.
        if(r >= board.size())
        {
            for(unsigned int c = 1; c < 4; ++c)
                mResultsTable[c][r]->setCaption("");
            continue;
        }
        const finishBoardElement& row = board[r];
        mResultsTable[1][r]->setCaption(toCaption(boardRowName(row)));
        mResultsTable[2][r]->setCaption(timeOrMark(row.mRaceTime, "DNF"));
        mResultsTable[3][r]->setCaption(timeOrMark(row.mBestLap, "N/A"));
        // All four columns show, the prefilled position included.
        for(const auto& column : mResultsTable)
            column[r]->show();
    }
}

void UIMainMenuLabels::showLeaderboardLabels(const std::vector<finishBoardElement>& standings)
{
    for(Ogre::TextAreaOverlayElement* title : mLeaderboardTitles)
        title->show();
    const STRKartwell& catalogue = mModeContext.getGameState().getSTRKartwell();
    // At most RowCount standings; rows past the end of a shorter list keep their earlier captions
    // and visibility.
    const size_t rows = std::min<size_t>(standings.size(), RowCount);
    for(size_t r = 0; r < rows; ++r)
    {
        const finishBoardElement& row = standings[r];
        mLeaderboardTable[1][r]->setCaption(toCaption(boardRowName(row)));
        mLeaderboardTable[3][r]->setCaption(std::to_string(row.mPosition));
        // The icon goes through iconMaterial on every call, so a character without its own
        // material shows the default one or plain white.
        mLeaderboardTable[2][r]->setMaterialName(iconMaterial(UICharacterIcons::iconOf(catalogue, row.mName)));
        for(const auto& column : mLeaderboardTable)
            column[r]->show();
    }
}

void UIMainMenuLabels::showChampionshipResultsLabels()
{
    // Every line shows, empty captions included, since nothing here fills them.
    for(Ogre::TextAreaOverlayElement* line : mChampionshipResults)
        line->show();
}
