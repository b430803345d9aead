// What a menu mode decides without the engine: the lobby port and the
// opponents' characters chosen at construction, and their choice again with
// other characters taken.
#include "menus/BaseMenuMode.h"
#include "support/RaceState.h"
#include "vehicles/KWAICar.h"
#include "vehicles/KWPlayerCar.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    // Gives an empty body to each override, so the menu mode can be built without the engine; only
    // its constructor and recalculateCharacterNames are tested.
    class Menu : public BaseMenuMode
    {
    public:
        using BaseMenuMode::BaseMenuMode;
        void frameStarted(const Ogre::FrameEvent&) override {}
        void keyUp(MyGUI::KeyCode, wchar_t) override {}
        void mousePressed(const Ogre::Vector2&) override {}
        void mouseReleased(const Ogre::Vector2&, OIS::MouseButtonID) override {}
        void mouseMoved(const Ogre::Vector2&) override {}
        bool isExitSubmenu() const override { return false; }
        void setSubmenu(const std::string&) override {}
        void setTopmostSubmenu() override {}
        void setDefaultBackground(bool) override {}
        void setPodiumSubmenu() override {}

    protected:
        void doInitData(LoaderListener*) override {}
        void doClearData() override {}
    };

    bool contains(const std::vector<std::string>& list, const std::string& item)
    {
        return std::find(list.begin(), list.end(), item) != list.end();
    }

    // Collects the character names of the first count opponent cars, in order, to compare with the
    // opponent list in the state.
    std::vector<std::string> carNames(GameState& state, unsigned int count)
    {
        std::vector<std::string> names;
        for(unsigned int i = 0; i < count; ++i)
            names.push_back(state.getAICar(i).getCharacterName());
        return names;
    }
}

TEST(BaseMenuModeTest, ARefreshChoosesOpponentsWithoutThePlayersCharacter)
{
    for(AIStrength strength : {Novice, Advanced, Expert, Insane})
    {
        RaceState race;
        GameState& state = race.state;
        state.mAIStrength = strength;
        // Eleven opponents, so the chosen list has to leave out the player's character without
        // repeating any other.
        state.setAICountInRace(11);
        state.mServerPort = 1234;
        state.mLobbyPort = 9100;
        // A character of the strength's own list: the easy list holds "furnace", the others "hardy".
        state.getPlayerCar().setCharacterName(strength == Novice ? "furnace" : "hardy");
        Menu menu(race.context(), true);

        // With the second constructor argument true, the server port 1234 is replaced by the lobby
        // port 9100.
        EXPECT_EQ(9100u, state.mServerPort) << "the player settings' lobby port";
        ASSERT_EQ(11u, state.mAICharacters.size()) << strength;
        EXPECT_FALSE(contains(state.mAICharacters, state.getPlayerCar().getCharacterName())) << strength;
        // The chosen names are also set on the opponent cars, in the same order.
        EXPECT_EQ(state.mAICharacters, carNames(state, 11)) << strength;
        std::vector<std::string> sorted = state.mAICharacters;
        std::sort(sorted.begin(), sorted.end());
        // Sorting puts equal names next to each other, so adjacent_find reaches the end only when
        // no name occurs twice.
        EXPECT_EQ(sorted.end(), std::adjacent_find(sorted.begin(), sorted.end())) << "no character twice";
    }
}

TEST(BaseMenuModeTest, WithoutRefreshNothingChanges)
{
    RaceState race;
    GameState& state = race.state;
    state.mServerPort = 1234;
    state.mAICharacters = {"a", "b", "c"};
    state.getAICar(0).setCharacterName("a");
    state.getAICar(0).setSlotIndex(9);
    // With false, the port, the list, the car's name and its slot index all stay as they were set.
    Menu menu(race.context(), false);
    EXPECT_EQ(1234u, state.mServerPort);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), state.mAICharacters);
    EXPECT_EQ("a", state.getAICar(0).getCharacterName());
    EXPECT_EQ(9u, state.getAICar(0).getSlotIndex());
}

TEST(BaseMenuModeTest, RecalculatingTakesEveryTakenCharacterOut)
{
    RaceState race;
    GameState& state = race.state;
    state.setAICountInRace(3);
    Menu menu(race.context(), true);
    const std::vector<std::string> first = state.mAICharacters;
    ASSERT_EQ(3u, first.size());

    // The lobby's host takes the room's players' characters, the opponents' among them.
    const std::vector<std::string> taken = {first[0], first[2], "frantic"};
    // Of the names taken, the first and third are opponents and "frantic" is another player's.
    menu.recalculateCharacterNames(taken);
    ASSERT_EQ(3u, state.mAICharacters.size());
    for(const std::string& character : state.mAICharacters)
        EXPECT_FALSE(contains(taken, character)) << character;
    // Only the opponents whose names were taken get new ones; the middle one keeps its name at
    // index 1.
    EXPECT_EQ(first[1], state.mAICharacters[1]) << "an opponent not taken keeps its place";
    EXPECT_EQ(state.mAICharacters, carNames(state, 3));

    // No opponents: an empty list, and the cars keep what they had.
    state.getAICar(0).setSlotIndex(7);
    const std::string before = state.getAICar(0).getCharacterName();
    // With no opponents in the race, recalculating gives an empty list and leaves the first car's
    // name and slot index as they were.
    state.setAICountInRace(0);
    menu.recalculateCharacterNames({"frantic"});
    EXPECT_TRUE(state.mAICharacters.empty());
    EXPECT_EQ(before, state.getAICar(0).getCharacterName());
    EXPECT_EQ(7u, state.getAICar(0).getSlotIndex());
}

TEST(BaseMenuModeTest, ACatalogueWithoutCharactersLeavesTheCarsAlone)
{
    // An empty catalogue of characters leaves nothing to choose from: the list stays empty and the
    // car keeps its name.
    RaceState race("available characters", "{}");
    GameState& state = race.state;
    state.getAICar(0).setCharacterName("kept");
    Menu menu(race.context(), true);
    EXPECT_TRUE(state.mAICharacters.empty());
    EXPECT_EQ("kept", state.getAICar(0).getCharacterName());
}
