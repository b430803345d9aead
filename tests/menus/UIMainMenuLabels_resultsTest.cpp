// The screens around a race on the sample data, without a window: the grid's
// numbers for the cars of the race, the podium and the results table for boards
// of one to twelve rows (and boards shorter than the race), and the championship
// standings after two races.
#include "MenuFixture.h"

#include "menus/UIMainMenu.h"
#include "rules/finishBoardElement.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

using namespace OverlayFixture;

namespace
{
    class ResultsMenu : public UIMainMenu
    {
    public:
        using UIMainMenu::UIMainMenu;
        using UIMainMenu::mGridNames;
        using UIMainMenu::mLeaderboardTable;
        using UIMainMenu::mLeaderboardTitles;
        using UIMainMenu::mMainBackground;
        using UIMainMenu::mPodiumNames;
        using UIMainMenu::mResultsTable;
        using UIMainMenu::mResultsTitles;
        using UIMainMenu::mWindowTitle;

        // The shown rows of a table, "a|b|c|d" each, one per line.
        template <typename Columns> static std::string rows(const Columns& table)
        {
            std::string text;
            for(unsigned int r = 0; r < RowCount; ++r)
            {
                if(!table[0][r]->isVisible())
                    continue;
                for(unsigned int c = 0; c < 4; ++c)
                {
                    // Hidden cells of a shown row would be a fault: they show as "?".
                    Ogre::OverlayElement* cell = table[c][r];
                    std::string shown = !cell->isVisible() ? "?"
                                        : cell->getTypeName() == "Panel"
                                            ? cell->getMaterialName()
                                            : std::string(cell->getCaption().asUTF8());
                    text += (c ? "|" : "") + shown;
                }
                text += "\n";
            }
            return text;
        }
        // The shown podium names, " / " between them.
        std::string podium() const
        {
            std::string text;
            for(Ogre::TextAreaOverlayElement* name : mPodiumNames)
                if(name->isVisible())
                    text += (text.empty() ? "" : " / ") + std::string(name->getCaption().asUTF8());
            return text;
        }

    protected:
        void playHoverSound() override {}
        void playClickSound() override {}
    };

    finishBoardElement row(const char* character, bool player, float raceTime, float bestLap)
    {
        finishBoardElement element;
        element.mName = character;
        element.mIsPlayer = player;
        element.mRaceTime = raceTime;
        element.mBestLap = bestLap;
        return element;
    }

    using Board = std::vector<finishBoardElement>;

    class UIMainMenuLabelsResultsTest : public ::testing::Test
    {
    protected:
        UIMainMenuLabelsResultsTest()
        {
            sample.state.mUserDir = user.path();
            sample.state.mPlayerName = "Tester";
            std::filesystem::create_directory(user.file(PFLoader::mAndroidStorageDir));
        }
        ~UIMainMenuLabelsResultsTest() override { close(); }

        // A menu opened on state, with board as the last race's results (null: none).
        ResultsMenu& open(SinglePlayerMenuStates state, std::shared_ptr<const Board> board = nullptr)
        {
            close();
            MenuFixture::freshTempRes();
            ModeContext context = sample.context();
            context.setFinishBoard(std::move(board));
            menu = std::make_unique<ResultsMenu>(context, MenuSinglePlayer, nullptr, state, &screen.metrics);
            menu->load(nullptr, sample.state, nullptr, 640.0f, 480.0f);
            screen.parent()->addChild(menu->mMainBackground);
            return *menu;
        }
        void close()
        {
            if(menu)
                menu->destroy(nullptr);
            menu.reset();
        }

        TempDir user;
        MenuFixture::SampleState sample;
        Screen screen;
        std::unique_ptr<ResultsMenu> menu;
    };
}

TEST_F(UIMainMenuLabelsResultsTest, GridNumbersForTheCarsOfTheRace)
{
    const struct
    {
        unsigned int computerCars;
        std::string shown;
    } cases[] = {
        {0, "1"},
        {3, "1 2 3 4"},
        {11, "1 2 3 4 5 6 7 8 9 10 11 12"},
        {15, "1 2 3 4 5 6 7 8 9 10 11 12"},   // more than the grid holds: the grid, no more
    };
    for(const auto& c : cases)
    {
        sample.state.setAICountInRace(c.computerCars);
        ResultsMenu& m = open(RaceGrid);
        std::string shown;
        for(Ogre::TextAreaOverlayElement* number : m.mGridNames)
            if(number->isVisible())
                shown += (shown.empty() ? "" : " ") + std::string(number->getCaption().asUTF8());
        EXPECT_EQ(c.shown, shown) << c.computerCars << " computer cars";
    }

    // Odd places on the upper row, even ones below and 40 to the right, raised
    // by 11/1024 of the viewport height.
    const float raise = 480.0f * 11.0f / 1024.0f;
    for(unsigned int i = 0; i < UIMainMenu::RowCount; ++i)
    {
        const Ogre::Vector4 at = MenuFixture::rectOf(screen, menu->mGridNames[i]);
        EXPECT_NEAR(i % 2 ? 41.0f + 100.0f * float(i / 2) : 1.0f + 100.0f * float(i / 2), at.x, 0.01f) << i;
        EXPECT_NEAR((i % 2 ? 209.0f : 59.0f) - raise, at.y, 0.01f) << i;
    }
}

