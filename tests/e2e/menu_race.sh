#!/usr/bin/env bash
# A single race chosen as a player chooses it, with the mouse on the menu's
# labels: Single Player, Single Race, Novice, the track's description, the
# first track, the first car, its second driver; the starting grid counts
# down, the lights go green; ESC pauses, ESC again leaves the race for the
# podium; ESC and Return end the game.
# Every step is checked in Ogre.log and on a screenshot, kept in the run folder;
# the choices are checked in the saved "player.str" as kwdata reads it.
# usage: menu_race.sh KARTWELL SAMPLE_DATA_DIR KWDATA
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-270}
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/menu_walk.sh"
kartwell=$1 data=$2 kwdata=$3

kw_e2e_begin menu_race
kw_e2e_game_folder "$data"
kw_e2e_start_game "$kartwell"
player=$KW_RUN/user/player.str
saved() { "$kwdata" player "$KW_RUN/user" 2>/dev/null | grep -qxF -- "$1"; }

kw_menu_shot name
kw_e2e_name_entry
kw_menu_shot game_mode
# Points inside each label's text, in the 640 x 480 design space.
kw_menu_pick 340 110 '4 "Game Mode"' single_player
kw_menu_pick 340 184 '5 "Game Mode"' single_race
kw_menu_pick 340 202 '6 "Select Track"' novice
# "View By": the description of the sample patch in place of the track's picture.
kw_menu_click 85 366
kw_menu_shot description
kw_menu_pick 345 68 '7 "Select Car"' track
kw_e2e_expect "saved 'track choice = desert track'" "the track was not saved in $player"
kw_menu_pick 345 76 '8 "Select Character"' car
# The second driver of the feral, not the first one the car chose.
kw_menu_pick 345 101 '19 "Starting Grid"' grid
kw_e2e_expect "saved 'character choice = dodgy'" "the driver was not saved in $player"

# The grid counts its five seconds down while its shot is taken, and on a busy
# machine the race may start before the shot is done: the race's lines are
# looked for from the click that opened the grid.
kw_menu_since_mark "game mode switching started [0-4]"
kw_menu_since_mark "[BaseRaceMode::beforeStartSequence]: go"
kw_menu_shot race

# ESC pauses, ESC again leaves the race for the podium.
kw_menu_leave_race 4-0 '[UIMainMenu::switchState]: screen 20 "Podium"' podium

kw_menu_exit_game
exit 0
