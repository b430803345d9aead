#!/usr/bin/env bash
# Two time trials on the sample data, unattended ("Main.lua" lets the track's
# computer driver steer the player's car), chosen as a player chooses them on the
# menu's labels: Single Player, Time Trial (no strength), the first track, car
# and driver; the driver starts the time trial at once, with no starting grid
# and no start lights (no "go" in a lap longer than the lights take). After the
# first lap the lap is the ghost and the ghost file stands in the player's
# folder (read back with kwdata); ESC pauses, ESC again goes back to the time
# trial's track list, whose "Race" starts the second time trial, which replays
# that ghost beside the player's car. Every step of the menus is checked in
# Ogre.log and on a screenshot. Closing the window ends the game with 0,
# without a critical line.
# usage: time_trial.sh KARTWELL SAMPLE_DATA_DIR KWDATA
KW_E2E_TIME_LIMIT=${KW_E2E_TIME_LIMIT:-270}
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/menu_walk.sh"
kartwell=$1 data=$2 kwdata=$3

kw_e2e_begin time_trial
kw_e2e_race_folder "$data"
printf 'Main.ComputerDrivesPlayer = true\n' >>"$KW_RUN/config/Main.lua"
kw_e2e_start_game "$kartwell"
log=$KW_RUN/Ogre.log
kw_menu_start_time_trial
kw_menu_since_mark "[BaseRaceMode::initCamera]: the race's viewport added"
kw_menu_not_since_mark '[UIMainMenu::switchState]: screen 19'
grep -qF "[BaseRaceMode::initGhostCars]: the stored ghost" "$log" && kw_e2e_fail "a ghost before the first lap"
kw_menu_shot race

# A lap of the sample track takes the computer about 45 s.
kw_e2e_log_after 0 "[BaseRaceMode::onLapFinished]: lap 1 in " 150 || kw_e2e_fail "no first lap after 150 s"
lap=$(grep -F "[BaseRaceMode::onLapFinished]: lap 1 in " "$log")
kw_e2e_log "$lap"
# Longer than the lights of a race take to go green (8 s of race time), and no "go".
lap_seconds=$(echo "$lap" | sed -E 's/.* in ([0-9]+):([0-9]+)\..*/\1 \2/' | awk '{ print $1 * 60 + $2 }')
kw_e2e_expect "[ \"$lap_seconds\" -gt 8 ]" "the first lap took only $lap_seconds s"
kw_menu_not_since_mark "[BaseRaceMode::beforeStartSequence]: go"
kw_e2e_wait_log "[BaseRaceMode::onLapFinished]: the lap is the new ghost"
ghosts=$KW_RUN/user/hiscores.dat
[ -s "$ghosts" ] || kw_e2e_fail "no ghost file in the player's folder after the first lap"
"$kwdata" ghosts "$ghosts" >"$KW_RUN/ghosts.txt" 2>&1 || kw_e2e_fail "kwdata cannot read the ghost file: $(cat "$KW_RUN/ghosts.txt")"
kw_e2e_log "the ghost file: $(head -n 3 "$KW_RUN/ghosts.txt" | tr '\n' '|')"
grep -qF "frantic" "$KW_RUN/ghosts.txt" || kw_e2e_fail "the ghost file holds no lap of frantic"

# ESC pauses, ESC again leaves for the time trial's track list, the time trial
# still chosen: its "Race" starts the second one.
kw_menu_leave_race 6-2 '[UIMainMenu::switchState]: screen 6 "Select Track"' track_list
kw_menu_mark
kw_menu_click 475 433
kw_menu_since_mark "game mode switching started [0-6]"
kw_menu_since_mark "[BaseRaceMode::initCamera]: the race's viewport added"
kw_menu_since_mark "[BaseRaceMode::initGhostCars]: the stored ghost of frantic"
kw_e2e_log "$(tail -n +"$((KW_MENU_MARK + 1))" "$log" | grep -F "[BaseRaceMode::initGhostCars]")"
kw_menu_since_mark "[BaseRaceMode::frameStatistics]: player's car at"
kw_e2e_shot_drawn "$KW_RUN/ghost.png"

kw_e2e_close_game
exit 0