TEST_F(UIMainMenuLabelsResultsTest, PodiumAndResultsTable)
{
    const Board five = {
        row("cyber", false, 95.25f, 30.5f), row("frantic", true, 97.0f, 31.0f), row("zig", false, 125.5f, 0.0f),
        row("zag", false, 0.0f, 33.75f), row("beryl", false, 0.0f, 0.0f)};
    Board twelve;
    const char* const ids[] = {"cyber", "radiation", "zig", "zag", "beryl", "stig",
                               "dodgy", "pepper", "colonel", "furnace", "pablo"};
    for(unsigned int i = 0; i < 11; ++i)
        twelve.push_back(row(ids[i], false, 60.0f + float(i), 20.0f));
    twelve.push_back(row("frantic", true, 0.0f, 0.0f));

    const struct
    {
        const char* what;
        unsigned int computerCars;
        Board board;
        std::string podium;
        std::string table;   // all shown rows; "" for none
    } cases[] = {
        {"one car", 0, {row("frantic", true, 83.5f, 27.25f)}, "Tester", "1|Tester|01:23.50|00:27.25\n"},
        {"five cars, two without a time, one without a lap", 4, five, "Cyberasta / Tester / Blade",
         "1|Cyberasta|01:35.25|00:30.50\n"
         "2|Tester|01:37.00|00:31.00\n"
         "3|Blade|02:05.50|N/A\n"
         "4|Chain|DNF|00:33.75\n"
         "5|Beryl|DNF|N/A\n"},
        {"a board shorter than the race: blank rows", 5, {row("zig", false, 61.0f, 20.0f), row("frantic", true, 62.0f, 0.0f)},
         "Blade / Tester", "1|Blade|01:01.00|00:20.00\n2|Tester|01:02.00|N/A\n"},
        {"no board at all", 3, {}, "", ""},
        {"a board longer than the race: the race's cars", 1, five, "Cyberasta / Tester / Blade",
         "1|Cyberasta|01:35.25|00:30.50\n2|Tester|01:37.00|00:31.00\n"},
    };
    for(const auto& c : cases)
    {
        sample.state.setAICountInRace(c.computerCars);
        ResultsMenu& m = open(Podium, std::make_shared<const Board>(c.board));
        EXPECT_EQ("Podium", m.mWindowTitle->getCaption().asUTF8()) << c.what;
        EXPECT_EQ(c.podium, m.podium()) << c.what;
        EXPECT_EQ(c.table, ResultsMenu::rows(m.mResultsTable)) << c.what;
        for(Ogre::TextAreaOverlayElement* title : m.mResultsTitles)
            EXPECT_TRUE(title->isVisible()) << c.what;
        EXPECT_FALSE(m.mLeaderboardTitles[0]->isVisible()) << c.what;
    }

    // Twelve cars fill the table; the player's row carries the player's name.
    sample.state.setAICountInRace(11);
    ResultsMenu& full = open(Podium, std::make_shared<const Board>(twelve));
    const std::string table = ResultsMenu::rows(full.mResultsTable);
    EXPECT_EQ("Cyberasta / Radiation / Blade", full.podium());
    EXPECT_EQ(0u, table.find("1|Cyberasta|01:00.00|00:20.00\n2|Radiation|01:01.00|00:20.00\n")) << table;
    EXPECT_NE(std::string::npos, table.find("\n11|Pablo|01:10.00|00:20.00\n12|Tester|DNF|N/A\n")) << table;
    EXPECT_EQ(12, std::count(table.begin(), table.end(), '\n')) << table;

    // A menu without a board shows the same empty podium.
    sample.state.setAICountInRace(3);
    EXPECT_EQ("", open(Podium).podium());
}

TEST_F(UIMainMenuLabelsResultsTest, ChampionshipStandingsAfterTwoRaces)
{
    Championship& championship = sample.state.mChampionship;
    sample.state.mAIStrength = Novice;
    championship.init();
    const Board first = {row("cyber", false, 90.0f, 30.0f), row("frantic", true, 91.0f, 30.0f),
                         row("zig", false, 92.0f, 30.0f), row("zag", false, 0.0f, 0.0f)};
    const Board second = {row("frantic", true, 80.0f, 25.0f), row("zag", false, 81.0f, 25.0f),
                          row("cyber", false, 82.0f, 25.0f), row("zig", false, 83.0f, 25.0f)};
    championship.trackFinished(sample.state, &first, 30.0f);
    championship.trackFinished(sample.state, &second, 25.0f);
    ASSERT_FALSE(championship.mIsFinished);

    ResultsMenu& m = open(Leaderboard);
    EXPECT_EQ("Leaderboard", m.mWindowTitle->getCaption().asUTF8());
    for(Ogre::TextAreaOverlayElement* title : m.mLeaderboardTitles)
        EXPECT_TRUE(title->isVisible());
    EXPECT_FALSE(m.mResultsTitles[0]->isVisible());
    // 10 + 7 and so on; each row with its character's icon, the player's name on the player's.
    EXPECT_EQ("1|Tester|Test/car0_0s.bmp|17\n"
              "2|Cyberasta|Test/car0_1s.bmp|15\n"
              "3|Chain|Test/car1_0s.bmp|10\n"
              "4|Blade|Test/car0_3s.bmp|8\n",
              ResultsMenu::rows(m.mLeaderboardTable));

    // Standings from elsewhere: an unknown character (no title, no icon of the
    // menu) shows the default icon; more rows than the table holds show the first twelve.
    Board many(14, row("cyber", false, 0.0f, 0.0f));
    many[0] = row("nobody", false, 0.0f, 0.0f);
    many[0].mPosition = 3;
    m.hideAllLabels();
    m.showLeaderboardLabels(many);
    const std::string table = ResultsMenu::rows(m.mLeaderboardTable);
    EXPECT_EQ(0u, table.find("1||Test/car0_0s.bmp|3\n2|Cyberasta|Test/car0_1s.bmp|0\n")) << table;
    EXPECT_EQ(12, std::count(table.begin(), table.end(), '\n')) << table;
}
