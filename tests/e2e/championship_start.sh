#!/usr/bin/env bash
# A championship on the sample data, as a player starts and leaves it: "Single
# Player", "Championship", "Novice" (no track list: the car screen comes next),
# "Race" opens the championship's starting grid, whose countdown starts the
# first track behind the championship's loading screen. ESC ESC leaves the race
# for the championship's podium, "Race" there shows the standings, ESC asks
# "Retire from Championship?" and Return retires to "Game Mode". ESC and Return
# then end the game with 0. Each step is checked in Ogre.log and on a
# screenshot, kept in the run folder.
# usage: championship_start.sh KARTWELL SAMPLE_DATA_DIR
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-270}
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/menu_walk.sh"
kartwell=$1 data=$2

kw_e2e_begin championship_start
kw_e2e_game_folder "$data"
kw_e2e_start_game "$kartwell"
log=$KW_RUN/Ogre.log

kw_e2e_name_entry
kw_menu_shot game_mode
kw_menu_mark
kw_menu_click 332 111   # "Single Player"
kw_menu_since_mark '[UIMainMenu::switchState]: screen 4 "Game Mode"'
kw_menu_shot game_type
kw_menu_mark
kw_menu_click 332 208   # "Championship"
kw_menu_since_mark '[UIMainMenu::switchState]: screen 5 '
kw_menu_shot strength
kw_menu_mark
kw_menu_click 332 201   # "Novice"
kw_menu_since_mark '[UIMainMenu::switchState]: screen 7 "Select Car"'
kw_menu_shot car

# "Race": the championship's grid, then its first track behind its loading screen.
kw_menu_mark
kw_menu_click 475 433
kw_menu_since_mark '[UIMainMenu::switchState]: screen 19 "Starting Grid Championship"'
kw_menu_shot grid
kw_menu_since_mark "game mode switching started [0-5]"
# Shots while the race loads (Ogre.log does not yet say its loading ended once
# the shot is taken) until one is not the grid. A machine that loads the race
# before a shot can be taken leaves none to judge; the loading screens are
# checked on every machine by loading_screens.
differ=0 shots=0
while [ "${differ%.*}" -le 500 ]; do
    kw_e2e_running || kw_e2e_fail "the game ended while the race loaded"
    kw_e2e_screenshot "$KW_RUN/loading.png"
    tail -n +"$((KW_MENU_MARK + 1))" "$log" | grep -qF "[BaseRaceMode::initData]: Exit" && break
    shots=$((shots + 1))
    differ=$(compare -metric AE -fuzz 5% "$KW_RUN/grid.png" "$KW_RUN/loading.png" null: 2>&1 | cut -d' ' -f1)
done
kw_e2e_log "$shots shots while the race loaded, the last unlike the grid in $differ pixels"
[ $shots -eq 0 ] ||
    kw_e2e_expect "[ \"${differ%.*}\" -gt 500 ]" "no loading screen after the grid ($differ pixels differ)"
kw_menu_since_mark "[BaseRaceMode::initCamera]: the race's viewport added"
kw_menu_shot race

# ESC ESC: the championship's podium; "Race": the standings.
kw_menu_leave_race 5-1 '[UIMainMenu::switchState]: screen 20 "Podium"' podium
kw_menu_mark
kw_menu_click 475 433
kw_menu_since_mark '[UIMainMenu::switchState]: screen 21 "Leaderboard"'
kw_menu_shot standings
standings=$(kw_menu_white_in 335 56 640 168 standings)
kw_e2e_log "white pixels of the standings: $standings"
kw_e2e_expect "[ $standings -gt 1000 ]" "no standings table ($standings white pixels)"

# ESC asks, Return retires: "Game Mode" of a single player again.
kw_menu_mark
kw_e2e_key Escape
kw_menu_since_mark '[UIMainMenu::switchState]: screen 23 ""'
kw_menu_shot retire_question
kw_menu_mark
kw_e2e_key Return
kw_menu_since_mark '[UIMainMenu::switchState]: screen 0 "Game Mode"'
kw_menu_shot retired

kw_menu_exit_game
exit 0
