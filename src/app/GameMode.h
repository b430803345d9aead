// The modes the game runs in, numbered as the mode switcher and the log know them.
// 0 to 3 are menus, 4 to 7 races: (mode - 4) as unsigned is at most 3 in any race
// and at most 2 in a race that is not networked.
#pragma once

enum GameMode
{
    MenuSinglePlayer = 0,   // the main menu; also while the time-trial menu runs
    MenuChampionship = 1,   // the main menu between the races of a championship
    MenuTimeTrial = 2,      // asked for to leave a time trial; never the switcher's own mode
    MenuMultiplayer = 3,    // the multiplayer lobby
    RaceSingle = 4,
    RaceChampionship = 5,
    RaceTimeTrial = 6,
    RaceMultiplayer = 7     // a networked race
};
