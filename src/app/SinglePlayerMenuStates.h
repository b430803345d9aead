// The screens of the single-player main menu, on one of which a menu mode opens.
// Here with the mode switcher, which names the screen a new menu opens on.
#pragma once

enum SinglePlayerMenuStates
{
    ModeSingleMulti = 0,
    MultiIP,
    MultiCreateRoom,
    MultiJoinRoom,
    ModeSingleType,
    ModeDifficulty,
    SelectTrack,
    SelectCar,
    SelectCharacter,
    OptionGraphics,
    OptionInput,
    OptionSound,
    OptionRace,
    OptionHiscore,
    OptionChangeName,
    OptionTrophies,
    OptionCredits,
    OptionAbout,
    TrophyVideo,
    RaceGrid,
    Podium,
    Leaderboard,
    ChampionshipResults,
    ExitConfirm
};
