// The results board of a single or championship race: one row per car with its
// place, race time, best lap and character. Built once by the mode switcher as a
// race ends; cars the race stopped watching get invented times behind the player.
#pragma once

#include "rules/finishBoardElement.h"

#include <vector>

class GameState;
class LapController;
class MinStdRandom;

class FinishBoard
{
public:
    // Reads the last race's positions (null without a race: every position 0) and
    // the cars, lap count, computer-car count, AI strength, track and lap-time
    // table from the game state.
    static std::vector<finishBoardElement> prepareFinishBoard(GameState& state, const LapController* positions);
    // The same with a generator of the caller's (tests seed their own).
    static std::vector<finishBoardElement> prepareFinishBoard(GameState& state, const LapController* positions,
                                                              MinStdRandom& random);
};
